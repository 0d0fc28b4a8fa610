/*
 * Stops the game behind a veil, shows the options and starts everything again. The pause button
 * creates pause_controller, which freezes the game first and then builds the volume steps, control
 * options, language buttons and the two exits around its own position. Each option writes its
 * choice into the globals or the player data and then calls a refresh function that sets the
 * pictures of its whole group from that state. Every way out goes through game_resume, which thaws
 * the game and destroys all children of pause_parent, so a new control needs that parent to
 * disappear with the rest.
 */
#include "core/screens/pause.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/screens/screen_text.hpp"
#include "core/sound.hpp"
#include "platform/audio.hpp"
#include "platform/fonts.hpp"

namespace core {

namespace {

constexpr int tap_sound = 6;
constexpr double controller_depth = 1000;
constexpr double resume_quit_depth = 900;

// The controller's id is handed to the freeze. pause_controller calls this before it makes its
// controls, so they do not exist yet when everything is frozen.
void pause_the_game(platform::engine& e, platform::instance& self) {
    g(e).gamepaused = 1;
    // There may be no sound device, so the pointer is tested before use here and in game_resume.
    if (platform::audio* a = e.sound()) a->pause_all();
    e.freeze_all(self.id);
    self.depth = controller_depth;
}

// Uses the view's rectangle and not the scene's size, so the veil covers what is on screen
// wherever the view stands.
void draw_veil(platform::engine& e, platform::canvas& c) {
    const platform::view_rect& v = e.view.view;
    c.fill_rect(v.x, v.y, v.x + v.w, v.y + v.h, platform::colour::black(), 0.7);
}

void draw_title(platform::engine& e, platform::canvas& c, double x, double y) {
    platform::text_style st;
    st.font = g(e).font_classic_t;
    st.h = platform::halign::center;
    st.v = platform::valign::bottom;
    c.draw_text(x, y, "GAME PAUSED", st);
}

// Has no behaviour of its own: it is the common parent by which game_resume finds everything to
// remove.
class pause_parent : public platform::object_type {};

class but_pause : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_but_pause");
    }
    void press(platform::engine& e, platform::instance&) const override {
        // Once the battle has ended (its result screen stands) there is nothing to pause.
        if (g(e).game_over == 1 || e.any("ba_result_screen")) return;
        e.log("my game paused");
        e.create("pause_controller", 240, scene_height(e) / 2);
    }
};

class pause_controller : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        // Has to come first, because it sets the depth to 1000, from which the controls below take
        // their 990.
        pause_the_game(e, self);
        const double x = self.x, y = self.y;
        e.create("pause_but_rerume", x, y + 180).depth = resume_quit_depth;
        e.create("pause_but_exit", x, y + 280).depth = resume_quit_depth;
        for (const char* row : {"bgm", "sfx"}) {
            const double row_y = std::string(row) == "bgm" ? y - 150 : y - 70;
            // Eleven steps, 30 apart, centred on the controller: with x at 240 they run from 90
            // for step 0 to 390 for step 10.
            for (int i = 0; i <= 10; ++i) {
                auto& b = e.create("pause_but_vol", x - 150 + 30 * i, row_y).as<pause_control_data>();
                b.my_i = i;
                b.my_type = row;
                b.depth = self.depth - 10;
            }
        }
        // The create handler of a step runs before my_i and my_type are filled in, so the right
        // picture can only be chosen now, once both rows exist.
        pause_refresh_volume_steps(e);
        for (const auto& [type, dx] : {std::pair{"tilt", -42.0}, std::pair{"but", 42.0}}) {
            auto& b = e.create("but_control_option", x + dx, y + 5).as<pause_control_data>();
            b.my_type = type;
            b.depth = self.depth - 10;
        }
        // Needed for the same reason: the sprite name of a control option contains my_type, which
        // create does not know yet.
        pause_refresh_control_buttons(e);
        // These need no refresh afterwards, since each language button gets its language from its
        // registration and picks its picture in create.
        for (const auto& [type, lx] : {std::pair{"but_lang_en", 188.0}, std::pair{"but_lang_cn", 240.0},
                                       std::pair{"but_lang_zh", 292.0}})
            e.create(type, lx, y + 85).depth = self.depth - 10;
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        draw_veil(e, c);
        const double x = self.x, y = self.y;
        draw_title(e, c, x, y - 220);
        // Labels follow the language at every frame; Chinese ones need the CJK font.
        const std::string& lang = g(e).r_language;
        platform::text_style st;
        st.font = platform::fonts(e).find(lang == "cn" || lang == "zh" ? "font_cjk" : "font_medium");
        st.h = platform::halign::center;
        st.v = platform::valign::bottom;
        c.draw_text(x, y - 170, lang_text(e, "BGM Volume:", "背景音乐:", "背景音樂:"), st);
        c.draw_text(x, y - 90, lang_text(e, "SFX Volume:", "声效音量:", "聲效音量:"), st);
        c.draw_text(x, y - 20, lang_text(e, "Control Options:", "操控设定:", "操控設定:"), st);
        c.draw_text(x, y + 60, lang_text(e, "Language:", "语言设定:", "語言設定:"), st);
    }
};

class pause_but_rerume : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_pause_but_rerume");
    }
    void press(platform::engine& e, platform::instance&) const override { game_resume(e); }
};

class pause_but_exit : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_pause_but_exit");
    }
    // In battle the player is asked first, and the mission is left only in user handler 7. On the
    // map there is no question and the title screen follows at once. In other scenes the button
    // does nothing.
    void release(platform::engine& e, platform::instance& self) const override {
        if (popup_exists(e)) return;  // the question is already open
        if (e.scene() == "rm_ba") {
            pop_notificaton(e, self, 240, scene_height(e) / 2, "yesno", 0, 0, 0,
                            lang_text(e, "Quit Mission?", "退出战斗？", "退出戰鬥？"));
        } else if (e.scene() == "rm_wm") {
            // Resuming before the room change thaws the game and clears gamepaused, so the pause
            // does not carry over to the title screen.
            game_resume(e);
            room_change_p(e, "rm_title_screen", -1);
        }
    }
    // Yes to "Quit Mission?": the crew fallen in this battle go to the cabin injured, the mission
    // ends without a day passing, and the map returns. Nothing is saved here.
    void user(platform::engine& e, platform::instance&, int n) const override {
        if (n != 7) return;
        // This button belongs to the pause family too, so the call also destroys it; the rest of
        // the handler therefore works on the globals and hooks alone and must not start using the
        // instance.
        game_resume(e);
        globals& gl = g(e);
        hooks& h = core_hooks(e);
        auto& list = gl.crew_data_map_list();
        for (size_t i = 0; i < list.size(); ++i) {
            crew_record& r = *list[i];
            // Only records whose injured value is exactly 1 are changed. They get -4, so a second
            // pass over the list would not count the same injury again.
            if (r.injured != 1) continue;
            r.injured = -4;
            r.cabin_current_feed = 100;
            r.formation_pos = -4;
            r.injured_record += 1;
            // Called after the record has been updated, with its index in the crew list, so the
            // hook already finds the new values there.
            if (h.life_penalty) h.life_penalty(e, static_cast<int>(i));
        }
        if (h.after_mission_reset) h.after_mission_reset(e);
        room_change_p(e, "rm_wm", -1);
    }
};

class pause_but_vol : public platform::typed<pause_control_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_pause_but_vol");
        self.image_speed = 0;
    }
    // The volume is the step number times 0.1, so step 7 gives 0.7 and step 0 gives silence. It
    // goes into both the running value and the player data to keep them equal. Music is paused
    // meanwhile and takes the new volume in game_resume.
    void hold(platform::engine& e, platform::instance& self) const override {
        auto& b = self.as<pause_control_data>();
        const double vol = std::clamp(b.my_i * 0.1, 0.0, 1.0);
        globals& gl = g(e);
        if (b.my_type == "bgm") {
            gl.vol_bgm = gl.p_data_map.vol_bgm = vol;
        } else {
            gl.vol_sfx = gl.p_data_map.vol_sfx = vol;
        }
        pause_refresh_volume_steps(e);
    }
};

class but_control_option : public platform::typed<pause_control_data> {
public:
    void create(platform::engine&, platform::instance& self) const override { self.image_speed = 0; }
    void release(platform::engine& e, platform::instance& self) const override {
        sfx(e, tap_sound, 1);
        // The choice lives only in the player data, with no second copy in the globals, so the
        // refresh reads it from there.
        g(e).p_data_map.control_option = self.as<pause_control_data>().my_type;
        pause_refresh_control_buttons(e);
    }
};

// A parent for the language buttons alone, so their refresh can reach them without touching the
// other pause controls.
class but_lang_parent : public platform::typed<pause_control_data> {};

class but_lang : public but_lang_parent {
public:
    explicit but_lang(std::string language) : language_(std::move(language)) {}
    void create(platform::engine& e, platform::instance& self) const override {
        auto& b = self.as<pause_control_data>();
        // Copied from the type into the instance, because the refresh and dump_fields read the
        // instance's fields.
        b.my_language = language_;
        b.sprite_index = e.sprites.find("spr_but_lang_" + language_);
        b.image_speed = 0;
        b.image_index = g(e).r_language == language_ ? 1 : 0;
    }
    void release(platform::engine& e, platform::instance& self) const override {
        sfx(e, tap_sound, 1);
        globals& gl = g(e);
        // Both copies are set before the two calls that depend on them: set_lang_font chooses the
        // font from r_language, and the save writes the state as the frame ends.
        gl.r_language = gl.p_data_map.r_language = self.as<pause_control_data>().my_language;
        set_lang_font(e);
        save_all(e);
        refresh_language_buttons(e);
    }

private:
    std::string language_;
};

// The overlay has no buttons: a release anywhere on the screen resumes the game, and that also
// destroys the overlay as a child of pause_parent.
class pause_controller_ads : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override { pause_the_game(e, self); }
    void global_release(platform::engine& e, platform::instance&) const override { game_resume(e); }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        draw_veil(e, c);
        draw_title(e, c, self.x, self.y - 150);
        platform::text_style st;
        st.font = platform::fonts(e).find("font_medium");
        st.h = platform::halign::center;
        st.v = platform::valign::middle;
        c.draw_text(self.x, self.y, "[Tap to Resume]", st);
    }
};

}  // namespace

std::string pause_control_data::dump_fields() const {
    return nlohmann::json{{"my_i", my_i}, {"my_type", my_type}, {"my_language", my_language}}.dump();
}

// The one place that undoes pause_the_game. The music volume is set after the sound resumes, which
// is when a change made on the pause screen becomes audible. With no pause screen open there are
// simply no controls to destroy.
void game_resume(platform::engine& e) {
    g(e).gamepaused = 0;
    e.log("my game resume");
    e.thaw_all();
    if (platform::audio* a = e.sound()) a->resume_all();
    set_current_bgm_volume(e, g(e).vol_bgm, 0);
    e.with_each("pause_parent", [&](platform::instance& i) { e.destroy(i); });
}

void pause_refresh_volume_steps(platform::engine& e) {
    const globals& gl = g(e);
    e.with_each("pause_but_vol", [&](platform::instance& i) {
        auto& b = i.as<pause_control_data>();
        const double vol = b.my_type == "bgm" ? gl.vol_bgm : gl.vol_sfx;
        // Must use the same product as the hold handler, my_i * 0.1, so that the chosen step
        // compares equal despite rounding. At step 7, steps 0 to 7 show picture 1 and steps 8 to
        // 10 show picture 0.
        b.image_index = vol >= b.my_i * 0.1 ? 1 : 0;
        // Step 0 passes the test above at any volume, so complete silence gets its own picture, 2.
        if (b.my_i == 0 && vol == 0) b.image_index = 2;
    });
}

// Sets the sprite as well as the frame, as create leaves the sprite unset. The option whose
// my_type equals the stored choice shows frame 1, the other frame 0.
void pause_refresh_control_buttons(platform::engine& e) {
    const std::string& option = g(e).p_data_map.control_option;
    e.with_each("but_control_option", [&](platform::instance& i) {
        auto& b = i.as<pause_control_data>();
        b.sprite_index = e.sprites.find("spr_but_control_option_" + b.my_type);
        b.image_index = option == b.my_type ? 1 : 0;
    });
}

void refresh_language_buttons(platform::engine& e) {
    const std::string& lang = g(e).r_language;
    e.with_each("but_lang_parent", [&](platform::instance& i) {
        i.image_index = i.as<pause_control_data>().my_language == lang ? 1 : 0;
    });
}

// The parent names matter as much as the classes: each language button reaches pause_parent
// through but_lang_parent, so both the language refresh and game_resume find it. The pause button
// has no parent and so survives a resume.
void install_pause(platform::engine& e) {
    e.types.add<pause_parent>("pause_parent", "");
    e.types.add<but_pause>("but_pause", "");
    e.types.add<pause_controller>("pause_controller", "pause_parent");
    e.types.add<pause_controller_ads>("pause_controller_ads", "pause_parent");
    e.types.add<pause_but_rerume>("pause_but_rerume", "pause_parent");
    e.types.add<pause_but_exit>("pause_but_exit", "pause_parent");
    e.types.add<pause_but_vol>("pause_but_vol", "pause_parent");
    e.types.add<but_control_option>("but_control_option", "pause_parent");
    e.types.add<but_lang_parent>("but_lang_parent", "pause_parent");
    for (const char* l : {"en", "cn", "zh"}) e.types.add<but_lang>(std::string("but_lang_") + l, "but_lang_parent", l);
}

}  // namespace core
