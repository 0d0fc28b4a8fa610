#include "core/saving.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "platform/fonts.hpp"
#include "platform/protected_file.hpp"

namespace core {

hooks& core_hooks(platform::engine& e) { return e.state<hooks>(); }

std::string save_path(platform::engine& e, const std::string& name) {
    return (std::filesystem::path(e.save_dir) / name).string();
}

namespace {

platform::log_fn logger(platform::engine& e) {
    return [&e](const std::string& line) { e.log(line); };
}

nlohmann::json payload(globals& gl, const std::string& file) {
    if (file == wm_save_file) return gl.p_wm_map;
    if (file == crew_save_file) return gl.p_cha_map;
    if (file == puzzle_save_file) return gl.p_puzzle_map;
    return gl.p_data_map;
}

template <class T>
bool load(platform::engine& e, const std::string& file, T& into) {
    auto j = platform::protected_read(save_path(e, file), logger(e));
    if (!j) return false;
    into = T{};
    from_json(*j, into);
    return true;
}

}  // namespace

bool save_one(platform::engine& e, const std::string& file) {
    return platform::protected_write(save_path(e, file), payload(g(e), file), logger(e));
}

void save_all(platform::engine& e) {
    globals& gl = g(e);
    gl.p_wm_map.wmg_mi_state = gl.wmg_mi_state.to_text();
    bool ok = true;
    for (const char* f : {wm_save_file, crew_save_file, puzzle_save_file, data_save_file}) ok = save_one(e, f) && ok;
    if (ok) e.log("GAME SAVED");
    else e.log("game not saved: a file could not be written");
}

void update_save_formation(platform::engine& e, const std::vector<double>& holder_formation_pos) {
    auto& list = g(e).crew_data_map_list();
    for (size_t i = 0; i < holder_formation_pos.size() && i < list.size(); ++i)
        list[i]->formation_pos = holder_formation_pos[i];
    save_all(e);
}

void load_or_create_world_map(platform::engine& e) {
    globals& gl = g(e);
    if (platform::protected_exists(save_path(e, wm_save_file)) && load(e, wm_save_file, gl.p_wm_map)) {
        auto grid = platform::ds_grid::from_text(gl.p_wm_map.wmg_mi_state);
        gl.wmg_mi_state = grid ? *grid : platform::ds_grid(1, 1);
        e.log("wmg.gms load");
        return;
    }
    gl.p_wm_map = core::p_wm_map{};
    gl.wmg_mi_state = platform::ds_grid(1, 1);
    if (auto& h = core_hooks(e).new_world_map) {
        h(e);
    } else {
        gl.p_wm_map.wmg_mi_state = gl.wmg_mi_state.to_text();
        save_one(e, wm_save_file);
    }
}

void load_or_create_crew_map(platform::engine& e) {
    globals& gl = g(e);
    if (platform::protected_exists(save_path(e, crew_save_file)) && load(e, crew_save_file, gl.p_cha_map)) return;
    gl.p_cha_map = core::p_cha_map{};
    // Every crew-side kind starts undiscovered.
    for (const auto& [kind, row] : e.state<data_tables>().base_stat_map.records)
        if (kind.find("p_") != std::string::npos) gl.p_cha_map.crew_unlocked_map[kind] = 0;
    if (auto& h = core_hooks(e).new_crew_records) h(e);
    save_one(e, crew_save_file);
}

void load_or_create_puzzle_map(platform::engine& e) {
    globals& gl = g(e);
    if (platform::protected_exists(save_path(e, puzzle_save_file)) && load(e, puzzle_save_file, gl.p_puzzle_map))
        return;
    gl.p_puzzle_map = core::p_puzzle_map{};
    save_one(e, puzzle_save_file);
}

void load_or_create_player_data(platform::engine& e) {
    globals& gl = g(e);
    if (!(platform::protected_exists(save_path(e, data_save_file)) && load(e, data_save_file, gl.p_data_map))) {
        gl.p_data_map = core::p_data_map{};
        gl.p_data_map.cabin_total = static_cast<double>(gl.crew_data_map_list().size());
        gl.p_data_map.r_last_reward_datetime = e.clock.now();
        save_one(e, data_save_file);
    }
    gl.vol_sfx = gl.p_data_map.vol_sfx;
    gl.vol_bgm = gl.p_data_map.vol_bgm;
    gl.r_language = gl.p_data_map.r_language;
    set_lang_font(e);
}

void set_lang_font(platform::engine& e) {
    globals& gl = g(e);
    const bool cjk = gl.r_language == "cn" || gl.r_language == "zh";
    gl.lang_font = platform::fonts(e).find(cjk ? "font_cjk" : "font_latin");
}

}  // namespace core
