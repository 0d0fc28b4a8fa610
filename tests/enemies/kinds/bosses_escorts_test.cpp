// The bosses with escorts in a booted battle: the fighters called by level, the escorts that
// destroy themselves the frame after their boss's fatal hit, the heal capped at the silver's
// maximum HP, the guards turned free and the battle won only once they are gone, ra's orbit, and
// each escort mission set up by its code with its bosses, music and escorts and every attack.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "battle/controllers/normal_battle.hpp"
#include "enemies/kinds/boss_watch.hpp"

using namespace test;

namespace {

// Takes units in whatever state they are in, attacking or dying ones too, so callers that need
// living or idle ones filter the result. The order is that of the engine's instance list.
std::vector<battle::unit*> units_of(platform::engine& e, const std::string& kind) {
    std::vector<battle::unit*> v;
    for (platform::instance* i : e.all_instances())
        if (i->type->family() == std::string(battle::unit::family_name) && i->as<battle::unit>().cha_prefix == kind)
            v.push_back(&i->as<battle::unit>());
    return v;
}
bool in_idle(const battle::unit& u) { return u.type->name().ends_with("_idle"); }
// A unit in the middle of an attack is left out, as is one already counted as died.
int idle_count(platform::engine& e, const std::string& kind) {
    int n = 0;
    for (battle::unit* u : units_of(e, kind)) n += in_idle(*u) && !battle::is_died(e, *u) ? 1 : 0;
    return n;
}

// Huge HP and defence keep the crew alive through long waits, and an attack of 1 keeps it from
// cutting the boss or the escorts down before a check.
void harden_crew(battle_scene& s) {
    for (platform::instance_id id : s.b().cha_inplay_list)
        if (auto* c = s.e.find<battle::unit>(id)) battle_scene::stats(*c, 1e9, 1, 1e6, 1);
}

// The general calls nobody at level 27 and four fighters at 28, while the emperor has five at
// level 1 and still five at 40. The peak over 900 frames is compared exactly, so both too few and
// too many fail.
TEST(BossesEscorts, FightersComeByLevelOnePerTickUpToTheBosssMost) {
    const struct {
        const char* boss;
        double lvl;
        int most;
    } cases[] = {
        {"e_a_boss_general", 27, 0},
        {"e_a_boss_general", 28, 4},
        {"e_a_boss_emperor", 1, 5},
        {"e_a_boss_emperor", 40, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.boss) + " at " + std::to_string(int(c.lvl)));
        battle_scene s("escort_fighters", c.lvl);
        harden_crew(s);
        battle::unit& boss = s.enemy(c.boss, -100, -100, c.lvl);
        boss.stat_atk_odd = 0;
        // `most` is the highest count so far and `was` the count one frame earlier, so their use
        // depends on stepping a single frame per turn of the loop.
        int most = 0, was = 0;
        for (int k = 0; k < 900; ++k) {
            s.frames(1);
            const int n = idle_count(s.e, "e_a_boss_fighter");
            // Only growth is limited: a fighter lost between frames gives a negative difference
            // and passes.
            EXPECT_LE(n - was, 1) << "one per tick";
            most = std::max(most, n);
            if (n > was && std::string(c.boss) == "e_a_boss_emperor") {
                // Taking the last element as the newcomer relies on the engine listing its newest
                // instance at the end.
                battle::unit* f = units_of(s.e, "e_a_boss_fighter").back();
                // The place is read after the frame has run, so the tolerance leaves room for
                // movement: with a speed of 2 it is 2 * 2 + 16 = 20.
                EXPECT_NEAR(f->x, boss.x, 2 * boss.stat_move_spd + 16) << "called out of the emperor";
                bool flash = false;
                // The flash is known by its scale, twice as wide and four times as high. Any such
                // splash in the battle satisfies the check, not just one at the fighter.
                for (platform::instance* i : s.e.all_instances())
                    flash |= i->type->name() == "splash_parent" && i->image_yscale == 4 && i->image_xscale == 2;
                EXPECT_TRUE(flash) << "with a tall spawn flash";
            }
            was = n;
        }
        EXPECT_EQ(most, c.most);
        // For the general at 27 the list is empty and nothing is checked here. Elsewhere the
        // fighters must name the boss as creator yet stay out of the list of counted enemies.
        for (battle::unit* f : units_of(s.e, "e_a_boss_fighter")) {
            EXPECT_EQ(f->my_creator, boss.id);
            EXPECT_FALSE(battle::list_has(s.b().enemy_inplay_list, f->id)) << "fighters are not counted";
            EXPECT_LT(std::hypot(f->x - boss.x, f->y - boss.y), 400) << "they stay around their boss";
        }
    }
}

// The escort is put 600 below its boss and must be within 250 of it 60 frames later, so the gap
// has to close by more than 350.
TEST(BossesEscorts, AnEscortFarFromItsBossIsPulledBackToIt) {
    const struct {
        const char* boss;
        const char* escort;
    } cases[] = {
        {"e_a_boss_general", "e_a_boss_fighter"},
        {"e_b_boss_oracle", "e_b_boss_guard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escort);
        battle_scene s("escort_pull", 28);
        harden_crew(s);
        battle::unit& boss = s.enemy(c.boss, -100, -100, 28);
        boss.stat_atk_odd = 0;
        // The wait lets the escorts arrive first; the general's fighters come one at a time.
        s.frames(300);
        std::vector<battle::unit*> escorts = units_of(s.e, c.escort);
        ASSERT_FALSE(escorts.empty());
        battle::unit& f = *escorts[0];
        f.x = boss.x;
        f.y = boss.y + 600;
        s.frames(60);
        EXPECT_LT(std::hypot(f.x - boss.x, f.y - boss.y), 250);
    }
}

// Levels 27 and 28 differ in one shot: the second missile turns from "shot_missle" into
// "shot_missle_follow". The vectors are compared whole, so the order of the shots counts as well
// as their kinds.
TEST(BossesEscorts, TheGeneralsFirstVolleyGrowsHomingAtItsStrongerLevel) {
    const struct {
        double lvl;
        std::vector<std::string> shots;
    } cases[] = {
        {27, {"shot_missle", "shot_missle", "shot_bullet_enemy", "shot_bullet_enemy"}},
        {28, {"shot_missle", "shot_missle_follow", "shot_bullet_enemy", "shot_bullet_enemy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lvl);
        battle_scene s("escort_general_volley", c.lvl);
        harden_crew(s);
        battle::unit& boss = s.enemy("e_a_boss_general", -100, -100, c.lvl);
        const attack_seen a = next_attack(s, boss);
        ASSERT_EQ(a.object, "cha_e_a_boss_general_atk");
        // At level 28 fighters fly along and may shoot during the same attack. The two frames and
        // the distance of 40, measured from where the boss was at that shot, sort their shots out.
        std::vector<std::string> own;  // the boss's own: 30 and 45 frames in, beside it
        for (const shot_seen& sh : a.shots)
            if ((sh.frame == 30 || sh.frame == 45) && std::abs(sh.x - sh.boss_x) <= 40) own.push_back(sh.kind);
        EXPECT_EQ(own, c.shots);
        EXPECT_EQ(a.length, 75);
    }
}

// Kills `u` through its damage handler.
void kill(battle_scene& s, battle::unit& u) {
    // The damage is 1000 above the HP left, so one helper serves for bosses and escorts of any
    // level.
    u.hit_value = 0;
    s.hit(u, u.current_hp + 1000);
}

// The escorts' HP is noted, the boss is killed, and a single frame later each escort must be dead,
// out of the enemy list and showing its former HP as a number. The last row repeats this with the
// gold caught in its heal.
TEST(BossesEscorts, AFallenBossTakesItsSelfDestroyingEscortsTheNextFrameWithTheirNumbers) {
    const struct {
        const char* boss;
        const char* escort;
        double lvl;
        bool mid_heal;
    } cases[] = {
        {"e_a_boss_general", "e_a_boss_fighter", 28, false},
        {"e_a_boss_emperor", "e_a_boss_fighter", 10, false},
        {"e_z_boss_droidsilver", "e_z_boss_droidgold", 20, false},
        {"e_z_boss_droidsilver", "e_z_boss_droidgold", 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.escort) + (c.mid_heal ? " in a heal" : ""));
        battle_scene s("escort_fall", c.lvl);
        harden_crew(s);
        battle::unit& boss = s.enemy(c.boss, -100, -100, c.lvl);
        boss.stat_atk_odd = 0;
        s.frames(400);
        std::vector<battle::unit*> escorts = units_of(s.e, c.escort);
        ASSERT_FALSE(escorts.empty());
        if (c.mid_heal) {
            // The heal is forced by a change of type instead of waiting for the odds. The assert
            // after three frames makes sure the gold is still in it, or the row would only repeat
            // the idle case.
            s.e.change_type(*escorts[0], "cha_e_z_boss_droidgold_atk");
            s.frames(3);
            ASSERT_EQ(escorts[0]->type->name(), "cha_e_z_boss_droidgold_atk");
        }
        // The HP has to be saved before the kill, because the escorts' deaths use it up and the
        // expected numbers are built from it.
        std::map<platform::instance_id, double> hp;
        for (battle::unit* f : escorts) hp[f->id] = f->current_hp;
        kill(s, boss);
        // Collected after the kill and before the next frame, so that texts already up, such as
        // one from the blow to the boss, are not taken for an escort's.
        std::set<platform::instance_id> before;
        for (battle::ba_text_data* t : s.texts()) before.insert(t->id);
        s.frames(1);
        // Multisets keep equal numbers apart: four fighters with the same HP must give four texts,
        // which a plain set would merge into one.
        std::multiset<std::string> numbers, expected;
        for (battle::ba_text_data* t : s.texts())
            if (!before.count(t->id)) numbers.insert(t->my_text);
        for (battle::unit* f : escorts) {
            EXPECT_TRUE(battle::is_died(s.e, *f));
            // Rounded to a whole number before it becomes text, so an HP of 99.6 is expected as
            // "100".
            expected.insert(std::to_string(static_cast<int>(std::round(hp[f->id]))));
            EXPECT_FALSE(battle::list_has(s.b().enemy_inplay_list, f->id));
        }
        EXPECT_EQ(numbers, expected) << "one damage number each, its HP";
    }
}

// An attack of 100 offers a heal of 50. With 300 missing the silver gains 50, with 1 missing it
// gains 1, and at full HP nothing, yet the number shown is 50 in all three rows.
TEST(BossesEscorts, TheGoldHealsHalfItsAtkAtMostToTheSilversMaximum) {
    const struct {
        double missing, atk;
        double healed, shown;
    } cases[] = {
        {300, 100, 50, 50},
        {1, 100, 1, 50},
        {0, 100, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        battle_scene s("escort_heal", 20);
        harden_crew(s);
        battle::unit& silver = s.enemy("e_z_boss_droidsilver", -100, -100, 20);
        silver.stat_atk_odd = 0;
        s.frames(200);
        // `at(0)` throws if no gold has come after the 200 frames, which fails the test instead of
        // reading past the end.
        battle::unit& gold = *units_of(s.e, "e_z_boss_droidgold").at(0);
        const double step = silver.stat_move_spd + 0.01;  // the silver moves after the gold follows
        EXPECT_NEAR(gold.x, silver.x, step);
        EXPECT_NEAR(gold.y, silver.y + 64, step) << "it rides below the silver";
        gold.stat_atk = c.atk;
        silver.current_hp = silver.max_hp - c.missing;
        const double before = silver.current_hp;
        gold.stat_atk_odd = 100;
        // The loop stops on the first frame the gold is seen attacking and the HP is compared
        // right there, so the heal must land as the attack starts, not at its end.
        for (int k = 0; k < 1500 && !attacking(gold); ++k) {
            s.b().m_shot_rdy = 5;
            s.frames(1);
        }
        ASSERT_EQ(gold.type->name(), "cha_e_z_boss_droidgold_atk");
        EXPECT_DOUBLE_EQ(silver.current_hp - before, c.healed);
        EXPECT_LE(silver.current_hp, silver.max_hp);
        bool shown = false;
        for (battle::ba_text_data* t : s.texts())
            shown |= t->my_type == "perks" && t->my_text == std::to_string(int(c.shown));
        EXPECT_TRUE(shown);
        // With the odds back at zero the gold cannot roll straight into another heal, so the loop
        // can see the attack end and the ride resume.
        gold.stat_atk_odd = 0;
        for (int k = 0; k < 100 && attacking(gold); ++k) s.frames(1);
        EXPECT_FALSE(attacking(gold));
        s.frames(2);
        EXPECT_NEAR(gold.y, silver.y + 64, step) << "back on its ride after the hop";
    }
}

// Ra is kept from attacking while its guards are free to, for 1500 frames. The spacing is checked
// on every frame, even while guards attack; the distance only once a guard has settled in its
// idle.
TEST(BossesEscorts, RasGuardsCircleItAQuarterTurnApartAndBlinkBackAfterTheirBeams) {
    battle_scene s("escort_ra_orbit", 38);
    harden_crew(s);
    battle::unit& ra = s.enemy("e_z_boss_ra", -100, -100, 38);
    ra.stat_atk_odd = 0;
    s.frames(2);
    // These pointers are used through the whole run. That works because a guard changes type in
    // place when it attacks and nobody is killed in this test.
    std::vector<battle::unit*> guards = units_of(s.e, "e_z_boss_guard");
    ASSERT_EQ(guards.size(), 4u);
    std::set<std::string> seen;
    std::vector<int> idle_for(4, 0);  // frames each guard has been in its idle
    for (int k = 0; k < 1500; ++k) {
        s.b().m_shot_rdy = 5;
        s.frames(1);
        for (size_t i = 0; i < guards.size(); ++i) {
            const battle::unit& g = *guards[i];
            ASSERT_EQ(g.my_sidekick_i, static_cast<int>(i));
            // Adding 720 keeps the value given to `fmod` positive when the angles wrap: from 280
            // to 10 the sum is 10 - 280 + 720 = 450, which leaves 90.
            const double apart = std::fmod(guards[(i + 1) % 4]->Angle - g.Angle + 720, 360);
            ASSERT_NEAR(apart, 90, 1e-6) << k;
            seen.insert(g.type->name());
            // Any frame outside the idle sets the count back to zero, so the 15 frames must be
            // unbroken.
            idle_for[i] = in_idle(g) ? idle_for[i] + 1 : 0;
            if (idle_for[i] >= 15) {  // back from an attack and its blink landed
                EXPECT_EQ(g.pat_scr, "e_pat_none") << "no pattern while ra lives";
                // The orbit is measured from the centre the guard itself holds, at a radius of 64.
                EXPECT_NEAR(std::hypot(g.x - g.Center_X, g.y - g.Center_Y), 64, 0.01) << k;
            }
        }
    }
    // Without an attack in the run, the return to the orbit would never have been put to the test.
    EXPECT_EQ(seen.count("cha_e_z_boss_guard_atk"), 1u) << "the guards attacked meanwhile";
}

// Each mission is played until its boss comes, then the boss and all regulars are killed. Free
// guards must hold the win back until they die too; the gold goes with its silver, so that battle
// is won without another kill.
TEST(BossesEscorts, OrphanedGuardsGoFreeAndTheirBattleIsWonOnlyOnceTheyAreGone) {
    const struct {
        const char* code;
        double lvl;
        const char* boss;
        const char* escort;
        int escorts;
        bool free;  // else they destroy themselves
    } cases[] = {
        {"11plab24", 24, "e_b_boss_oracle", "e_b_boss_guard", 2, true},
        {"16sunra38", 38, "e_z_boss_ra", "e_z_boss_guard", 4, true},
        {"droid23", 23, "e_z_boss_droidsilver", "e_z_boss_droidgold", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        normal_battle s(std::string("escort_free_") + c.code, c.code, c.lvl);
        // A fixed seed makes the run draw the same random numbers each time.
        s.e.rng.set_seed(7);
        s.frames(2);
        for (platform::instance_id id : s.b().cha_inplay_list) {
            battle::unit& m = s.unit(id);
            m.max_hp = m.current_hp = m.stat_hp = 1e9;
            m.stat_def = 1e6;
        }
        // The regular enemies thinned below 70 % of the planned total bring the boss.
        const auto regulars = s.b().enemy_inplay_list;
        // The loop walks a copy while the live list's size is read again before each kill. With 20
        // planned the limit is 20 * 0.7 - 1 = 13, so killing goes on while 13 or more are listed.
        for (platform::instance_id id : regulars)
            if (static_cast<double>(s.b().enemy_inplay_list.size()) >= s.c().enemy_total_num * 0.7 - 1) s.kill(id);
        platform::instance_id boss = platform::none;
        for (int k = 0; k < 120 && boss == platform::none; ++k) {
            s.frames(1);
            // The id is kept, not the pointer, and later lookups go through it, since units are
            // destroyed along the way.
            if (auto v = units_of(s.e, c.boss); !v.empty()) boss = v[0]->id;
        }
        ASSERT_NE(boss, platform::none);
        s.frames(120);
        std::vector<platform::instance_id> escorts;
        for (battle::unit* u : units_of(s.e, c.escort)) escorts.push_back(u->id);
        ASSERT_EQ(escorts.size(), static_cast<size_t>(c.escorts));
        s.kill(boss);
        s.frames(60);
        // With the regulars gone, only the escorts can still hold the result at "none". The list
        // dates from before the thinning, so ids killed there are passed to `s.kill` again.
        for (platform::instance_id id : regulars) s.kill(id);
        s.frames(10);
        if (c.free) {
            EXPECT_EQ(s.b().game_result, "none") << "the guards still fight";
            for (platform::instance_id id : escorts) {
                ASSERT_TRUE(s.e.exists(id));
                const battle::unit& g = s.unit(id);
                EXPECT_TRUE(battle::list_has(s.b().enemy_inplay_list, id));
                EXPECT_NE(g.pat_scr, "e_pat_none") << "a free boss with its own pattern";
                // The pattern must be one from the guard's own list, and its state must be set up
                // as well, so the guard really flies it.
                EXPECT_NE(std::find(g.pat_list.begin(), g.pat_list.end(), g.pat_scr), g.pat_list.end());
                EXPECT_TRUE(g.pat_state.has_value());
            }
            s.frames(200);
            for (platform::instance_id id : escorts) s.kill(id);
            s.frames(10);
        }
        EXPECT_EQ(s.b().game_result, "win");
    }
}

// ---------------------------------------------------------------- the missions

bool counted_boss(const battle::unit& u) { return u.cha_prefix.find("_boss_") != std::string::npos; }

// Bosses are left alive here and only regulars are thinned, so a single run can show the order of
// arrival, the escorts and the attacks. The general brings no fighters at level 15 and four at 28,
// and in the "15rag" missions the guard is itself the boss.
TEST(BossesEscorts, EachEscortMissionBringsItsBossesMusicAndEscortsAndShowsEveryAttack) {
    const struct {
        const char* code;
        double lvl;
        std::vector<std::string> bosses;  // of the boss list, in their order
        int music;
        std::map<std::string, int> escorts;  // kind: how many fly at the end
    } cases[] = {
        {"07flt15", 15, {"e_a_boss_colonel", "e_a_boss_general"}, 30, {{"e_a_boss_fighter", 0}}},
        {"09plaa19", 19, {"e_a_boss_2s", "e_a_boss_2s", "e_a_boss_emperor"}, 30, {{"e_a_boss_fighter", 5}}},
        {"11plab24", 24, {"e_b_boss_oracle"}, 26, {{"e_b_boss_guard", 2}}},
        {"12rui28", 28, {"e_a_boss_2s", "e_a_boss_2s", "e_a_boss_colonel", "e_a_boss_general"}, 30,
         {{"e_a_boss_fighter", 4}}},
        {"15rag1", 34, {"e_z_boss_guard"}, 26, {}},
        {"15rag2", 35, {"e_z_boss_guard"}, 26, {}},
        {"15rag3", 36, {"e_z_boss_guard"}, 26, {}},
        {"15rag4", 37, {"e_z_boss_guard"}, 26, {}},
        {"16sunra38", 38, {"e_z_boss_ra"}, 25, {{"e_z_boss_guard", 4}}},
        {"droid10", 10, {"e_z_boss_droidsilver"}, battle_music, {{"e_z_boss_droidgold", 1}}},
        {"droid16", 16, {"e_z_boss_droidsilver"}, battle_music, {{"e_z_boss_droidgold", 1}}},
        {"droid23", 23, {"e_z_boss_droidsilver"}, battle_music, {{"e_z_boss_droidgold", 1}}},
        {"droid28", 28, {"e_z_boss_droidsilver"}, battle_music, {{"e_z_boss_droidgold", 1}}},
        {"droid32", 32, {"e_z_boss_droidsilver"}, battle_music, {{"e_z_boss_droidgold", 1}}},
        {"droid33", 33, {"e_z_boss_droidsilver"}, battle_music, {{"e_z_boss_droidgold", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        normal_battle s(std::string("escort_mission_") + c.code, c.code, c.lvl);
        s.e.rng.set_seed(20261226);
        s.frames(1);
        expect_mission_music(s.e, c.music);
        harden(s);
        s.frames(90);
        // For the first 90 frames nobody is thinned, and no boss may come in that time.
        for (platform::instance_id id : s.b().enemy_inplay_list) EXPECT_FALSE(counted_boss(s.unit(id))) << "teams whole";
        EXPECT_EQ(s.c().boss_list, c.bosses);

        // Thin the regular enemies below 70 % of the planned total, again and again.
        auto thin = [&] {
            // A copy is walked because `s.kill` changes the live list, whose size decides when to
            // stop.
            const auto list = s.b().enemy_inplay_list;
            for (platform::instance_id id : list) {
                if (static_cast<double>(s.b().enemy_inplay_list.size()) < s.c().enemy_total_num * 0.7 - 1) break;
                if (auto* u = s.e.find<battle::unit>(id); u && !counted_boss(*u)) s.kill(id);
            }
        };
        thin();
        std::vector<std::string> came;
        std::set<platform::instance_id> known;
        std::map<std::string, std::set<std::string>> attacks;  // kind: attack objects seen
        for (int k = 0; k < 3000; ++k) {
            s.frames(1);
            for (platform::instance* i : s.e.all_instances()) {
                if (i->type->family() != std::string(battle::unit::family_name)) continue;
                const battle::unit& u = i->as<battle::unit>();
                if (!counted_boss(u) || u.my_side != "enemy") continue;
                // `insert().second` is true only the first time an id is seen, so each boss is
                // noted once. Units with a creator are escorts and are left out of the order,
                // though their attacks are still recorded below.
                if (known.insert(u.id).second && u.my_creator == platform::none) came.push_back(u.cha_prefix);
                if (attacking(u)) attacks[u.cha_prefix].insert(u.type->name());
            }
            // Thinning is repeated every 30 frames, because regulars that arrive later would lift
            // the count over the limit again and the next boss would not come.
            if (k % 30 == 0) thin();
        }
        EXPECT_EQ(came, c.bosses) << "the boss list's bosses, in their order";
        for (const auto& [kind, n] : c.escorts) {
            SCOPED_TRACE(kind);
            int attacking_now = 0;
            for (battle::unit* u : units_of(s.e, kind)) attacking_now += attacking(*u) ? 1 : 0;
            // Attacking escorts are added since `idle_count` passes over them; the end of the run
            // may catch one in the middle of its attack.
            EXPECT_EQ(idle_count(s.e, kind) + attacking_now, n);
            for (battle::unit* u : units_of(s.e, kind)) EXPECT_FALSE(battle::is_died(s.e, *u));
        }
        std::set<std::string> kinds(c.bosses.begin(), c.bosses.end());
        for (const auto& [kind, n] : c.escorts)
            if (n > 0) kinds.insert(kind);
        // Only attack types the engine knows are demanded, so a kind with just "_atk" is not asked
        // for "_atk1". A kind that never attacked gets an empty set from `attacks[kind]` and fails
        // the count.
        for (const std::string& kind : kinds)
            for (const char* suffix : {"_atk", "_atk1", "_atk2"})
                if (s.e.types.find("cha_" + kind + suffix))
                    EXPECT_EQ(attacks[kind].count("cha_" + kind + suffix), 1u) << kind << suffix;
        for (const auto& line : s.e.log_lines()) {
            EXPECT_EQ(line.find("[pattern] unknown"), std::string::npos) << line;
            EXPECT_EQ(line.find("no shot kind"), std::string::npos) << line;
        }
        EXPECT_FALSE(s.e.failed());
        // The bosses are still alive, so the battle must not have been decided.
        EXPECT_EQ(s.b().game_result, "none");
    }
}

}  // namespace
