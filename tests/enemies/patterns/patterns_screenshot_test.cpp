// A team of six on one pattern of each family, drawn every 10 frames by the software renderer,
// so that the formations can be looked at in flight.
#include <gtest/gtest.h>

#include "core/effects_shots.hpp"
#include "enemies/patterns/pattern_flight.hpp"

using namespace test;

namespace {

TEST(PatternsScreenshot, ATeamOfEachFamilyInFlight) {
    const struct {
        const char* pattern;
        const char* kind;
        int frames;
    } cases[] = {
        {"e_pat_2s_v", "e_a_2s", 200},           {"e_pat_missle_rec", "e_a_missle", 160},
        {"e_pat_shield_2rec", "e_a_shield", 200}, {"e_pat_b_2s_mid_diamond", "e_a_2s", 260},
        {"e_pat_b_b1s_star", "e_a_1s", 160},      {"e_pat_c_bomb_3x3", "e_a_1s", 200},
        {"e_pat_d_r1s_2cricle", "e_a_r1s", 120},
    };
    shot_folder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        battle_scene s(std::string("pat_shot_") + c.pattern);
        s.frames(40);
        std::vector<battle::unit*> team;
        for (int pos = 0; pos < 6; ++pos) team.push_back(&dispatch(s, c.pattern, pos, c.kind));
        int best = 0;
        for (int k = 10; k <= c.frames; k += 10) {
            s.frames(9);
            const shot_pixels px = folder.take(s.e, std::string(c.pattern) + "_" + std::to_string(k));
            ASSERT_GT(px.w, 0);
            // Enemy pixels in the upper field, above the crew's rows.
            best = std::max(best, px.count(0, 60, 480, 480, [](platform::colour p) { return brightness(p) > 300; }));
        }
        EXPECT_GT(best, 600) << "the team shows in the field";
    }
}

}  // namespace
