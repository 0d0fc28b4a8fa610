// The collision grid finds the same pairs in the same (self id, other id) order as testing every
// pair: small and large boxes, negative places, a turned picture, objects without a mask, and
// handlers that destroy.
#include <gtest/gtest.h>

#include "support/probe.hpp"

using namespace test;

namespace {

std::vector<std::pair<platform::instance_id, platform::instance_id>> run(bool grid) {
    engine e;
    e.collision_broad_phase = grid;
    add_probe(e, "unit");
    add_probe(e, "foe", "unit");
    auto& shot = add_probe(e, "shot");
    const int small = add_box_picture(e, "small", 8, 8, 4, 4);
    const int big = add_box_picture(e, "big", 40, 40, 20, 20);
    const int round = add_picture(e, "round", {".##.", "####", "####", ".##."}, 2, 2);
    std::vector<std::pair<platform::instance_id, platform::instance_id>> hits;
    shot.targets = {"unit", "shot"};
    shot.on_collision = [&](engine& en, instance& s, instance& o) {
        hits.emplace_back(s.id, o.id);
        if (s.image_alpha < 0.5) en.destroy(s);  // some shots end at their first contact
    };
    start_empty(e);
    platform::random r(99);
    for (int k = 0; k < 300; ++k) {
        const bool is_shot = k % 3 != 0;
        instance& i = e.create(is_shot ? "shot" : (k % 2 ? "foe" : "unit"), r.irandom_range(-100, 600),
                               r.irandom_range(-100, 900));
        const int kind = k % 7;
        i.sprite_index = kind == 0 ? big : kind == 1 ? round : kind == 2 ? -1 : small;
        i.image_xscale = i.image_yscale = 1 + (k % 4);
        if (k % 11 == 0) i.image_angle = 30;
        if (k % 13 == 0) i.image_xscale = 40;  // wider than the grid takes
        if (k % 5 == 0) i.image_alpha = 0.3;
    }
    e.run_frame();
    e.run_frame();
    return hits;
}

TEST(CollisionGrid, SamePairsInTheSameOrderAsEveryPair) {
    const auto all = run(false);
    const auto grid = run(true);
    EXPECT_GT(all.size(), 100u);
    EXPECT_EQ(grid, all);
}

}  // namespace
