// Screenshots of the teleport blink and of a unit's death explosion with its debris.
#include <gtest/gtest.h>

#include "core/effects_blink.hpp"
#include "effects_shots.hpp"

using namespace test;

namespace {

platform::instance& unit(platform::engine& e, const std::string& kind, double x, double y) {
    if (!e.types.find("shot_unit")) add_probe(e, "shot_unit");
    platform::instance& u = e.create("shot_unit", x, y);
    u.sprite_index = e.sprites.find("spr_cha_" + kind + "_idle");
    u.image_xscale = u.image_yscale = 2;
    u.depth = 10000 - y;
    return u;
}

// Left: a squeeze-away in its first frame; right: the grow-in at the target in its second frame,
// both white over the unit.
TEST(EffectsScreenshot, Blink) {
    shot_folder folder;
    game_scene g("blink_shot");
    add_backdrop(g.e);
    g.frames(20);
    platform::instance& a = unit(g.e, "e_z_boss_blonde1", 330, 360);
    platform::instance& b = unit(g.e, "e_b_1s", 120, 460);
    core::efx_ba_blink_in_out(g.e, a, "to", 330, 420);
    g.frames(4);
    core::efx_ba_blink_in_out(g.e, b, "to", 150, 300);
    const shot_pixels px = folder.take(g.e, "effects_blink");
    ASSERT_GT(px.w, 0);
    // White blink pixels over both units.
    EXPECT_GT(px.count(300, 340, 360, 430, whitish), 30);
    EXPECT_GT(px.count(100, 420, 140, 480, whitish), 30);
}

TEST(EffectsScreenshot, Explosion) {
    shot_folder folder;
    game_scene g("explosion_shot");
    add_backdrop(g.e);
    g.e.create("part_controller", 0, 0);
    g.frames(20);
    unit(g.e, "e_a_2s", 240, 420);
    platform::instance& ex = g.e.create("explosion_top", 240, 404);
    ex.depth = 10000 - 420 - 1;
    g.frames(3);
    const shot_pixels px = folder.take(g.e, "effects_explosion");
    ASSERT_GT(px.w, 0);
    // Fire colours around the blast, and white debris.
    EXPECT_GT(px.count(180, 344, 300, 464, [](platform::colour c) { return c.r > 200 && c.g > 80 && c.b < 120; }),
              200);
    EXPECT_GT(px.count(160, 324, 320, 484, whitish), 5);
}

}  // namespace
