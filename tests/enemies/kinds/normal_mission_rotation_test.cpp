// A normal mission of every theme, at the levels where its team and shield kinds are added,
// rotates its teams to a win: each team flies passes, is parked and is sent again, and its members
// are shot down on their second pass (shields, which never leave, on their first).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "battle/controllers/normal_battle.hpp"
#include "enemies/kinds/themed_battle.hpp"
#include "enemies/patterns/framework.hpp"

using namespace test;

namespace {

TEST(NormalMission, EveryThemeAndLevelRotatesItsTeamsToAWin) {
    struct row {
        const char* theme;
        double lvl;
    };
    const row cases[] = {{"a", 1},  {"a", 5},  {"a", 15}, {"a", 26}, {"a", 40}, {"b", 15}, {"b", 26},
                         {"b", 40}, {"c", 10}, {"c", 22}, {"c", 40}, {"d", 5},  {"d", 15}, {"d", 26}, {"d", 40}};
    for (const row& r : cases) {
        SCOPED_TRACE(std::string(r.theme) + " at level " + std::to_string(static_cast<int>(r.lvl)));
        save_folder dir(std::string("rotation_") + r.theme + std::to_string(static_cast<int>(r.lvl)));
        std::unique_ptr<platform::engine> ep = themed_battle(dir, r.theme, r.lvl);
        ASSERT_NE(ep, nullptr);
        platform::engine& e = *ep;
        battle::ba_globals& b = battle::ba(e);
        const auto& c = e.first("ba_controller_normal_mi")->as<battle::ba_normal_mi_data>();
        const double W = enemies::battle_field(e).W, H = enemies::battle_field(e).H;
        std::map<platform::instance_id, int> passes;
        std::map<platform::instance_id, bool> was_out;
        int resent = 0;
        int f = 0;
        for (; f < 20000 && core::g(e).game_over == 0; ++f) {
            crew_never_falls(e);
            run_frames(e, 1);
            const auto inplay = b.enemy_inplay_list;
            for (platform::instance_id id : inplay) {
                auto* u = e.find<battle::unit>(id);
                if (!u) continue;
                const bool out = u->pat_state.has_value();
                if (out && !was_out[id] && ++passes[id] == 2) ++resent;
                was_out[id] = out;
                const bool shield = u->cha_prefix.find("shield") != std::string::npos;
                const bool seen = u->x > 0 && u->x < W && u->y > 0 && u->y < H;
                if (out && seen && (passes[id] >= 2 || shield)) {
                    u->hit_value = 0;
                    u->dmg_value = u->current_hp + 1000;
                    u->type->user(e, *u, battle::user_damage);
                }
            }
        }
        EXPECT_EQ(b.game_result, "win") << "after " << f << " frames, " << b.enemy_inplay_list.size() << " left";
        EXPECT_GT(resent, 0) << "teams came back for a second pass";
        EXPECT_EQ(c.enemy_total_num, 10 + std::floor(r.lvl / 38 * 50));
    }
}

}  // namespace
