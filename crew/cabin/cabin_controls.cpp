// The controls of an open room and of an empty one: the feed buttons with their cost notice,
// the fire button, the egg buttons and the add-crew button; and the bridge's two rate panels.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/progress_rates.hpp"
#include "core/screens/screen_text.hpp"
#include "core/sound.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/cabin_room.hpp"
#include "platform/fonts.hpp"

namespace crew {

namespace {

// The popups of the cabin's controls: dimmed, without arrow or beacon.
void cabin_popup(platform::engine& e, platform::instance& owner, const char* kind, const std::string& text,
                 double y = -1) {
    // A negative y stands for the default place, 90 above the middle of the scene: 310 for a
    // height of 800.
    core::pop_notificaton(e, owner, 240, y < 0 ? core::scene_height(e) / 2 - 90 : y, kind, 1, 0, 0, text);
}

void draw_small_text(platform::engine& e, platform::canvas& c, double x, double y, const std::string& text,
                     platform::valign v = platform::valign::middle) {
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = v;
    c.draw_text(x, y, text, st);
}

// A feed button of the open member panel. Its maker gives it the room and the feed index; the
// button itself only checks and passes the request on.
class cabin_but_feed : public platform::typed<cabin_but_feed_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_cabin_but_feed");
        self.image_speed = 0;
    }
    void release(platform::engine& e, platform::instance& self) const override {
        auto& b = self.as<cabin_but_feed_data>();
        // A button dimmed by an earlier meal or covered by a popup does nothing, not even a sound.
        if (core::popup_exists(e) || !cabin_enabled(b)) return;
        // At least 1 gold must be there, the price cabin_feed_notice shows. The gold is only
        // tested here; the meal itself is left to the room.
        if (core::g(e).p_data_map.gold < 1) {
            cabin_popup(e, b, "no", core::lang_text(e, "Not enough gold :(", "资金不足 ：（", "資金不足 ：（"));
            return;
        }
        cabin_room_data* r = cabin_room_of(e, b.my_cabin);
        if (!r) return;
        // The request has to be stored before event 2, which reads tar_feed_i and resets it to -4.
        // That event also dims this button once the room has a meal.
        r->tar_feed_i = b.feed_i;
        core::sfx(e, snd_meal, 1);
        r->type->user(e, *r, 2);
    }
};

// Firing takes two steps: release only asks, and event 7 passes the order to the room. It shares
// the feed button's data type but makes no use of feed_i.
class cabin_but_fire : public platform::typed<cabin_but_feed_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = cabin_lang_sprite(e, "spr_cabin_but_fire");
        self.image_speed = 0;
    }
    void release(platform::engine& e, platform::instance& self) const override {
        if (core::popup_exists(e) || !cabin_enabled(self)) return;
        core::sfx(e, snd_caution, 1);
        cabin_popup(e, self, "yesno_cautious",
                    core::lang_text(e, "#Confirm fire crew?#(can't undo)", "#确定解雇？", "#確定解僱？"));
    }
    void user(platform::engine& e, platform::instance& self, int n) const override {
        if (n != 7) return;
        // Event 3 closes the room, and closing destroys this button, so the call stays the last
        // thing done. If the room is gone, nothing happens.
        if (cabin_room_data* r = cabin_room_of(e, self.as<cabin_but_feed_data>().my_cabin)) r->type->user(e, *r, 3);
    }
};

// An egg button of an empty room. Event 0 reads the stock, release asks for confirmation, and
// event 7 spends one egg and has the room place it.
class cabin_but_egg : public platform::typed<cabin_but_egg_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_cabin_but_egg");
        self.image_speed = 0;
    }
    void user(platform::engine& e, platform::instance& self, int n) const override {
        auto& b = self.as<cabin_but_egg_data>();
        auto& eggs = core::g(e).egg_num_list();
        const auto k = static_cast<size_t>(b.egg_i);
        if (n == 0) {
            // An index beyond the stock list counts as no eggs, which dims the button just as a
            // stock of 0 does.
            b.my_egg_num = k < eggs.size() ? eggs[k] : 0;
            if (b.my_egg_num <= 0) b.image_alpha = 0.3;
        } else if (n == 7) {
            // The egg is taken from the stock here, as the room's event 4 only places it.
            // my_egg_num is not refreshed, because that event closes the room and destroys the
            // button.
            if (k < eggs.size()) eggs[k] -= 1;
            cabin_room_data* r = cabin_room_of(e, b.my_cabin);
            if (!r) return;
            // The room builds the new member's kind from tar_egg_i, so it must be set before event
            // 4.
            r->tar_egg_i = b.egg_i;
            core::sfx(e, snd_egg, 1);
            r->type->user(e, *r, 4);
        }
    }
    void release(platform::engine& e, platform::instance& self) const override {
        if (core::popup_exists(e) || !cabin_enabled(self)) return;
        cabin_popup(e, self, "yesno", core::lang_text(e, "Add crew?", "加入船员？", "加入船員？"));
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        platform::object_type::draw(e, self, c);
        // The number is the stock read when the panel was opened, not a live count.
        draw_small_text(e, c, self.x, self.y + 20, platform::format_number(self.as<cabin_but_egg_data>().my_egg_num));
    }
};

// The button of an empty room. Unlike the egg buttons it belongs to the list: it stays when the
// room opens or closes, and goes when an egg is placed.
class cabin_but_add_crew : public platform::typed<cabin_but_add_crew_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = cabin_lang_sprite(e, "spr_cabin_but_add_crew");
        self.image_speed = 0.2;
    }
    void release(platform::engine& e, platform::instance& self) const override {
        // With a room already open the release is ignored, so the button cannot build the egg
        // choice a second time.
        if (core::input_blocked(e) || cabin_room_is_open(e)) return;
        cabin_room_data* r = cabin_room_of(e, self.as<cabin_but_add_crew_data>().my_cabin);
        if (!r) return;
        core::sfx(e, snd_tap, 1);
        // 2 selects the egg choice in the room's event 1; a press on a member uses 1 for its
        // panel.
        r->selected = 2;
        r->type->user(e, *r, 1);
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        if (!cabin_off_screen(e, self)) platform::object_type::draw(e, self, c);
    }
};

// "Cost: 1 " and the coin after it.
class cabin_feed_notice : public platform::typed<cabin_list_data> {
public:
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        platform::text_style st;
        st.font = platform::fonts(e).find("font_small");
        st.h = platform::halign::center;
        st.v = platform::valign::middle;
        const std::string text = "Cost: 1 ";
        c.draw_text(self.x, self.y, text, st);
        // The text is centred on x, so it ends half its width to the right, and the coin's place
        // is 10 further: x + 40 for a text 60 wide.
        c.draw_sprite(e.sprites.find("spr_icon_coin16"), 0, self.x + c.text_width(text, st) / 2 + 10, self.y);
    }
};

// A rate shown with one decimal from 10 on, as a number and "%".
std::string rate_text(double v) {
    // 12.345 becomes 123.45, then 123, then 12.3. A rate below 10, such as 9.96, goes to
    // format_number unrounded.
    if (v >= 10) v = std::round(v * 10) / 10;
    return platform::format_number(v) + "%";
}

// One type serves both rate panels, told apart by my_type. The texts are stored by event 0 and
// draw only repeats them, so a rate that changes later shows after another event 0.
class cabin_panel_crew : public platform::typed<cabin_panel_crew_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_cabin_panel_crew");
    }
    // 0: the title and the rate, computed (and stored) once.
    void user(platform::engine& e, platform::instance& self, int n) const override {
        if (n != 0) return;
        auto& p = self.as<cabin_panel_crew_data>();
        // my_type must be set before this event. Anything other than "dom" gives the crew
        // discovery panel.
        if (p.my_type == "dom") {
            p.txt_title = core::lang_text(e, "GALAXY#DOMINATION", "宇宙版图", "宇宙版圖");
            p.txt_value = rate_text(core::update_domination_rate(e));
        } else {
            p.txt_title = core::lang_text(e, "CREW#DISCOVERY", "船员图鉴", "船員圖鑑");
            p.txt_value = rate_text(core::update_crew_discovery(e));
        }
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        if (cabin_off_screen(e, self)) return;
        const auto& p = self.as<cabin_panel_crew_data>();
        platform::object_type::draw(e, self, c);
        platform::text_style st;
        st.font = core::g(e).lang_font;
        st.v = platform::valign::middle;
        st.line_sep = 15;
        c.draw_text(p.x + 10, p.y + 22, p.txt_title, st);
        platform::text_style num;
        num.font = core::g(e).font_classic_13;
        num.h = platform::halign::right;
        num.v = platform::valign::middle;
        // The value is aligned to the right and ends at x + 177, so a longer number grows towards
        // the title.
        c.draw_text(p.x + 177, p.y + 22, p.txt_value, num);
    }
};

}  // namespace

std::string cabin_panel_crew_data::dump_fields() const {
    return nlohmann::json{{"my_type", my_type}, {"txt_title", txt_title}, {"txt_value", txt_value}}.dump();
}
// The JSON object sorts its keys by name, so the output reads is_checked, my_cabin, tar_feed_i,
// whatever the order here.
std::string cabin_checkbox_data::dump_fields() const {
    return nlohmann::json{{"is_checked", is_checked}, {"tar_feed_i", tar_feed_i}, {"my_cabin", my_cabin}}.dump();
}
std::string cabin_but_feed_data::dump_fields() const {
    return nlohmann::json{{"feed_i", feed_i}, {"my_cabin", my_cabin}, {"my_crew_i", my_crew_i}}.dump();
}
std::string cabin_but_egg_data::dump_fields() const {
    return nlohmann::json{{"egg_i", egg_i}, {"my_cabin", my_cabin}, {"my_egg_num", my_egg_num}}.dump();
}

// The feed, fire and egg buttons have no parent type: they exist only beside an open room. The
// other three belong to cabin_room_parent, and cabin_make relies on that kind of data when it
// creates the notice and the add-crew button.
void install_cabin_controls(platform::engine& e) {
    e.types.add<cabin_but_feed>("cabin_but_feed", "");
    e.types.add<cabin_but_fire>("cabin_but_fire", "");
    e.types.add<cabin_but_egg>("cabin_but_egg", "");
    e.types.add<cabin_but_add_crew>("cabin_but_add_crew", "cabin_room_parent");
    e.types.add<cabin_feed_notice>("cabin_feed_notice", "cabin_room_parent");
    e.types.add<cabin_panel_crew>("cabin_panel_crew", "cabin_room_parent");
}

}  // namespace crew
