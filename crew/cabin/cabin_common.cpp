/*
 * Finds the cabin's controller and rooms and places objects in its scrolling list. Lookups check
 * the type's family before casting and return null on a mismatch, so callers test the result.
 * cabin_make positions an object, then joins it to the list by storing its distance from the
 * controller's bridge.
 */
#include <cmath>
#include <string_view>

#include "core/globals.hpp"
#include "core/screens/screen_text.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/cabin_room.hpp"
#include "crew/sc_cabin_controller.hpp"

namespace crew {

sc_cabin_controller_data* cabin_controller(platform::engine& e) {
    platform::instance* c = e.get(core::g(e).rm_controller);
    if (!c || std::string_view(c->type->family()) != sc_cabin_controller_data::family_name) return nullptr;
    return &c->as<sc_cabin_controller_data>();
}

bool cabin_room_is_open(platform::engine& e) {
    const sc_cabin_controller_data* c = cabin_controller(e);
    return c && c->selected_cabin != -4;
}

cabin_room_data* cabin_room_of(platform::engine& e, platform::instance_id id) {
    platform::instance* r = e.get(id);
    if (!r || std::string_view(r->type->family()) != cabin_room_data::family_name) return nullptr;
    return &r->as<cabin_room_data>();
}

void cabin_join_list(platform::engine& e, cabin_room_parent_data& o) {
    const sc_cabin_controller_data* c = cabin_controller(e);
    o.my_bridge = c ? c->bridge : platform::none;
    const platform::instance* b = e.get(o.my_bridge);
    // An object moved by hand must join again, or this distance is out of date. Without a bridge
    // it is 0.
    o.offset_y = b ? o.y - b->y : 0;
}

platform::instance& cabin_make(platform::engine& e, const char* type, double x, double y, double depth) {
    auto& o = e.create(type, x, y).as<cabin_room_parent_data>();
    o.depth = depth;
    cabin_join_list(e, o);
    return o;
}

bool cabin_off_screen(platform::engine& e, const platform::instance& self) {
    return self.y < -200 || self.y > core::scene_height(e) + 200;
}

int cabin_lang_sprite(platform::engine& e, const std::string& base) {
    return e.sprites.find(base + core::lang_text(e, "_en", "_cn", "_zh"));
}

double cabin_new_room_cost(double n) {
    // The total is rounded down at the end only: n = 2 adds 0.7, 1.4 and 2.1 to 30, and 34.2
    // becomes 34.
    double sum = 30;
    for (int i = 1; i <= static_cast<int>(n) + 1; ++i) sum += 0.7 * i;
    return std::floor(sum);
}

}  // namespace crew
