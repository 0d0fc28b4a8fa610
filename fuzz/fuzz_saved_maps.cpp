// The saved-map loader: any JSON a good file may hold read into each of the four saved maps,
// then written and read again to the same text; and the world map's cell-state grid.
#include <nlohmann/json.hpp>

#include "core/saved_maps.hpp"
#include "fuzz_input.hpp"
#include "platform/grid.hpp"

namespace {

template <class T>
void load(const nlohmann::json& j) {
    T m;
    from_json(j, m);
    nlohmann::json once;
    to_json(once, m);
    T again;
    from_json(once, again);
    nlohmann::json twice;
    to_json(twice, again);
    fuzz::expect(once.dump() == twice.dump());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json j = nlohmann::json::parse(fuzz::text(data, size), nullptr, false);
    if (j.is_discarded()) return 0;
    load<core::p_data_map>(j);
    load<core::p_cha_map>(j);
    load<core::p_puzzle_map>(j);
    load<core::p_wm_map>(j);
    if (j.is_object())
        if (auto it = j.find("wmg_mi_state"); it != j.end() && it->is_string())
            (void)platform::ds_grid::from_text(it->get<std::string>());
    return 0;
}
