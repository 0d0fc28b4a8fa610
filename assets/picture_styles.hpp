#pragma once
// The picture generators, one per manifest style. Each draws every frame of one row.
#include <string_view>
#include <vector>

#include "assets/picture_image.hpp"
#include "assets/picture_labels.hpp"
#include "assets/picture_random.hpp"
#include "assets/picture_row.hpp"

namespace assets {

struct style_context {
    const picture_row& row;
    picture_random& rng;
    picture_labels& labels;
    std::vector<image>& frames;  // already sized: row.frames images of row.width × row.height

    int width() const { return row.width; }
    int height() const { return row.height; }
    int count() const { return row.frames; }
    colour a(colour fallback) const { return row.colour_a.value_or(fallback); }
    colour b(colour fallback) const { return row.colour_b.value_or(fallback); }
    const picture_params& params() const { return row.params; }
    // Animation phase of a frame in [0, 1): frame / frames.
    double phase(int frame) const { return static_cast<double>(frame) / row.frames; }
    // Progress of a one-shot animation in [0, 1]: frame / (frames - 1).
    double progress(int frame) const { return row.frames > 1 ? static_cast<double>(frame) / (row.frames - 1) : 0; }
};

using style_function = void (*)(style_context&);

// The generator of a style name, or null.
style_function find_style(std::string_view style);

// Creatures and ships (picture_style_units.cpp).
void style_unit(style_context& c);
void style_egg(style_context& c);
void style_ghost(style_context& c);
void style_boss(style_context& c);
// Shots and effects (picture_style_shots.cpp).
void style_shot(style_context& c);
void style_beam(style_context& c);
void style_shield(style_context& c);
void style_fx(style_context& c);
void style_ring(style_context& c);
// Interface (picture_style_ui.cpp).
void style_icon(style_context& c);
void style_button(style_context& c);
void style_panel(style_context& c);
void style_tile(style_context& c);
void style_bar(style_context& c);
void style_text(style_context& c);
void style_solid(style_context& c);
void style_blank(style_context& c);
// Sprite fonts (picture_style_glyphs.cpp).
void style_glyphs(style_context& c);
// Places and boards (picture_style_world.cpp).
void style_puzzle_block(style_context& c);
void style_puzzle_base(style_context& c);
void style_room(style_context& c);
void style_planet(style_context& c);
void style_star(style_context& c);
// The egg machine (picture_style_machine.cpp).
void style_machine(style_context& c);
// Story scenes and people (picture_style_story.cpp).
void style_story_bg(style_context& c);
void style_portrait(style_context& c);
void style_figure(style_context& c);

}  // namespace assets
