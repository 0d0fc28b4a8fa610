#pragma once
// The white teleport blink of a unit: a white copy of its picture squeezes away where the unit
// stands ("to"), then grows in at the target ("in"), where the unit is placed when it ends.
#include <string>

#include "platform/engine.hpp"

namespace core {

// `my_creator` is the unit; `tar_x`, `tar_y` the teleport target.
struct efx_blink_in_out_data : platform::instance {
    static constexpr const char* family_name = "efx_blink_in_out";
    std::string blink_type;  // "to" or "in"
    std::string dump_fields() const override;
};

class efx_blink_in_out : public platform::typed<efx_blink_in_out_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// Teleports `unit` to (tx, ty) with the blink. Callers pass "to"; "in" is the blink's own second
// half, which moves the unit to the target at once.
void efx_ba_blink_in_out(platform::engine& e, platform::instance& unit, const std::string& kind, double tx,
                         double ty);

void install_blink(platform::engine& e);

}  // namespace core
