// The attack timeline: steps at their frames after the touch, in the order given on a shared
// frame, the return after the last, and no step after one that ends the attack.
#include <gtest/gtest.h>

#include "battle/crew_attacks/attack_steps.hpp"
#include "battle/shots/shot_maker.hpp"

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
        shot_scene sc(c.dies_at_4 ? "timeline_dies" : "timeline");
        platform::engine& e = sc.s.e;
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
        unit& u = battle::add_cha(e, 240, 600, "p_1_1", "ally", 1, -4);
        battle_scene::stats(u, 1000, 100, 20, 1);
        sc.s.frames(1);
        u.my_obj_atk = e.types.find("cha_test_timeline_atk");
        u.atk_rdy = 1;
        e.push_pointer(platform::pointer_edge::press, u.x, u.y - 32);
        sc.s.frames(1);
        e.push_pointer(platform::pointer_edge::release, u.x, u.y - 32);
        const uint64_t touch = e.frame();
        sc.s.frames(5);
        if (dies) {
            EXPECT_EQ(u.cha_state, battle::cha_state_dying);
        }
        sc.s.frames(15);
        std::vector<std::pair<int, int>> got;
        for (auto [f, n] : e.state<timeline_log>().ran) got.push_back({static_cast<int>(f - touch), n});
        EXPECT_EQ(got, c.expect);
        if (!dies) {
            EXPECT_EQ(u.cha_state, battle::cha_state_idle);  // back 4 frames after the last step
        }
    }
}

}  // namespace
