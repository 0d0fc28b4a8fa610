#include "core/install.hpp"

#include "core/globalvar_persistent.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/globals.hpp"
#include "platform/engine.hpp"

#include <nlohmann/json.hpp>

namespace core {

void install(platform::engine& e) {
    install_room_change(e);
    install_scenes(e);
    e.dump_saves["pdm"] = [](platform::engine& e) { return nlohmann::json(g(e).p_data_map).dump(); };
    e.dump_saves["pcd"] = [](platform::engine& e) { return nlohmann::json(g(e).p_cha_map).dump(); };
    e.dump_saves["wmg"] = [](platform::engine& e) { return nlohmann::json(g(e).p_wm_map).dump(); };
    e.dump_saves["pzd"] = [](platform::engine& e) { return nlohmann::json(g(e).p_puzzle_map).dump(); };
}

}  // namespace core
