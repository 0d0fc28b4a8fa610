#pragma once
// The built-in fields every object has. Families derive their own data structs from it.
#include <array>
#include <cstdint>
#include <string>

#include "platform/canvas.hpp"

namespace platform {

using instance_id = int64_t;
constexpr instance_id none = -4;  // "no object, no index, no state"

class object_type;
class engine;

struct instance {
    virtual ~instance() = default;

    instance_id id = none;
    const object_type* type = nullptr;

    double x = 0, y = 0;
    double xprevious = 0, yprevious = 0;
    double xstart = 0, ystart = 0;
    double friction = 0;
    double gravity = 0;
    double gravity_direction = 270;

    int sprite_index = -1;  // -1: no picture
    int mask_index = -1;    // -1: the sprite's own mask
    double image_index = 0;
    double image_speed = 1;
    double image_xscale = 1, image_yscale = 1;
    double image_angle = 0;
    colour image_blend = colour::white();
    double image_alpha = 1;
    double depth = 0;
    bool visible = true;
    bool persistent = false;

    // Shared by several families.
    instance_id my_creator = none;
    instance_id popup_msg = none;
    double tar_x = 0, tar_y = 0, lerp_decay = 0;
    int move_lerp_complete = 1;

    // Motion: speed is signed; direction always lies in [0, 360).
    double speed() const { return speed_; }
    double direction() const { return direction_; }
    double hspeed() const;
    double vspeed() const;
    void set_speed(double s) { speed_ = s; }
    void set_direction(double d);
    void set_hspeed(double h);
    void set_vspeed(double v);
    void motion_set(double dir, double spd) {
        set_direction(dir);
        speed_ = spd;
    }

    // Timers 0..11: set to t > 0 fires after ceil(t) frames; 0 or less stops it.
    void set_timer(int k, double frames);
    int timer(int k) const { return timers_[k]; }  // -1 when stopped

    bool frozen() const { return frozen_; }
    bool alive() const { return alive_; }

    // The family's own fields for state dumps: a JSON object text, or "" for none.
    virtual std::string dump_fields() const { return ""; }

    template <class T>
    T& as() {
        return static_cast<T&>(*this);
    }
    template <class T>
    const T& as() const {
        return static_cast<const T&>(*this);
    }

private:
    friend class engine;
    void set_components(double h, double v);
    double speed_ = 0, direction_ = 0;
    double dir_cos_ = 1, dir_sin_ = 0;  // of direction_, kept for the motion phase
    std::array<int, 12> timers_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<uint64_t, 12> timer_fresh_{};  // frame whose timer phase armed it
    uint64_t created_frame_ = 0;
    bool frozen_ = false;
    bool alive_ = true;
    bool seen_in_view_ = false;
    bool seen_in_scene_ = false;
    engine* engine_ = nullptr;
};

}  // namespace platform
