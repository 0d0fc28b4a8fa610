#pragma once
// The screen shake: one controller at a time jolts the view between +amplitude and -amplitude on
// alternate frames, then puts the view back where it was.
#include "platform/engine.hpp"

namespace core {

struct efx_screenshake_controller_data : platform::instance {
    static constexpr const char* family_name = "efx_screenshake_controller";
    double shake_time = 1;  // the longest duration asked for during its life
    double shake_x = 0, shake_y = 0;
    double view_x = 0, view_y = 0;  // the view's position when it was made
    std::string dump_fields() const override;
};

class efx_screenshake_controller : public platform::typed<efx_screenshake_controller_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

struct screenshake_state {
    platform::instance_id efx_screenshake_current = platform::none;  // the last controller made
};

// Shakes the view by (amp_x, amp_y) for at least `frames` frames from now. A new shake during a
// longer one takes the new amplitude and keeps the longer duration, counted again from now. The
// controller is made at the caller's position when one is given.
void efx_screenshake(platform::engine& e, double amp_x, double amp_y, double frames,
                     const platform::instance* caller = nullptr);

void install_screenshake(platform::engine& e);

}  // namespace core
