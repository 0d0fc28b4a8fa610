// The saved-map loader: any bytes as the payload of a saved file, parsed as JSON and read into
// each of the four saved maps, which must take whatever they are given without throwing, and
// written back.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "core/saved_maps.hpp"
#include "fuzz_target.hpp"

namespace fuzz {
const char* const target_name = "saved_maps";
std::vector<std::string> tokens() {
    return {"{", "}", "[", "]", ",", ":", "null", "true", "-1e308", "1e308", "\"\"", "\"gold\":", "\"crew_data_map_list\":",
            "\"puz_block_data_map_list\":", "\"wmg_mi_state\":", "\"dnatip_unlocked_list\":", "\"stat_lvl\":",
            "\"cabin_total\":", "\"base_unlocked\":", "\"story_map\":"};
}
}  // namespace fuzz

namespace {

template <class Map>
void load(const nlohmann::json& j) {
    Map m;
    core::from_json(j, m);
    nlohmann::json back;
    core::to_json(back, m);
    (void)back.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    load<core::p_data_map>(j);
    load<core::p_cha_map>(j);
    load<core::p_puzzle_map>(j);
    load<core::p_wm_map>(j);
    return 0;
}
