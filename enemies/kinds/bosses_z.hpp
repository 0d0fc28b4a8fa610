#pragma once
// The theme-z bosses that fight alone: the three arcs, the five dinosaurs, the dinosaur robot,
// the three umans and the two blondes. Attacks that go for a target approach the nearest crew
// unit and come back to where they left; dino1 instead charges off the bottom edge and enters
// anew from above.
#include "platform/engine.hpp"

namespace enemies {

void install_bosses_z(platform::engine& e);

}  // namespace enemies
