// The saved-map loader: any bytes as the payload of a saved file, parsed as JSON and read into
// each of the four saved maps, which must take whatever they are given without throwing, and
// written back; the world map's grid texts are then read as the map reads them. Bytes that are
// not JSON are read as a grid text. A grid that reads must read back from its own text.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "core/saved_maps.hpp"
#include "fuzz_target.hpp"
#include "platform/grid.hpp"

namespace fuzz {
const char* const target_name = "saved_maps";
std::vector<std::string> tokens() {
    return {"{", "}", "[", "]", ",", ":", "null", "true", "-1e308", "1e308", "\"\"", "\"gold\":", "\"crew_data_map_list\":",
            "\"puz_block_data_map_list\":", "\"wmg_mi_state\":", "\"dnatip_unlocked_list\":", "\"stat_lvl\":",
            "\"cabin_total\":", "\"base_unlocked\":", "\"story_map\":", "G1:", "x", "n", ";", "t", "nan", "inf"};
}
}  // namespace fuzz

namespace {

template <class Map>
Map load(const nlohmann::json& j) {
    Map m;
    core::from_json(j, m);
    nlohmann::json back;
    core::to_json(back, m);
    (void)back.dump();
    return m;
}

void read_grid(const std::string& text) {
    const auto g = platform::ds_grid::from_text(text);
    if (!g) return;
    const std::string back = g->to_text();
    const auto again = platform::ds_grid::from_text(back);
    if (!again || again->to_text() != back) std::abort();  // the grid's own text does not read back
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) {
        read_grid(std::string(reinterpret_cast<const char*>(data), size));
        return 0;
    }
    load<core::p_data_map>(j);
    load<core::p_cha_map>(j);
    load<core::p_puzzle_map>(j);
    const core::p_wm_map wm = load<core::p_wm_map>(j);
    for (const std::string* grid : {&wm.wmg_name, &wm.wmg_lvl, &wm.wmg_mi_code, &wm.wmg_spr_name, &wm.wmg_color,
                                    &wm.wmg_mi_du, &wm.wmg_req_mi, &wm.wmg_unlock_mi, &wm.wmg_mi_state})
        read_grid(*grid);
    return 0;
}
