#pragma once
// Watches bosses fight in a booted battle: one attack from the frame the boss changes into its
// attack object to its return, with every projectile it made and where the boss stood.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "core/globals.hpp"

namespace test {

// A mission's music: one of the four battle pieces (21 to 24) when `music` is `battle_music`,
// else that piece.
inline constexpr int battle_music = 0;
inline void expect_mission_music(platform::engine& e, int music) {
    const double now = core::g(e).current_bgm;
    if (music == battle_music)
        EXPECT_TRUE(now >= 21 && now <= 24) << now;
    else
        EXPECT_EQ(now, music);
}

// Crew in play that cannot fall.
template <class Scene>
void harden(Scene& s) {
    for (platform::instance_id id : s.b().cha_inplay_list)
        if (auto* c = s.e.template find<battle::unit>(id)) {
            c->max_hp = c->current_hp = c->stat_hp = 1e9;
            c->stat_def = 1e6;
        }
}

inline bool attacking(const battle::unit& u) {
    const std::string n = u.type->name();
    return n.size() > 4 && (n.ends_with("_atk") || n.ends_with("_atk1") || n.ends_with("_atk2"));
}

// A projectile made during an attack: its kind, place and direction, the frame of the attack it
// came on (0 the frame the boss changed) and where the boss stood then.
struct shot_seen {
    std::string kind;
    double x, y, direction;
    int frame;
    double boss_x, boss_y;
};
struct attack_seen {
    std::string object;  // the attack object
    std::vector<shot_seen> shots;
    int length = -1;  // frames until the boss was idle again, -1 when it never came back
    std::vector<double> speeds;
    double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
};

// Every shot object alive, by id.
inline std::set<platform::instance_id> shot_ids(platform::engine& e) {
    const auto v = e.snapshot(e.types.find("shot_parent"));
    return {v.begin(), v.end()};
}

// Keeps the pool full and waits for the boss's next attack (at most `wait` frames), then follows
// it to its return (at most `limit` frames).
inline attack_seen next_attack(battle_scene& s, battle::unit& u, int wait = 1500, int limit = 600) {
    attack_seen a;
    u.stat_atk_odd = 100;
    std::set<platform::instance_id> seen;
    for (int k = 0; k < wait && !attacking(u); ++k) {
        s.b().m_shot_rdy = 5;
        seen = shot_ids(s.e);
        s.frames(1);
    }
    if (!attacking(u)) return a;
    a.object = u.type->name();
    a.start_x = u.x;
    a.start_y = u.y;
    for (int k = 0; k <= limit; ++k) {
        for (platform::instance_id id : shot_ids(s.e))
            if (seen.insert(id).second) {
                auto* sh = s.e.find<battle::shot>(id);
                if (sh->my_creator == u.id || sh->my_side == "enemy")
                    a.shots.push_back({sh->type->name(), sh->x, sh->y, sh->direction(), k, u.x, u.y});
            }
        if (!attacking(u)) {
            a.length = k;
            a.end_x = u.x;
            a.end_y = u.y;
            break;
        }
        a.speeds.push_back(u.speed());
        s.b().m_shot_rdy = 5;
        s.frames(1);
    }
    return a;
}

}  // namespace test
