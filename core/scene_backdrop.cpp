/*
 * Copies the named scene's definition, turns layer 0 of the copy into a visible tiled picture and
 * hands it back; an unknown scene changes nothing.
 */
#include "core/scene_backdrop.hpp"

#include "platform/engine.hpp"

namespace core {

void set_scene_backdrop(platform::engine& e, const std::string& scene, const std::string& sprite) {
    const platform::scene_def* s = e.find_scene(scene);
    if (!s) return;
    platform::scene_def def = *s;
    platform::background_layer& l = def.layers[0];
    l.sprite_name = sprite;
    l.sprite = -1;
    l.htiled = l.vtiled = true;
    l.visible = true;
    e.add_scene(def);
}

}  // namespace core
