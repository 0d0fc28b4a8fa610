/*
 * Keeps an instance's motion as speed and direction, with the direction's cosine and sine stored
 * beside it, and sets its timers. Direction changes go through set_direction so the three stay in
 * step.
 */
#include "platform/instance.hpp"

#include <climits>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/geometry.hpp"

namespace platform {

double instance::hspeed() const { return speed_ * dir_cos_; }
double instance::vspeed() const { return -speed_ * dir_sin_; }

void instance::set_direction(double d) {
    direction_ = wrap_degrees(d);
    dir_cos_ = dcos(direction_);
    dir_sin_ = dsin(direction_);
}

void instance::set_components(double h, double v) {
    const double s = std::hypot(h, v);
    // A zero vector has no direction, so a stopped instance keeps the one it had.
    if (s != 0) set_direction(vector_direction(h, v));
    speed_ = s;
}

void instance::set_hspeed(double h) { set_components(h, vspeed()); }
void instance::set_vspeed(double v) { set_components(hspeed(), v); }

void instance::set_timer(int k, double frames) {
    if (k < 0 || k >= 12) return;
    // Written as a negation so that NaN also switches the timer off.
    if (!(frames > 0)) {
        timers_[k] = -1;
        return;
    }
    // Fractions round up, so 0.5 becomes 1 frame.
    const double c = std::ceil(frames);
    timers_[k] = c > INT_MAX ? INT_MAX : static_cast<int>(c);
    timer_fresh_[k] = (engine_ && engine_->in_timer_phase_) ? engine_->frame_ : 0;
}

}  // namespace platform
