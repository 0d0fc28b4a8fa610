// Every enemy kind that a battle puts into a team and that has its own idle type lists patterns,
// every one registered, and stands under the generic idle state.
#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "battle/controllers/ba_controller_normal_mi.hpp"
#include "battle/registries.hpp"

using namespace test;

namespace {

TEST(EnemyKinds, TeamKindsWithTheirOwnIdleListRegisteredPatterns) {
    battle_scene s("kind_registry", 1, false);
    const platform::object_type* gen = s.e.types.find("cha_e_gen_idle");
    int checked = 0;
    for (const char* theme : {"a", "b", "c", "d"}) {
        const battle::theme_kinds& k = battle::kinds_of_theme(theme);
        std::vector<std::string> kinds = k.teams;
        kinds.insert(kinds.end(), k.shield.begin(), k.shield.end());
        for (const std::string& kind : kinds) {
            if (kind == "none") continue;
            const platform::object_type* idle = s.e.types.find("cha_" + kind + "_idle");
            if (!idle) continue;
            SCOPED_TRACE(kind);
            ++checked;
            EXPECT_TRUE(idle->is_a(gen));
            battle::unit& u = s.enemy(kind, 100, 100);
            EXPECT_FALSE(u.pat_list.empty());
            for (const std::string& p : u.pat_list) EXPECT_NE(battle::patterns(s.e).find(p), nullptr) << p;
        }
    }
    EXPECT_GE(checked, 2);
}

}  // namespace
