#pragma once
// The object that lives for the whole run: its creation is the game's start-up, and at every
// scene start it is the scene router.
#include "platform/engine.hpp"

namespace core {

class globalvar_persistent : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void scene_start(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Creates an object of a controller type by name; a type no subsystem has supplied yet is
// registered as a controller that does nothing, so every scene can be entered.
platform::instance& create_controller(platform::engine& e, const std::string& type, double x, double y);

// The scenes of the game, with `globalvar_persistent` placed in `rm_start`.
void install_scenes(platform::engine& e);

}  // namespace core
