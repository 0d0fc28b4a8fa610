// Healer and missile-crew attacks, started by a real touch on a charged unit in a formation.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "battle/units/status_effects.hpp"
#include "core/data_tables.hpp"
#include "battle/crew_attacks/attack_scene.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// A formation of crew at their slots' places, one of which is touched.
struct formation_scene : crew_scene {
    // These are borrowed pointers. Placing on a slot again only overwrites its entry, so a test
    // that refills slots must destroy the earlier units itself.
    std::map<int, unit*> at;  // by slot

    explicit formation_scene(const std::string& name) : crew_scene(name) {}
    unit& place(int slot, const std::string& kind, double atk = 10, double def = 20) {
        return *(at[slot] = &crew_scene::place(slot, kind, atk, def));
    }
    // k moves on only when a slot is filled, so the skipped slot uses up no kind: with ten kinds
    // and slot 10 left out, slot 9 gets kinds[9] and slot 11 gets kinds[0]. The list must not be
    // empty, since its size is the divisor.
    void fill(const std::vector<std::string>& kinds, int except) {
        for (int slot = 0, k = 0; slot < 21; ++slot)
            if (slot != except) place(slot, kinds[k++ % kinds.size()]);
    }
    void attack(unit& u) { touch(u); }
    // The slots whose units got a healing text, in the order the texts were made.
    std::vector<int> healed_slots() {
        std::vector<battle::ba_text_data*> t = sc.s.texts();
        std::sort(t.begin(), t.end(), [](auto* a, auto* b) { return a->id < b->id; });
        std::vector<int> v;
        // A text is tied to its unit by place alone, 32 px above it. The unit's present position
        // is compared exactly, so this has to run right after the touch, before a hop moves the
        // healer.
        for (auto* x : t)
            for (const auto& [slot, u] : at)
                if (x->my_type == "perks" && x->xstart == u->x && x->ystart == u->y - 32) v.push_back(slot);
        return v;
    }
};

const std::vector<std::string> first_forms = {"p_1_1", "p_2_1", "p_3_1", "p_4_1", "p_5_1",
                                              "p_6_1", "p_7_1", "p_8_1", "p_9_1", "p_10_1"};

TEST(BattleHealers, AHealerHealsItsNeighboursRightAboveLeftBelowAndHopsBack) {
    struct row {
        const char* kind;
        int slot;
        // Slots run in rows of seven, so slot 10 has 11 on its right, 10 - 7 = 3 above, 9 on its
        // left and 10 + 7 = 17 below. At an edge the absent sides drop out: slot 0 has just 1 and
        // 7.
        std::vector<int> healed;
    } cases[] = {{"p_9_0", 10, {11, 3, 9, 17}}, {"p_9_1", 8, {9, 1, 7, 15}}, {"p_9_6", 0, {1, 7}},
                 {"p_9_2", 20, {13, 19}},       {"p_9_9", 6, {5, 13}},       {"p_9_3", 14, {15, 7}}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind + std::string(" at ") + std::to_string(c.slot));
        formation_scene f(std::string("heal_") + c.kind);
        f.fill(first_forms, c.slot);
        unit& h = f.place(c.slot, c.kind);
        f.sc.s.frames(1);
        f.attack(h);
        EXPECT_EQ(h.cha_state, battle::cha_state_attacking);
        EXPECT_EQ(f.healed_slots(), c.healed);
        for (const auto& [slot, u] : f.at) {
            const bool healed = std::find(c.healed.begin(), c.healed.end(), slot) != c.healed.end();
            // The map holds the healer too, so this also checks that it does not heal itself.
            EXPECT_EQ(u->current_hp > 500, healed) << "slot " << slot;
        }
        EXPECT_EQ(f.sound_frames(62), std::vector<int>{0});
        f.sc.s.frames(1);
        EXPECT_LT(h.y, h.formation_y);  // the hop
        for (int k = 0; k < 30 && h.cha_state != battle::cha_state_idle; ++k) f.sc.s.frames(1);
        EXPECT_EQ(h.cha_state, battle::cha_state_idle);
        EXPECT_EQ(h.y, h.formation_y);
    }
    // With no neighbour there is neither text nor sound, yet the healer must still get back to
    // idle.
    formation_scene alone("heal_alone");
    unit& h = alone.place(10, "p_9_0");
    alone.sc.s.frames(1);
    alone.attack(h);
    EXPECT_TRUE(alone.healed_slots().empty());
    EXPECT_TRUE(alone.sound_frames(62).empty());
    alone.sc.s.frames(20);
    EXPECT_EQ(h.cha_state, battle::cha_state_idle);
}

// Every crew kind stands where the search looks for a neighbour, on every frame of its idle
// picture, facing either way.
TEST(BattleHealers, TheSearchFindsEveryCrewKindBesideTheHealer) {
    formation_scene f("heal_every_kind");
    unit& h = f.place(10, "p_9_0");
    for (const auto& [kind, row] : f.sc.s.e.state<core::data_tables>().base_stat_map.records) {
        // rfind from position 0 is a prefix test. Apart from eggs and p_0_none, each p_ kind in
        // the table is tried, so a new one is covered without a change here.
        if (kind.rfind("p_", 0) != 0 || kind.find("egg") != std::string::npos || kind == "p_0_none") continue;
        SCOPED_TRACE(kind);
        for (int slot : {11, 3, 9, 17}) f.place(slot, kind);
        for (const auto& [slot, u] : f.at) {
            if (u == &h) continue;
            const platform::sprite* spr = f.sc.s.e.sprites.get(u->sprite_index);
            ASSERT_NE(spr, nullptr);
            for (int fr = 0; fr < spr->frame_count(); ++fr)
                for (double side : {1.0, -1.0}) {
                    // One neighbour changes at a time while the others keep their last pose, and
                    // no frame is stepped. A pose that slips out of the search makes the count 3.
                    u->image_index = fr;
                    u->image_xscale = 2 * side;
                    EXPECT_EQ(battle::find_adjacent_ally(f.sc.s.e, h).size(), 4u) << "frame " << fr;
                }
        }
        // The map keeps the dead entries for a moment; the next kind overwrites all four before
        // they are read.
        for (int slot : {11, 3, 9, 17}) f.sc.s.e.destroy(*f.at[slot]);
        f.sc.s.frames(1);
    }
}

TEST(BattleHealers, HealAmountsAndBonusesFor120Frames) {
    enum field { none, spd, def, atk };
    struct row {
        const char* kind;
        double atk;
        // An attack of 12.4 heals a whole 12 for p_9_0, while p_9_5 keeps the fraction and shows
        // two decimals.
        double heal;
        const char* text;
        field bonus;
        // A speed bonus is a share of the neighbour's own speed: 4 and 12 are 40% of 10 and 30.
        // The attack bonus follows the healer: 3.72 is 30% of its 12.4, though both neighbours
        // have 10.
        double right, left;  // the bonus of the neighbour of speed 10 and of the one of speed 30
    } cases[] = {
        {"p_9_0", 12.4, 12, "12", none, 0, 0},        {"p_9_1", 12.4, 12, "12", none, 0, 0},
        {"p_9_2", 10, 15, "15", none, 0, 0},          {"p_9_6", 10, 18, "18", none, 0, 0},
        {"p_9_3", 10, 10, "10", spd, 4, 12},          {"p_9_7", 10, 10, "10", spd, 7, 21},
        {"p_9_4", 10, 10, "10", def, 6, 6},           {"p_9_8", 10, 10, "10", def, 12, 12},
        {"p_9_5", 12.4, 12.4, "12.40", atk, 3.72, 3.72}, {"p_9_9", 10, 10, "10", atk, 6, 6},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        formation_scene f(std::string("bonus_") + c.kind);
        unit& h = f.place(10, c.kind, c.atk, 20);
        unit& right = f.place(11, "p_1_0");
        unit& left = f.place(9, "p_4_0");
        right.stat_spd = 10;
        left.stat_spd = 30;
        left.current_hp = left.max_hp;  // full: the text and the glow, no gain
        const double right_spd = right.stat_spd, left_def = left.stat_def;
        f.sc.s.frames(1);
        f.attack(h);
        EXPECT_DOUBLE_EQ(right.current_hp, 500 + c.heal);
        EXPECT_EQ(left.current_hp, left.max_hp);
        EXPECT_GE(right.show_hp, 29);  // 30, less the frame it has stepped since
        std::vector<std::string> texts;
        for (auto* t : f.sc.s.texts()) texts.push_back(t->my_text);
        EXPECT_EQ(texts, (std::vector<std::string>{c.text, c.text}));
        EXPECT_EQ(f.sc.s.count("efx_stat_glow") >= 2, true);
        // For a kind without a bonus the three fields are added up, so a stray bonus in one of
        // them shows.
        const auto bonus = [&](unit& u) {
            switch (c.bonus) {
            case spd: return u.bonus_stat_spd;
            case def: return u.bonus_stat_def;
            case atk: return u.bonus_stat_atk;
            default: return u.bonus_stat_spd + u.bonus_stat_def + u.bonus_stat_atk;
            }
        };
        f.sc.s.frames(2);
        EXPECT_NEAR(bonus(right), c.right, 1e-9);
        EXPECT_NEAR(bonus(left), c.left, 1e-9);
        EXPECT_EQ(right.stat_spd, right_spd);
        EXPECT_EQ(left.stat_def, left_def);
        // The end is bracketed: after 2 + 116 = 118 frames the bonus still stands, and four frames
        // later, at 122, it must be gone.
        f.sc.s.frames(116);
        EXPECT_NEAR(bonus(right), c.right, 1e-9);
        f.sc.s.frames(4);
        EXPECT_EQ(bonus(right), 0);
        EXPECT_EQ(bonus(left), 0);
    }
}

TEST(BattleMissileCrew, VolleysFromTheUnit) {
    struct fired {
        const char* kind;
        double dx, dy, dir;
    };
    struct row {
        const char* kind;
        int sound;
        std::vector<fired> shots;
        // Zero means the shot's count and speed are not checked.
        double burst = 0;
    } cases[] = {
        {"p_10_0", 52, {{"shot_missle", 0, -64, 90}}},
        {"p_10_1", 52, {{"shot_missle", 0, -64, 90}}},
        {"p_10_2", 52, {{"shot_missle", 0, -64, 70}, {"shot_missle", 0, -64, 110}}},
        {"p_10_3", 40, {{"shot_metal_ball", 0, -64, 90}}, 2},
        {"p_10_4", 52, {{"shot_missle_follow", 0, -64, 90}}},
        {"p_10_5", 52, {{"shot_missle", 0, -64, 60}, {"shot_missle", 0, -64, 90}, {"shot_missle", 0, -64, 120}}},
        {"p_10_6", 40, {{"shot_metal_ball", 0, -64, 90}}, 3},
        {"p_10_7", 52, {{"shot_missle_follow", 10, -64, 70}, {"shot_missle_follow", -10, -64, 110}}},
        {"p_10_9", 52,
         {{"shot_missle_follow", 10, -90, 60}, {"shot_missle_follow", 0, -90, 90}, {"shot_missle_follow", -10, -90, 120}}},
        {"p_10_10", 40, {{"shot_metal_ball", 0, -64, 90}}, 4},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        formation_scene f(std::string("missiles_") + c.kind);
        unit& u = f.place(10, c.kind);
        f.sc.s.frames(1);
        f.attack(u);
        // Multisets compare the volley without regard to the order of creation, while still
        // counting two equal shots as two.
        std::multiset<std::tuple<std::string, double, double, double>> got, want;
        for (const fired& w : c.shots) want.insert({w.kind, w.dx, w.dy, w.dir});
        for (const char* k : {"shot_missle", "shot_missle_follow", "shot_metal_ball"})
            for (shot* s : f.sc.shots(k)) {
                // A shot that has already moved sideways gets the direction -1, which no row
                // expects, so it fails the comparison.
                got.insert({k, s->xstart - u.x, s->ystart - u.formation_y, s->xstart == s->x ? s->direction() : -1});
                if (c.burst > 0) {
                    EXPECT_EQ(s->total_shot, c.burst);
                    EXPECT_GE(s->speed(), 15 * 0.8 - 1e-9);
                    EXPECT_LE(s->speed(), 15 + 1e-9);
                }
            }
        EXPECT_EQ(got, want);
        EXPECT_EQ(f.sound_frames(c.sound), std::vector<int>{0});
        f.sc.s.frames(1);
        EXPECT_GT(u.y, u.formation_y);  // the recoil
        for (int k = 0; k < 30 && u.cha_state != battle::cha_state_idle; ++k) f.sc.s.frames(1);
        EXPECT_EQ(u.cha_state, battle::cha_state_idle);
    }
}

TEST(BattleMissileCrew, FiveMissilesThreeFramesApartThenBackAtFrame17) {
    formation_scene f("missiles_p_10_8");
    unit& u = f.place(10, "p_10_8");
    f.sc.s.frames(1);
    f.attack(u);
    f.sc.s.frames(1);
    EXPECT_GT(u.y, u.formation_y);  // it recoils as it starts
    std::vector<int> at;
    std::vector<std::pair<double, double>> from;  // x offset and direction
    std::set<platform::instance_id> seen;
    int armed = -1;
    // Frame 1 was stepped before the loop, for the recoil check, so the first pass only looks.
    // Shots live on for several frames, and the set of ids makes each count once.
    for (int frame = 1; frame <= 17; ++frame) {
        if (frame > 1) f.sc.s.frames(1);
        for (shot* s : f.sc.shots("shot_missle"))
            if (seen.insert(s->id).second) {
                at.push_back(frame);
                from.push_back({s->xstart - u.formation_x, s->direction()});
            }
        // The first frame that ends with the timer at 1 is kept; the timer then runs out in the
        // next one.
        if (armed < 0 && u.timer(battle::timer_return) == 1) armed = frame;
    }
    EXPECT_EQ(at, (std::vector<int>{1, 4, 7, 10, 13}));
    // The fan crosses over from left to right: each missile starts 10 px further right and points
    // 20 degrees further right than the one before.
    EXPECT_EQ(from, (std::vector<std::pair<double, double>>{{-20, 130}, {-10, 110}, {0, 90}, {10, 70}, {20, 50}}));
    EXPECT_EQ(f.sound_frames(52), (std::vector<int>{1, 4, 7, 10, 13}));
    EXPECT_EQ(armed, 16);  // the return runs at frame 17
    EXPECT_EQ(u.total_shot, 0);
}

}  // namespace
