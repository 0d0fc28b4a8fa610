/*
 * Opens popups, draws them and carries the player's answer back to the opener. Both openers go
 * through `open`, which creates the popup and links it with its caller; they then fill in the
 * options and call user handler 0, which makes the buttons. A released button marks the popup
 * answered, and its timer calls the popup's yes or no handler, which passes the same number on to
 * the creator. Popup, buttons and creator hold each other by instance id, so a lookup may find the
 * other side gone.
 */
#include "core/popup.hpp"

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/sound.hpp"
#include "platform/fonts.hpp"

namespace core {

namespace {

constexpr int yes_sound = 2;
constexpr int no_sound = 6;
// The popup hands these numbers on unchanged, so an opener's own user handler must expect the same
// ones.
constexpr int user_yes = 7;
constexpr int user_no = 8;
// Timer numbers belong to the instance that sets them, so a button and a popup can both use 1.
constexpr int timer_answer = 1;  // of a button
constexpr int timer_rays = 1;    // of a popup
constexpr int timer_close = 11;  // of a popup

class popup_msg_parent : public platform::object_type {};

// Links both ways: the button finds its popup through `my_creator`, and the popup keeps the
// button's id so that it can destroy it later. The offsets are relative to the popup's position.
platform::instance& make_button(platform::engine& e, popup_msg_confirmation_data& p, bool yes, double dx,
                                double dy) {
    platform::instance& b =
        e.create(yes ? "popup_msg_confirmation_but_y" : "popup_msg_confirmation_but_n", p.x + dx, p.y + dy);
    // Smaller depths are in front: a popup opened by a caller at depth 0 is at -1000 and its
    // buttons at -1010.
    b.depth = p.depth - 10;
    b.my_creator = p.id;
    (yes ? p.my_but_y : p.my_but_n) = b.id;
    return b;
}

// Height as drawn: a sprite 60 high at scale 2 gives 120. Without a sprite it is 0, and the arrow
// and beacon are then placed from the popup's own y.
double picture_height(platform::engine& e, const platform::instance& i) {
    const platform::sprite* s = e.sprites.get(i.sprite_index);
    return s ? s->height * i.image_yscale : 0;
}

popup_msg_confirmation_data& open(platform::engine& e, platform::instance& caller, double x, double y,
                                  const std::string& kind, const std::string& text) {
    auto& p = e.create("popup_msg_confirmation", x, y).as<popup_msg_confirmation_data>();
    p.depth = caller.depth - 1000;
    p.my_type = kind;
    p.my_text = text;
    p.my_creator = caller.id;
    // The caller keeps just the latest popup's id; opening another overwrites it.
    caller.popup_msg = p.id;
    return p;
}

}  // namespace

std::string popup_msg_confirmation_data::dump_fields() const {
    return nlohmann::json{{"my_type", my_type},   {"my_text", my_text},   {"my_creator", my_creator},
                          {"bg_dim", bg_dim},     {"bubble_arrow", bubble_arrow}, {"beacon", beacon},
                          {"cautious_sign", cautious_sign}, {"answered", answered}}
        .dump();
}

void popup_msg_confirmation::create(platform::engine& e, platform::instance& self) const {
    auto& p = self.as<popup_msg_confirmation_data>();
    p.sprite_index = e.sprites.find("spr_popup_msg_confirmation");
    p.image_xscale = p.image_yscale = 2;
    // Starts the ray timer, which then rearms itself for as long as the popup lives, whatever its
    // kind.
    p.set_timer(timer_rays, p.ray_spd);
}

// The buttons belong to the popup. One-button kinds leave the other id at none, hence the checks.
void popup_msg_confirmation::destroy(platform::engine& e, platform::instance& self) const {
    const auto& p = self.as<popup_msg_confirmation_data>();
    if (e.exists(p.my_but_y)) e.destroy(p.my_but_y);
    if (e.exists(p.my_but_n)) e.destroy(p.my_but_n);
}

void popup_msg_confirmation::user(platform::engine& e, platform::instance& self, int n) const {
    auto& p = self.as<popup_msg_confirmation_data>();
    // Runs once the kind is known, since that decides the buttons. A kind that matches no branch
    // gets no button, and so nothing here would answer or close it.
    if (n == 0) {
        if (p.my_type == "yes") {
            make_button(e, p, true, 0, 135);
        } else if (p.my_type == "no") {
            make_button(e, p, false, 0, 135);
        } else if (p.my_type == "yesno" || p.my_type == "yesno_cautious") {
            make_button(e, p, true, -35, 135);
            make_button(e, p, false, 35, 135);
            if (p.my_type == "yesno_cautious") p.cautious_sign = 1;
        } else if (p.my_type == "msg_unlock") {
            make_button(e, p, true, 0, 150);
            // This comes after the opener's options are stored, so the kind is dimmed even if
            // `bg_dim` was passed as 0.
            p.bg_dim = 1;
        }
    } else if (n == user_yes || n == user_no) {
        // A creator without the handler simply gets no answer.
        if (platform::instance* creator = e.get(p.my_creator)) creator->type->user(e, *creator, n);
    }
}

void popup_msg_confirmation::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& p = self.as<popup_msg_confirmation_data>();
    if (k == timer_rays) {
        // With the default `ray_spd` of 5, the 16 steps of a full turn take 80 frames.
        p.ray_angle += 22.5;
        p.set_timer(timer_rays, p.ray_spd);
    } else if (k == timer_close) {
        e.destroy(p);
    }
}

// Later calls cover earlier ones, so the dimming and the arrow come first, then the popup's
// picture, then its contents. Drawing also advances the picture and beacon animations, so their
// pace follows the draws.
void popup_msg_confirmation::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& p = self.as<popup_msg_confirmation_data>();
    const double h = picture_height(e, p);
    if (p.bg_dim == 1) {
        // Uses the current view's corners, so the dimming covers what is visible wherever the view
        // stands.
        const platform::view_rect& v = e.view.view;
        c.fill_rect(v.x, v.y, v.x + v.w, v.y + v.h, platform::colour::black(), 0.7);
    }
    if (p.bubble_arrow == 1) c.draw_sprite(e.sprites.find("spr_popup_bubble_arrow"), 0, p.x, p.y + h, 2, 2);

    c.draw_sprite(p.sprite_index, p.image_index, p.x, p.y, p.image_xscale, p.image_yscale, p.image_angle,
                  p.image_blend, p.image_alpha);
    platform::text_style st;
    st.font = g(e).lang_font;
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    if (p.my_type == "msg_unlock") {
        c.draw_sprite(e.sprites.find("spr_efx_ray_glow"), 0, p.x, p.y + 45, 3, 3, p.ray_angle);
        // The frame counter is fractional: at the default 0.1 it takes ten draws to move on by
        // one.
        p.unlock_spr_image_index += p.unlock_spr_speed;
        c.draw_sprite(p.unlock_spr, p.unlock_spr_image_index, p.x + p.unlock_spr_dx, p.y + p.unlock_spr_dy,
                      p.unlock_spr_scale, p.unlock_spr_scale);
        c.draw_text(p.x, p.y + 105, p.my_text, st);
    } else {
        st.wrap_width = 245;
        st.line_sep = 20;
        c.draw_text(p.x, p.y + 50, p.my_text, st);
    }

    if (p.beacon == 1) {
        p.beacon_spr_image_index += p.beacon_spr_speed;
        c.draw_sprite(e.sprites.find("spr_beacon"), p.beacon_spr_image_index, p.x, p.y + h + 36, 2, 2);
    }
    if (p.cautious_sign == 1) {
        c.draw_sprite(e.sprites.find("spr_popup_caution"), 0, p.x - 40, p.y + 27, 2, 2);
        platform::text_style danger;
        danger.font = platform::fonts(e).find("font_g9k_12");
        danger.h = platform::halign::center;
        danger.v = platform::valign::middle;
        c.draw_text(p.x + 20, p.y + 27, "DANGER", danger);
    }
}

void popup_msg_confirmation_but::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index =
        e.sprites.find(yes_ ? "spr_popup_msg_confirmation_but_y" : "spr_popup_msg_confirmation_but_n");
}

void popup_msg_confirmation_but::release(platform::engine& e, platform::instance& self) const {
    auto* p = e.find<popup_msg_confirmation_data>(self.my_creator);
    if (!p || p->answered) return;
    // Set before the timer runs, so a second release, on this button or the other, is ignored
    // while the popup waits to close.
    p->answered = true;
    sfx(e, yes_ ? yes_sound : no_sound, 1);
    self.set_timer(timer_answer, 1);
}

void popup_msg_confirmation_but::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_answer) return;
    auto* p = e.find<popup_msg_confirmation_data>(self.my_creator);
    if (!p) return;
    // The popup looks up its creator itself; if that is gone, no answer is delivered but the popup
    // still closes.
    p->type->user(e, *p, yes_ ? user_yes : user_no);
    // The answer may have removed the popup already.
    if ((p = e.find<popup_msg_confirmation_data>(self.my_creator))) p->set_timer(timer_close, 1);
}

void pop_notificaton(platform::engine& e, platform::instance& caller, double x, double y, const std::string& kind,
                     double bg_dim, double bubble_arrow, double beacon, const std::string& text) {
    popup_msg_confirmation_data& p = open(e, caller, x, y, kind, text);
    p.bg_dim = bg_dim;
    p.bubble_arrow = bubble_arrow;
    p.beacon = beacon;
    // Must follow the option assignments, because handler 0 may override them.
    p.type->user(e, p, 0);
}

void pop_notification_unlock(platform::engine& e, platform::instance& caller, double x, double y, int sprite,
                             double sprite_dx, double sprite_dy, double sprite_scale, double sprite_speed,
                             const std::string& text) {
    popup_msg_confirmation_data& p = open(e, caller, x, y, "msg_unlock", text);
    p.unlock_spr = sprite;
    p.unlock_spr_dx = sprite_dx;
    p.unlock_spr_dy = sprite_dy;
    p.unlock_spr_scale = sprite_scale;
    p.unlock_spr_speed = sprite_speed;
    p.bg_dim = 1;
    p.type->user(e, p, 0);
}

void install_popup(platform::engine& e) {
    e.types.add<popup_msg_parent>("popup_msg_parent", "");
    e.types.add<popup_msg_confirmation>("popup_msg_confirmation", "popup_msg_parent");
    // One class serves both buttons; the last argument reaches its constructor as `yes`.
    // `make_button` creates them by these names.
    e.types.add<popup_msg_confirmation_but>("popup_msg_confirmation_but_y", "popup_msg_parent", true);
    e.types.add<popup_msg_confirmation_but>("popup_msg_confirmation_but_n", "popup_msg_parent", false);
}

}  // namespace core
