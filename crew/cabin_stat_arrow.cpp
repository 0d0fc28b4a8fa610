/*
 * Shows an up or down arrow that starts at double size and shrinks towards its target scale.
 */
#include "crew/cabin_stat_arrow.hpp"

namespace crew {

void cabin_arrow::create(platform::engine& e, platform::instance& self) const {
    self.image_xscale = self.image_yscale = 2;
}

void cabin_arrow::user(platform::engine& e, platform::instance& self, int n) const {
    if (n != 0) return;
    auto& a = self.as<cabin_arrow_data>();
    // Any my_type other than "up" gives the down arrow.
    a.sprite_index = e.sprites.find(a.my_type == "up" ? "spr_arrow_up" : "spr_arrow_down");
}

void cabin_arrow::step(platform::engine& e, platform::instance& self) const {
    auto& a = self.as<cabin_arrow_data>();
    // Halves the remaining distance each step: for a target of 1, 2 becomes 1.5, then 1.25. It
    // never grows.
    if (a.image_xscale > a.tar_scale) a.image_xscale = a.image_yscale = a.image_xscale + (a.tar_scale - a.image_xscale) / 2;
}

platform::instance_id make_cabin_arrow(platform::engine& e, double x, double y, const std::string& my_type,
                                       double depth) {
    auto& a = e.create("cabin_arrow", x, y).as<cabin_arrow_data>();
    a.my_type = my_type;
    a.depth = depth;
    // Event 0 reads my_type, so it must follow the assignment.
    a.type->user(e, a, 0);
    return a.id;
}

void install_cabin_arrow(platform::engine& e) { e.types.add<cabin_arrow>("cabin_arrow", ""); }

}  // namespace crew
