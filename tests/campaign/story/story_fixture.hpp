#pragma once
// A story scene driven through the whole game: the game booted headless, its data folder for
// scripts pointed at a folder of the test's own scripts, the scene entered as a sector tap or
// a screen would enter it, and taps through the real input path.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "campaign/story/sc_dbox.hpp"
#include "campaign/story/sc_story_controller.hpp"
#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/popup.hpp"
#include "platform/text_layout.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "support/game.hpp"
#include "support/probe.hpp"

namespace test {

struct story_game {
    save_folder dir;
    save_folder scripts;
    platform::engine e;

    explicit story_game(const std::string& name) : dir(name), scripts(name + "_data") {
        boot(e, game_options(dir.path));
        // The shipped data, but the test's own story folders in place of the shipped ones.
        for (const auto& entry : std::filesystem::directory_iterator(STARCREW_DATA_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "story" || name == "story_cn" || name == "story_zh") continue;
            std::filesystem::create_symlink(entry.path(), std::filesystem::path(scripts.path) / name);
        }
        e.data_dir = scripts.path;
        // The opening and the map's tutorials seen, so that the map opens bare.
        for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b"}) core::g(e).story_map()[k] = 1;
        platform::scene_def s;
        s.name = "rm_story_test";
        e.add_scene(s);
    }
    core::globals& gl() { return core::g(e); }

    // Writes `folder`/`key`.gss ("story", "story_cn" or "story_zh") with one line per entry.
    void script(const std::string& key, const std::vector<std::string>& lines, const std::string& folder = "story") {
        std::filesystem::create_directories(std::filesystem::path(scripts.path) / folder);
        std::ofstream out(std::filesystem::path(scripts.path) / folder / (key + ".gss"), std::ios::binary);
        for (const auto& l : lines) out << l << "\n";
    }
    void language(const std::string& lang) {
        gl().p_data_map.r_language = lang;
        core::set_lang_font(e);
    }
    // The scene rm_story playing `key`, as the mission start or the result screen enter it.
    void play(const std::string& key) {
        gl().script_current = key;
        core::room_change_p(e, "rm_story", -1);
    }
    // The overlay form, over an empty scene of its own.
    void overlay(const std::string& key, double y = 327, double depth = 1000) {
        if (e.scene() != "rm_story_test") core::room_change_p(e, "rm_story_test", -1);
        core::core_hooks(e).show_story_overlay(e, key, 0, y, depth);
    }
    void frames(int n) { run_frames(e, n); }
    // A press and its release, run through two frames.
    void tap(double x = 100, double y = 300) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.push_pointer(platform::pointer_edge::release, x, y);
        frames(2);
    }
    campaign::sc_story_controller_data* controller() {
        return static_cast<campaign::sc_story_controller_data*>(e.first("sc_story_controller"));
    }
    campaign::sc_dbox_data* box() { return static_cast<campaign::sc_dbox_data*>(e.first("sc_dbox")); }
    std::string box_text() { return box() ? box()->cha_line : "<no box>"; }
    platform::instance* next_button() { return e.first("sc_s_but_nex"); }
    void press_next() {
        platform::instance* b = next_button();
        ASSERT_NE(b, nullptr);
        tap(b->x, b->y);
    }
    // Releases on the yes (or no) button of the popup that exists.
    void answer(bool yes) {
        platform::instance* b = e.first(yes ? "popup_msg_confirmation_but_y" : "popup_msg_confirmation_but_n");
        ASSERT_NE(b, nullptr);
        tap(b->x, b->y);
        frames(2);
    }
    int log_count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : e.log_lines()) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

}  // namespace test
