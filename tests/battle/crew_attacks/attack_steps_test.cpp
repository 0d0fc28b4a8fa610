// The attack timeline: steps at their frames after the touch, in the order given on a shared
// frame, the return after the last, and no step after one that ends the attack.
#include <gtest/gtest.h>

#include "battle/crew_attacks/attack_steps.hpp"
#include "battle/crew_attacks/attack_scene.hpp"

using namespace test;
using battle::unit;

namespace {

struct timeline_log {
    std::vector<std::pair<uint64_t, int>> ran;  // frame, step
};

TEST(BattleAttackSteps, StepsRunAtTheirFramesAndAnEndingStepStopsTheWalk) {
    struct row {
        bool dies_at_4;
        std::vector<std::pair<int, int>> expect;  // frame after the touch, step
    } cases[] = {{false, {{0, 1}, {0, 2}, {3, 3}, {4, 4}, {9, 5}}}, {true, {{0, 1}, {0, 2}, {3, 3}, {4, 4}}}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.dies_at_4);
        attack_scene a(c.dies_at_4 ? "timeline_dies" : "timeline", "p_1_1");
        platform::engine& e = a.sc.s.e;
        const auto note = [](int n) {
            return [n](platform::engine& e, unit&) { e.state<timeline_log>().ran.push_back({e.frame(), n}); };
        };
        const bool dies = c.dies_at_4;
        battle::atk_timeline t;
        t.at(3, note(3)).at(0, note(1)).at(0, note(2)).at(9, note(5)).return_after(4);
        t.at(4, [dies](platform::engine& e, unit& u) {
            e.state<timeline_log>().ran.push_back({e.frame(), 4});
            if (dies) e.change_type(u, u.my_obj_died);
        });
        e.types.add<battle::scripted_atk>("cha_test_timeline_atk", "cha_p_gen_atk", t);
        unit& u = a.u;
        u.my_obj_atk = e.types.find("cha_test_timeline_atk");
        a.attack();
        const uint64_t touch = a.touch_frame;
        a.sc.s.frames(5);
        if (dies) {
            EXPECT_EQ(u.cha_state, battle::cha_state_dying);
        }
        a.sc.s.frames(15);
        std::vector<std::pair<int, int>> got;
        for (auto [f, n] : e.state<timeline_log>().ran) got.push_back({static_cast<int>(f - touch), n});
        EXPECT_EQ(got, c.expect);
        if (!dies) {
            EXPECT_EQ(u.cha_state, battle::cha_state_idle);  // back 4 frames after the last step
        }
    }
}

}  // namespace

// Steps placed after the one before: a number of frames after it ran, or in the first frame its
// eased move is over, polled from a number of frames after it.
TEST(BattleAttackSteps, PlacedStepsCountFromTheStepBeforeAndWaitForTheEase) {
    attack_scene a("timeline_placed", "p_1_1");
    platform::engine& e = a.sc.s.e;
    const auto note = [](int n) {
        return [n](platform::engine& e, unit&) { e.state<timeline_log>().ran.push_back({e.frame(), n}); };
    };
    battle::atk_timeline t;
    t.at(0,
         [note](platform::engine& e, unit& u) {
             note(1)(e, u);
             battle::cha_set_move_lerp(u, u.x, u.y - 100, 0.5);  // over at the ease of frame 7
         })
        .after_ease(note(2))   // polled from frame 1: first seen over at frame 8
        .after(3, note(3))     // 11
        .after_ease(note(4), 2)  // already over: 13
        .return_after(4);
    e.types.add<battle::scripted_atk>("cha_test_placed_atk", "cha_p_gen_atk", t);
    unit& u = a.u;
    u.my_obj_atk = e.types.find("cha_test_placed_atk");
    a.attack();
    const uint64_t touch = a.touch_frame;
    a.sc.s.frames(16);
    std::vector<std::pair<int, int>> got;
    for (auto [f, n] : e.state<timeline_log>().ran) got.push_back({static_cast<int>(f - touch), n});
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 1}, {8, 2}, {11, 3}, {13, 4}}));
    EXPECT_EQ(u.timer(battle::timer_return), 4 - (16 - 13));  // armed 4 frames after the last step
}
