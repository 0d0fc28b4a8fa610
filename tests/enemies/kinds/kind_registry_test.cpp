// Every enemy kind of the theme tables has its own idle type under the generic idle state: the
// team and shield kinds list patterns, every one registered; the theme's own hazards (turrets and
// hurdles) list none, as they fall on their own.
#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "battle/controllers/ba_controller_normal_mi.hpp"
#include "battle/registries.hpp"

using namespace test;

namespace {

TEST(EnemyKinds, EveryKindOfTheThemeTablesHasItsOwnIdleType) {
    battle_scene s("kind_registry", 1, false);
    const platform::object_type* gen = s.e.types.find("cha_e_gen_idle");
    for (const char* theme : {"a", "b", "c", "d"}) {
        const battle::theme_kinds& k = battle::kinds_of_theme(theme);
        std::vector<std::pair<std::string, bool>> kinds;  // kind, flies patterns
        for (const auto& kind : k.teams) kinds.emplace_back(kind, true);
        for (const auto& kind : k.shield) kinds.emplace_back(kind, true);
        for (const auto& kind : k.hazards)
            if (kind.rfind("e_z_", 0) != 0) kinds.emplace_back(kind, false);  // the shared hazards are apart
        for (const auto& [kind, flies] : kinds) {
            if (kind == "none") continue;
            SCOPED_TRACE(kind);
            const platform::object_type* idle = s.e.types.find("cha_" + kind + "_idle");
            ASSERT_NE(idle, nullptr);
            EXPECT_TRUE(idle->is_a(gen));
            battle::unit& u = s.enemy(kind, 100, 100);
            EXPECT_EQ(u.type, idle);
            EXPECT_EQ(u.pat_list.empty(), !flies);
            for (const std::string& p : u.pat_list) EXPECT_NE(battle::patterns(s.e).find(p), nullptr) << p;
            s.e.destroy(u);
        }
    }
}

}  // namespace
