/*
 * Sets the game up once, then directs every scene start. Creation resets the shared globals, loads
 * or builds the tables and saved maps, and asks for the splash scene. After that, each scene start
 * looks its scene up in one route table, which gives the screen view, the music and, for most
 * scenes, the controller. The same table registers the scenes, so a new row is both enterable and
 * routed. Two scenes only pass the player on: `rm_ba_reset` to `rm_ba`, and `rm_reset` to the room
 * before it.
 */
#include "core/globalvar_persistent.hpp"

#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"
#include "core/tables_load.hpp"
#include "platform/fonts.hpp"

namespace core {

namespace {

class placeholder_controller : public platform::object_type {};

struct route {
    const char* scene;
    const char* screen_view;  // "" for none
    int music;                // 0: unchanged
    const char* controller;   // "" for none
};

// Music 8 is the title theme, 27 the map theme, 31 the egg machine's.
constexpr route routes[] = {
    {"rm_splash", "", 0, "sc_splash_screen"},
    {"rm_info", "rm_info", 0, "sc_info_controller"},
    {"rm_title_screen", "", 8, "sc_title_controller"},
    {"rm_wm", "rm_wm", 27, "wm_controller"},
    {"rm_select_cha", "rm_select_cha", 0, "select_cha_controller"},
    {"rm_puzzle", "rm_puzzle", 27, "sc_puzzle_controller"},
    {"rm_cabin", "rm_cabin", 27, "sc_cabin_controller"},
    {"rm_crew_record", "rm_crew_record", 27, "sc_crew_record_controller"},
    {"rm_gacha", "rm_gacha", 31, "sc_gacha_controller"},
    {"rm_item", "rm_item", 27, "sc_item_controller"},
    {"rm_dnatip", "rm_dnatip", 27, "sc_dnatip_controller"},
    {"rm_ba", "rm_ba", 0, ""},
    {"rm_ba_reset", "", 0, ""},
    {"rm_story", "", 0, "sc_story_controller"},
    {"rm_ba_test_skip", "", 0, "ba_test_skip_controller"},
    {"rm_reset", "", 0, ""},
};

}  // namespace

platform::instance& create_controller(platform::engine& e, const std::string& type, double x, double y) {
    const platform::object_type* t = e.types.find(type);
    if (!t) t = e.types.add(type, std::make_unique<placeholder_controller>());
    return e.create(t, x, y);
}

void globalvar_persistent::create(platform::engine& e, platform::instance& self) const {
    // Persistence carries this instance over scene changes; without it the later scene starts
    // would have no router.
    self.persistent = true;
    globals& gl = g(e);
    gl.my_debug_overlay = 0;
    gl.debug_skip_ba = 0;
    // A double tap always arrives as two ordinary taps on this platform.
    room_change_p(e, "rm_splash", -1);
    platform::font_registry& fonts = platform::fonts(e);
    gl.font_classic_t = fonts.find("font_classic_t");
    gl.font_classic_13 = fonts.find("font_classic_13");
    gl.script_current = "";
    gl.tip_current_i = -4;
    gl.game_over = 0;
    gl.vol_sfx = 1;
    gl.vol_bgm = 1;
    gl.current_bgm = -4;
    gl.mi_grid_x = gl.mi_grid_y = gl.mi_n = gl.mi_lvl = -1;
    gl.mi_code = "";
    gl.but_note_select = gl.but_note_cabin = gl.but_note_gacha = gl.but_note_item = gl.but_note_puzzle =
        gl.but_note_dnatip = 0;
    gl.but_cursor_select = gl.but_cursor_cabin = gl.but_cursor_gacha = gl.but_cursor_item =
        gl.but_cursor_puzzle = gl.but_cursor_dnatip = 0;
    load_or_build_exp_table(e);
    load_or_build_evo_tables(e);
    load_or_build_base_stat_table(e);
    load_or_create_world_map(e);
    load_or_create_crew_map(e);
    load_or_create_puzzle_map(e);
    load_or_create_player_data(e);
    load_or_build_item_table(e);
    // The posting hook is tested before the call because calling an empty std::function throws. A
    // player who is already signed in skips both steps.
    if (e.svc.network && !e.svc.leaderboard_signed_in) {
        e.svc.leaderboard_sign_in();
        if (auto& post = core_hooks(e).post_highscore) post(e);
    }
    e.create("rewarded_video_a_persistent", 0, 0);
    e.create("rewarded_video_b_persistent", 0, 0);
    // Must stay behind the loads above: until they have run, the globals hold only
    // default-constructed maps.
    save_all(e);
    const settings& s = e.state<settings>();
    // iOS has its own tracking id; every other system shares the second one.
    e.svc.analytics_start(e.svc.os == "ios" ? s.analytics_tracking_id_ios : s.analytics_tracking_id);
    e.svc.screen_view("GameStart");
}

void globalvar_persistent::scene_start(platform::engine& e, platform::instance& self) const {
    globals& gl = g(e);
    const std::string scene = e.scene();
    // The height places the splash and title controllers. With the fallback of 854 they stand at y
    // 427 and y 227.
    const double scene_h = e.scene_definition() ? e.scene_definition()->height : 854;
    // The search ends at the first match. A scene without a row, such as `rm_start`, matches
    // nothing and goes straight on to the curtain.
    for (const route& r : routes) {
        if (scene != r.scene) continue;
        if (*r.screen_view) e.svc.screen_view(r.screen_view);
        // Comes before the music below, or it would silence the title theme just started.
        if (scene == "rm_title_screen" && e.sound()) e.sound()->stop_all();
        if (r.music) bgm(e, r.music, 1, 1);
        // The desktop's debug keys stand in the map and battle scenes, before their controllers.
        if ((scene == "rm_wm" || scene == "rm_ba") && e.svc.os == "desktop") e.create("debug", 0, 0);
        if (scene == "rm_splash") {
            create_controller(e, r.controller, 240, scene_h / 2);
        } else if (scene == "rm_title_screen") {
            create_controller(e, r.controller, 0, scene_h / 2 - 200);
        } else if (scene == "rm_ba") {
            // The battle's controller depends on the mission, so `mi_code` must be set before the
            // scene is entered. Any code but "asteroid", the empty one included, gives the normal
            // controller.
            create_controller(e, gl.mi_code == "asteroid" ? "ba_controller_asteroid" : "ba_controller_normal_mi", 0, 0);
        } else if (scene == "rm_ba_reset") {
            room_change_p(e, "rm_ba", -1);
        } else if (scene == "rm_reset") {
            // The change that led here recorded the room it left, so this enters that room again.
            room_change_p(e, gl.previous_room, -1);
        } else if (*r.controller) {
            create_controller(e, r.controller, scene == "rm_wm" ? 200 : 0, scene == "rm_wm" ? 200 : 0);
        }
        break;
    }
    trans_curtain(e);
    e.layer(1).visible = gl.my_debug_overlay == 1;
}

void globalvar_persistent::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == 11) e.frame_rate = 30;
}

void install_scenes(platform::engine& e) {
    e.types.add<globalvar_persistent>("globalvar_persistent", "");
    platform::scene_def start;
    start.name = "rm_start";
    // Placed in this scene alone: a second placement would run the whole start-up again and leave
    // two routers.
    start.placed = {{"globalvar_persistent", 0, 0}};
    e.add_scene(start);
    for (const route& r : routes) {
        // A scene that is already registered keeps its own definition; the one made here carries
        // nothing but a name.
        if (e.find_scene(r.scene)) continue;
        platform::scene_def s;
        s.name = r.scene;
        e.add_scene(s);
    }
}

}  // namespace core
