#pragma once
// Popups: every question, refusal and notice is one `popup_msg_confirmation`, owned by the object
// that opened it. A release on one of its buttons answers the owner one frame later with user
// handler 7 (yes, and the single button of "yes" and "msg_unlock") or 8 (no, and the single button
// of "no"); the popup and its buttons go one frame after that. A popup answers once.
//
// Kinds: "yes", "no", "yesno", "yesno_cautious" (with the caution sign) and "msg_unlock" (dimmed,
// with turning rays and an animated picture).
#include <string>

#include "platform/engine.hpp"

namespace core {

struct popup_msg_confirmation_data : platform::instance {
    static constexpr const char* family_name = "popup_msg_confirmation";
    std::string my_type;
    std::string my_text = "...";  // "#" breaks lines
    // On only when exactly 1 (openers pass 0 or -1 for off).
    double bg_dim = 0, bubble_arrow = 0, beacon = 0;
    double cautious_sign = 0;
    platform::instance_id my_but_y = platform::none, my_but_n = platform::none;
    // "msg_unlock": the picture, its offset from the popup, its scale, rate and current frame.
    int unlock_spr = -1;
    double unlock_spr_dx = 0, unlock_spr_dy = 0, unlock_spr_scale = 1, unlock_spr_speed = 0.1,
           unlock_spr_image_index = 0;
    double ray_angle = 0, ray_spd = 5;
    double beacon_spr_speed = 0.4, beacon_spr_image_index = 0;
    bool answered = false;  // a button was released
    std::string dump_fields() const override;
};

class popup_msg_confirmation : public platform::typed<popup_msg_confirmation_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void destroy(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// The yes and no buttons; `my_creator` is their popup.
class popup_msg_confirmation_but : public platform::object_type {
public:
    explicit popup_msg_confirmation_but(bool yes) : yes_(yes) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void release(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;

private:
    bool yes_;
};

// Opens a popup of `kind` at (x, y) owned by `caller`, whose `popup_msg` is set to it.
void pop_notificaton(platform::engine& e, platform::instance& caller, double x, double y, const std::string& kind,
                     double bg_dim, double bubble_arrow, double beacon, const std::string& text);

// Opens a "msg_unlock" popup at (x, y) owned by `caller`, showing `sprite` at (x + sprite_dx,
// y + sprite_dy) and scale `sprite_scale`, animated at `sprite_speed` frames per frame.
void pop_notification_unlock(platform::engine& e, platform::instance& caller, double x, double y, int sprite,
                             double sprite_dx, double sprite_dy, double sprite_scale, double sprite_speed,
                             const std::string& text);

void install_popup(platform::engine& e);

}  // namespace core
