/*
 * Turns single key presses into shortcuts for testing: jumping to rooms, raising the mission
 * level, restarting, slowing the game and dealing damage through a hook. Apart from the keys, the
 * list_debug overloads share one template that writes a list to the log, each giving it its own
 * way to turn an entry into text.
 */
#include "core/screens/debug_tools.hpp"

#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/room_change.hpp"
#include <nlohmann/json.hpp>

namespace core {

namespace {

constexpr double debug_damage_amount = 50;

class debug : public platform::typed<debug_data> {
public:
    void create(platform::engine& e, platform::instance&) const override { e.debug_overlay = false; }
    void key_press(platform::engine& e, platform::instance& self, const std::string& key) const override {
        globals& gl = g(e);
        if (key == "W") {
            room_change_p(e, "rm_wm", -1);
        } else if (key == "U") {
            // Raised before the room change, so the battle reset room starts with the new level.
            gl.mi_lvl += 1;
            room_change_p(e, "rm_ba_reset", -1);
        } else if (key == "R") {
            e.restart();
        } else if (key == "Q") {
            if (e.svc.os != "desktop") return;
            e.debug_overlay = !e.debug_overlay;
            gl.my_debug_overlay = gl.my_debug_overlay == 1 ? 0 : 1;
        } else if (key == "F") {
            auto& d = self.as<debug_data>();
            // The normal rate is remembered on the first press only, so later presses switch
            // between it and 3: 60, 3, 60, 3.
            if (d.rate_before < 0) d.rate_before = e.frame_rate;
            e.frame_rate = e.frame_rate == 3 ? d.rate_before : 3;
        } else if (key == "E" || key == "D") {
            // The hook may be unset, and then both keys do nothing.
            if (auto& hit = core_hooks(e).debug_damage) hit(e, key == "E" ? "enemy" : "ally", debug_damage_amount);
        } else if (key == "C") {
            room_change_p(e, "rm_cabin", -1);
        }
    }
};

template <class T, class F>
void write_list(platform::engine& e, const std::vector<T>& list, F text) {
    if (list.empty()) return;
    e.log("---- list_debug start (" + std::to_string(list.size()) + ")");
    for (size_t i = 0; i < list.size(); ++i) e.log(std::to_string(i) + ":" + text(list[i]));
    e.log("---- list_debug end");
}

// Goes through JSON so that fractions keep their digits: 50 gives "50.0", 0.1 gives "0.1", and a
// value that is not a number gives "null".
std::string number_text(double d) { return nlohmann::json(d).dump(); }

}  // namespace

void list_debug(platform::engine& e, const std::vector<platform::value>& list) {
    write_list(e, list, [](const platform::value& v) { return v.is_text() ? v.text() : number_text(v.number()); });
}

void list_debug(platform::engine& e, const std::vector<double>& list) { write_list(e, list, number_text); }

void list_debug(platform::engine& e, const std::vector<std::string>& list) {
    write_list(e, list, [](const std::string& s) { return s; });
}

void install_debug_tools(platform::engine& e) { e.types.add<debug>("debug", ""); }

}  // namespace core
