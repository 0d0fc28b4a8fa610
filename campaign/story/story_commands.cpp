/*
 * Turns a command's name and argument text into an action on the story. story_run_command looks
 * the name up in one table, splits the arguments and calls the function at the same place in a
 * second table, handing it a context with the engine, the controller and the arguments. Objects
 * are reached by script-given names through the controller's story_cha_map, which the creating
 * commands fill and the others read. A command given an unknown object or picture logs it and
 * leaves the story as it was.
 */
#include "campaign/story/story_commands.hpp"

#include <array>
#include <functional>
#include <string_view>

#include "campaign/story/sc_s_cha.hpp"
#include "campaign/story/sc_story_controller.hpp"
#include "campaign/story/story_line.hpp"
#include "core/globals.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/sound.hpp"
#include "platform/audio.hpp"

namespace campaign {

namespace {

constexpr int blink_sound = 13;

// The object types a story may create by name.
constexpr std::array<std::string_view, 1> creatable_types{"sc_story_dnatip"};

using args_t = std::vector<std::string>;

// Holds references only, so it is good for the length of one command call and must not be kept.
struct context {
    platform::engine& e;
    sc_story_controller_data& c;
    const args_t& a;
    const std::string& name;

    // A missing argument reads as empty text here and as 0 in num, so commands need no count
    // check.
    std::string text(size_t i) const { return story_arg_text(a, i); }
    double num(size_t i) const { return story_arg_number(a, i); }
    // The story object stored under argument `i`, or null (logged).
    sc_story_data* object(size_t i) const {
        const std::string key = text(i);
        const auto it = c.story_cha_map.find(key);
        // The map holds ids, not pointers: a name whose object has since been destroyed finds
        // nothing and gives null.
        sc_story_data* o = it == c.story_cha_map.end() ? nullptr : e.find<sc_story_data>(it->second);
        if (!o) e.log("story: [" + name + "] no object named \"" + key + "\"");
        return o;
    }
    // The picture named by argument `i`, or -1 (logged).
    int picture(size_t i) const {
        const int spr = e.sprites.find(text(i));
        if (spr < 0) e.log("story: [" + name + "] no picture \"" + text(i) + "\"");
        return spr;
    }
    int sound(size_t i) const {
        // Without audio this gives -1 and logs nothing, as the name cannot be checked.
        const int s = e.sound() ? e.sound()->find(text(i)) : -1;
        if (s < 0 && e.sound()) e.log("story: [" + name + "] no sound \"" + text(i) + "\"");
        return s;
    }
    double room_w() const { return e.scene_definition() ? e.scene_definition()->width : 480; }
    double room_h() const { return e.scene_definition() ? e.scene_definition()->height : 854; }
};

void cmd_bg(const context& x) {
    const int spr = x.picture(0);
    if (spr < 0) return;
    x.c.sprite_index = spr;
    x.c.image_index = 0;
    x.c.image_xscale = x.c.image_yscale = x.num(1);
    x.c.image_speed = x.num(2);
}

void cmd_create_obj(const context& x) {
    const std::string type = x.text(1);
    bool allowed = false;
    // A script can create only the listed types. Each must have sc_story_data as its data, since
    // object() looks instances up as that.
    for (std::string_view t : creatable_types) allowed = allowed || t == type;
    if (!allowed || !x.e.types.find(type)) {
        x.e.log("story: [create_obj] no story object type \"" + type + "\"");
        return;
    }
    platform::instance& o = x.e.create(type, x.c.x + x.num(2), x.c.y + x.num(3));
    // Reusing a name points it at the new object; the former one stays on the scene but can no
    // longer be reached by that name.
    x.c.story_cha_map[x.text(0)] = o.id;
}

void cmd_cha_new(const context& x) {
    const int spr = x.picture(1);
    if (spr < 0) return;
    auto& ch = x.e.create("sc_s_cha", x.c.x + x.num(2), x.c.y + x.num(3)).as<sc_s_cha_data>();
    ch.sprite_index = spr;
    ch.image_xscale = x.num(4);
    ch.image_yscale = x.num(5);
    ch.image_speed = x.num(6);
    ch.depth_start = x.c.depth - 2;
    // Set here too, so the layer is right before the first step: with the controller at 10000 and
    // y at 400 it is 9998 - 400 = 9598.
    ch.depth = ch.depth_start - ch.y;
    x.c.story_cha_map[x.text(0)] = ch.id;
}

void cmd_cha_portrait(const context& x) {
    const std::string p = x.text(0);
    // The lookup only checks the name, since the name itself is what gets stored; a bad one leaves
    // both portrait and speaker unchanged.
    if (p != "none" && x.picture(0) < 0) return;
    x.c.cha_p = p;
    x.c.cha_name = x.text(1);
}

void cmd_cha_spr(const context& x) {
    sc_story_data* o = x.object(0);
    const int spr = o ? x.picture(1) : -1;
    if (spr < 0) return;
    o->sprite_index = spr;
    story_set_facing(*o, x.text(2));
}

void cmd_cha_move(const context& x) {
    sc_story_data* o = x.object(0);
    if (!o) return;
    o->tar_x = x.c.x + x.num(1);
    o->tar_y = x.c.y + x.num(2);
    o->set_timer(story_timer_ease, 1);
    story_set_facing(*o, x.text(3));
}

void cmd_cha_move_constant(const context& x) {
    sc_story_data* o = x.object(0);
    if (!o) return;
    // The script gives the pair in the opposite order to motion_set: argument 2 goes first,
    // argument 1 second.
    o->motion_set(x.num(2), x.num(1));
    story_set_facing(*o, x.text(3));
}

void cmd_cha_move_con_time(const context& x) {
    sc_story_data* o = x.object(0);
    if (!o) return;
    o->motion_set(x.num(2), x.num(1));
    story_set_facing(*o, x.text(3));
    const double frames = x.num(4);
    // Without a positive time no end timer would stop the object, so it is halted at once.
    if (frames > 0)
        o->set_timer(story_timer_move_end, frames);
    else
        o->set_speed(0);
}

void cmd_cha_xy(const context& x) {
    sc_story_data* o = x.object(0);
    if (!o) return;
    // Taken as room coordinates, whereas cha_move and cha_new add the controller's position.
    o->x = x.num(1);
    o->y = x.num(2);
    story_set_facing(*o, x.text(3));
}

void cmd_cha_fade_in_out(const context& x) {
    sc_story_data* o = x.object(0);
    if (!o) return;
    const double start = x.num(1), target = x.num(2), frames = x.num(3);
    o->start_alpha = start;
    o->tar_alpha = target;
    // Handled apart to avoid dividing by zero: the target applies at once and a fade still running
    // is cancelled.
    if (frames <= 0) {
        o->image_alpha = target;
        o->set_timer(story_timer_fade, 0);
        return;
    }
    o->image_alpha = start;
    // From 0 to 1 in 20 frames is 0.05 a frame.
    o->alpha_change = (target - start) / frames;
    o->alpha_time = frames;
    o->set_timer(story_timer_fade, 1);
}

void cmd_cha_shake(const context& x) {
    sc_story_data* o = x.object(0);
    if (!o) return;
    o->shake_amp = x.num(1);
    o->shake_count = x.num(2);
    o->set_timer(story_timer_shake, 1);
}

sc_s_cha_data* character(const context& x) {
    sc_story_data* o = x.object(0);
    // Checked before the cast, because the blink fields exist only in sc_s_cha_data; bg, for one,
    // is the controller and is refused.
    if (o && !o->type->is_a(x.e.types.find("sc_s_cha"))) {
        x.e.log("story: [" + x.name + "] \"" + x.text(0) + "\" is no character");
        return nullptr;
    }
    return static_cast<sc_s_cha_data*>(o);
}

void cmd_cha_blink_out(const context& x) {
    if (sc_s_cha_data* ch = character(x)) {
        sc_s_cha_blink_out(*ch, x.num(1));
        core::sfx(x.e, blink_sound, 1);
    }
}

void cmd_cha_blink_in(const context& x) {
    if (sc_s_cha_data* ch = character(x)) {
        sc_s_cha_blink_in(*ch, x.num(1));
        core::sfx(x.e, blink_sound, 1);
    }
}

void cmd_auto_next(const context& x) { x.c.set_timer(story_timer_auto_next, x.num(0)); }

void cmd_trans(const context& x) { core::trans_curtain(x.e); }

void cmd_clear_all(const context& x) {
    // Their names stay in the map, but the ids no longer find anything.
    x.e.with_each("sc_s_cha", [&](platform::instance& i) { x.e.destroy(i); });
}

void cmd_destroy_obj(const context& x) {
    if (sc_story_data* o = x.object(0)) x.e.destroy(*o);
}

void cmd_snd(const context& x) {
    const int s = x.sound(0);
    if (s >= 0) core::sfx(x.e, s, 1, x.num(1) == 1 ? 1 : 0);
}

void cmd_snd_stop_all(const context& x) {
    if (x.e.sound()) x.e.sound()->stop_all();
}

void cmd_bgm(const context& x) {
    platform::audio* a = x.e.sound();
    core::globals& gl = core::g(x.e);
    if (x.text(0) == "stop") {
        if (a && gl.current_bgm > 0) a->stop_sound(static_cast<int>(gl.current_bgm));
        return;
    }
    const int s = x.sound(0);
    if (s < 0 || !a) return;
    // Recorded so that a later stop, and the story's end, know which sound to stop.
    gl.current_bgm = s;
    a->play(s, 0, true);
    a->set_volume(s, gl.vol_bgm, 0);
}

void cmd_msg_unlock(const context& x) {
    const int spr = x.picture(0);
    if (spr < 0) return;
    core::pop_notification_unlock(x.e, x.c, x.room_w() / 2, x.room_h() / 2 - 100, spr, x.num(1), x.num(2),
                                  x.num(3), x.num(4), x.text(5));
}

// Listed though it does nothing, so that a script using it is not logged as an unknown command.
void cmd_inter_cha_select(const context&) {}

// The letters match the argument indexes the functions read: pxx for bg is picture(0), num(1),
// num(2). The lookup uses only the names.
constexpr story_command_spec specs[] = {
    {"bg", "pxx"},           {"create_obj", "Ntxx"},       {"cha_new", "Npxxxxx"},
    {"cha_portrait", "Pw"},  {"cha_spr", "apf"},           {"cha_move", "axxf"},
    {"cha_move_constant", "axxf"}, {"cha_move_con_time", "axxfx"}, {"cha_xy", "axxf"},
    {"cha_fade_in_out", "axxx"}, {"cha_shake", "axx"},     {"cha_blink_out", "ax"},
    {"cha_blink_in", "ax"},  {"auto_next", "x"},           {"trans", ""},
    {"clear_all", ""},       {"destroy_obj", "a"},         {"snd", "sx"},
    {"snd_stop_all", ""},    {"bgm", "m"},                 {"msg_unlock", "pxxxxT"},
    {"inter_cha_select", ""},
};

// Beside the specs, entry for entry.
constexpr void (*runs[])(const context&) = {
    cmd_bg,          cmd_create_obj,     cmd_cha_new,           cmd_cha_portrait,  cmd_cha_spr,
    cmd_cha_move,    cmd_cha_move_constant, cmd_cha_move_con_time, cmd_cha_xy,     cmd_cha_fade_in_out,
    cmd_cha_shake,   cmd_cha_blink_out,  cmd_cha_blink_in,      cmd_auto_next,     cmd_trans,
    cmd_clear_all,   cmd_destroy_obj,    cmd_snd,               cmd_snd_stop_all,  cmd_bgm,
    cmd_msg_unlock,  cmd_inter_cha_select,
};
// Compares the counts only. A new command must go in at the same place in both tables, or names
// run the wrong functions.
static_assert(std::size(specs) == std::size(runs));

}  // namespace

bool story_run_command(platform::engine& e, sc_story_controller_data& c, const std::string& name,
                       const std::string& args) {
    for (size_t k = 0; k < std::size(specs); ++k) {
        if (specs[k].name != name) continue;
        const args_t a = split_story_args(args);
        runs[k](context{e, c, a, name});
        return true;
    }
    return false;
}

// The table has static storage, so the span stays valid.
std::span<const story_command_spec> story_command_specs() { return specs; }

}  // namespace campaign
