// The boss missions set up by their codes in the real normal-mission battle: no boss while the
// teams are whole; once the regular enemies are thinned below 70 % of the planned total the
// mission's bosses come in their order under the mission's music, and a fixed-seed run with
// crew that cannot fall shows every attack of every boss without a fault.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/controllers/normal_battle.hpp"
#include "enemies/kinds/boss_watch.hpp"

using namespace test;

namespace {

bool is_boss(const battle::unit& u) { return u.cha_prefix.find("_boss_") != std::string::npos; }

std::vector<std::string> attack_objects(platform::engine& e, const std::string& kind) {
    std::vector<std::string> v;
    for (const char* suffix : {"_atk", "_atk1", "_atk2"})
        if (e.types.find("cha_" + kind + suffix)) v.push_back("cha_" + kind + suffix);
    return v;
}

// Kills regular enemies in play until fewer than 70 % of the planned total remain, or all of
// them (`all`), so that the bosses alone draw on the shot pool.
void thin(normal_battle& s, bool all = false) {
    auto& b = s.b();
    const auto list = b.enemy_inplay_list;
    for (platform::instance_id id : list) {
        if (!all && static_cast<double>(b.enemy_inplay_list.size()) < s.c().enemy_total_num * 0.7 - 1) break;
        if (auto* u = s.e.find<battle::unit>(id); u && !is_boss(*u)) s.kill(id);
    }
}

TEST(BossMissions, EachMissionBringsItsBossesUnderItsMusicAndShowsEveryAttack) {
    const struct {
        const char* code;
        double lvl;
        std::vector<std::string> bosses;
        int music;
    } cases[] = {
        {"02spcsta2", 2, {"e_a_boss_2s"}, battle_music},
        {"03flt5", 5, {"e_a_boss_colonel"}, 26},
        {"04rebhid8", 8, {"e_c_boss_sis"}, 26},
        {"05rebhq11", 11, {"e_c_boss_leader"}, 26},
        {"06bat12", 12, {"e_a_boss_colonel"}, 26},
        {"10reb22", 22, {"e_c_boss_sidekick", "e_c_boss_sidekick"}, 26},
        {"13reb29", 29, {"e_c_boss_sidekick", "e_c_boss_sidekick", "e_c_boss_leader"}, 26},
        {"14sunreb32", 32, {"e_c_boss_sidekick", "e_c_boss_sidekick", "e_c_boss_leader"}, 26},
        {"din1", 14, {"e_z_boss_dino1"}, battle_music},
        {"din2", 17, {"e_z_boss_dino2"}, battle_music},
        {"din3", 20, {"e_z_boss_dino3"}, battle_music},
        {"din4", 23, {"e_z_boss_dino4"}, battle_music},
        {"din5", 26, {"e_z_boss_dino5"}, battle_music},
        {"dinrob", 30, {"e_z_boss_dinorobo"}, 25},
        {"azaline", 20, {"e_z_boss_arc_white", "e_z_boss_arc_white", "e_z_boss_arc_ai", "e_z_boss_arc_black"},
         battle_music},
        {"bfat", 9, {"e_a_boss_bobofat"}, battle_music},
        {"bthin", 13, {"e_a_boss_bobothin"}, 26},
        {"uman1", 16, {"e_z_boss_uman1"}, battle_music},
        {"uman2", 21, {"e_z_boss_uman1", "e_z_boss_uman2", "e_z_boss_uman3"}, 26},
        {"blonde", 26, {"e_z_boss_blonde1", "e_z_boss_blonde2"}, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        normal_battle s(std::string("boss_mission_") + c.code, c.code, c.lvl);
        s.e.rng.set_seed(20261226);
        s.frames(1);
        expect_mission_music(s.e, c.music);
        harden(s);

        s.frames(90);
        for (platform::instance_id id : s.b().enemy_inplay_list) EXPECT_FALSE(is_boss(s.unit(id))) << "teams whole";

        thin(s);
        std::vector<std::string> came;
        std::vector<platform::instance_id> bosses;
        std::map<std::string, std::set<std::string>> seen;  // boss kind: attack objects
        for (int k = 0; k < 3000; ++k) {
            s.frames(1);
            for (platform::instance_id id : s.b().enemy_inplay_list) {
                battle::unit& u = s.unit(id);
                if (!is_boss(u)) continue;
                if (std::find(bosses.begin(), bosses.end(), id) == bosses.end()) {
                    bosses.push_back(id);
                    came.push_back(u.cha_prefix);
                }
                if (attacking(u)) seen[u.cha_prefix].insert(u.type->name());
            }
            if (k % 30 == 0) thin(s, came.size() == c.bosses.size());
        }
        EXPECT_EQ(came, c.bosses);
        for (platform::instance_id id : bosses) {
            ASSERT_TRUE(s.e.exists(id)) << "every boss fought through the run";
            const battle::unit& u = s.unit(id);
            EXPECT_TRUE(u.pat_state.has_value());
            EXPECT_FALSE(u.frozen());
        }
        for (const std::string& kind : c.bosses) {
            SCOPED_TRACE(kind);
            for (const std::string& atk : attack_objects(s.e, kind)) EXPECT_EQ(seen[kind].count(atk), 1u) << atk;
        }
        for (const auto& line : s.e.log_lines()) {
            EXPECT_EQ(line.find("[pattern] unknown"), std::string::npos) << line;
            EXPECT_EQ(line.find("no shot kind"), std::string::npos) << line;
        }
        EXPECT_EQ(s.b().game_result, "none");
    }
}

}  // namespace
