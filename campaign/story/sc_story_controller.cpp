/*
 * Plays a script from a queue of raw lines. Creation places the controller, loads the lines and
 * plays the first through user event 0; taps and the timed advance call the same event, which
 * takes one line, runs its commands, then shows its text. Commands write into the controller's
 * shared fields, such as the portrait, speaker name and object map, so they must run before the
 * box copies them. An empty line queue means the last line is showing: input no longer advances,
 * and the next button is what remains.
 */
#include "campaign/story/sc_story_controller.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "campaign/story/sc_dbox.hpp"
#include "campaign/story/story_commands.hpp"
#include "campaign/story/story_line.hpp"
#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "platform/audio.hpp"
#include "platform/data_files.hpp"

namespace campaign {

namespace {

constexpr int title_music = 8;

// The depth an overlay asked for, handed to the controller's creation.
struct story_launch {
    std::optional<double> depth;
};

double room_height(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }
double room_width(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->width : 480; }

// On either failure the line queue stays empty; user event 0 then treats the empty line as the
// last one, so the next button still appears.
void read_script(platform::engine& e, sc_story_controller_data& c) {
    const core::globals& gl = core::g(e);
    const std::optional<std::string> name = story_file_name(gl.p_data_map.r_language, gl.script_current);
    if (!name) {
        e.log("story: no script for the key \"" + gl.script_current + "\"");
        return;
    }
    const auto lines = platform::read_data_lines(e.data_dir, *name);
    if (!lines) {
        e.log("story: cannot read " + *name);
        return;
    }
    c.line_raw_all.assign(lines->begin(), lines->end());
}

}  // namespace

std::string sc_story_controller_data::dump_fields() const {
    return nlohmann::json{{"draw_bottom_black", draw_bottom_black},
                          {"lines_left", line_raw_all.size()},
                          {"cha_p", cha_p},
                          {"cha_name", cha_name},
                          {"cha_line", cha_line}}
        .dump();
}

void sc_story_controller::create(platform::engine& e, platform::instance& self) const {
    sc_story_parent::create(e, self);
    auto& c = self.as<sc_story_controller_data>();
    c.sprite_index = e.sprites.find("spr_story_empty");
    story_launch& launch = e.state<story_launch>();
    if (launch.depth) c.depth = *launch.depth;
    // Used once, so a controller created later by other means does not inherit it.
    launch.depth.reset();
    c.overlay = e.scene() != "rm_story";
    if (c.overlay) {
        c.draw_bottom_black = 1;
    } else {
        // Silencing comes before the first line is played, or it would cut off a bgm command in
        // that line.
        if (e.sound()) e.sound()->stop_all();
        c.x = 0;
        // In a room 854 high this gives 427 - 200 = 227, or 327 for 0tutba_1.
        c.y = room_height(e) / 2 - 200 + (core::g(e).script_current == "0tutba_1" ? 100 : 0);
        c.tar_x = c.x;
        c.tar_y = c.y;
        c.depth = 10000;
        c.draw_bottom_black = 0;
    }
    c.image_xscale = c.image_yscale = 2;
    // The controller goes into its own map, so object commands such as cha_move or cha_fade_in_out
    // can act on the background under this name.
    c.story_cha_map = {{"bg", c.id}};
    c.cmd_queue.clear();
    c.arg_queue.clear();
    c.cha_p = c.cha_name = "none";
    c.cha_line = "";
    read_script(e, c);
    user(e, self, 0);
}

void sc_story_controller::user(platform::engine& e, platform::instance& self, int n) const {
    if (n != 0) return;
    auto& c = self.as<sc_story_controller_data>();
    std::string raw;
    if (!c.line_raw_all.empty()) {
        raw = std::move(c.line_raw_all.front());
        c.line_raw_all.pop_front();
    }
    story_line line = parse_story_line(raw);
    for (const std::string& bad : line.malformed) e.log("story: malformed group " + bad);
    for (story_command& cmd : line.commands) {
        c.cmd_queue.push_back(std::move(cmd.name));
        c.arg_queue.push_back(std::move(cmd.args));
    }
    while (!c.cmd_queue.empty()) {
        const std::string name = std::move(c.cmd_queue.front());
        const std::string args = std::move(c.arg_queue.front());
        c.cmd_queue.pop_front();
        c.arg_queue.pop_front();
        if (!story_run_command(e, c, name, args)) e.log("unknown cmd:" + name);
    }
    std::string text = std::move(line.text);
    const bool last = c.line_raw_all.empty();
    if (last) text += "# #";
    c.cha_line = text;
    // A line whose letters spell unchange keeps the box already on screen; the # # added to a last
    // line holds no letters and does not upset the match.
    if (!reads_unchange(text)) {
        e.with_each("sc_dbox", [&](platform::instance& b) { e.destroy(b); });
        auto& box = e.create("sc_dbox", c.x, c.y + 330).as<sc_dbox_data>();
        box.cha_p = c.cha_p;
        box.cha_name = c.cha_name;
        box.cha_line = text;
        box.depth = c.depth - 500;
        // Sent after the fields are filled in, so the event finds the new line's text and speaker.
        box.type->user(e, box, 0);
        c.my_dialogue_box = box.id;
    }
    if (last && !e.any("sc_s_but_nex")) {
        platform::instance& b = e.create("sc_s_but_nex", room_width(e) / 2, c.y + 360);
        b.depth = c.depth - 1;
        c.my_but_nex = b.id;
    }
}

void sc_story_controller::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == story_timer_auto_next) {
        // A timed advance with nothing left to play does nothing, like a tap.
        if (!self.as<sc_story_controller_data>().line_raw_all.empty()) user(e, self, 0);
        return;
    }
    sc_story_parent::timer(e, self, k);
}

void sc_story_controller::global_press(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_story_controller_data>();
    if (core::popup_exists(e) || c.line_raw_all.empty()) return;
    // Drops the old line's timer, which would otherwise cut the new line short. It must come
    // before the event, since the new line may set the timer itself with auto_next.
    c.set_timer(story_timer_auto_next, 0);
    user(e, self, 0);
}

// In rm_story the next button only changes room, so the clean-up comes through here.
void sc_story_controller::scene_end(platform::engine& e, platform::instance& self) const {
    sc_story_controller_end(e, self.as<sc_story_controller_data>());
}

void sc_story_controller::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    sc_story_parent::draw(e, self, c);
    const auto& s = self.as<sc_story_controller_data>();
    if (s.draw_bottom_black == 1)
        c.fill_rect(0, s.y + 330, e.view.view.w, room_height(e), platform::colour::black(), 0.7);
}

void sc_story_controller_end(platform::engine& e, sc_story_controller_data& c) {
    c.line_raw_all.clear();
    c.cmd_queue.clear();
    c.arg_queue.clear();
    c.story_cha_map.clear();
    // An overlay leaves the music of the scene behind it playing.
    if (!c.overlay && core::g(e).current_bgm == title_music && e.sound()) e.sound()->stop_sound(title_music);
}

void show_story_overlay(platform::engine& e, const std::string& key, double x, double y, double depth) {
    // Key and depth are set before the create call, because creation reads both and plays the
    // first line at once.
    core::g(e).script_current = key;
    e.state<story_launch>().depth = depth;
    e.create("sc_story_controller", x, y);
}

void install_story_controller(platform::engine& e) {
    e.types.add<sc_story_controller>("sc_story_controller", "sc_story_parent");
}

}  // namespace campaign
