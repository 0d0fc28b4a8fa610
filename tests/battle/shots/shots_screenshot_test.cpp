// Each family of shots in flight over a battle, drawn by the software renderer.
#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_fixture.hpp"
#include "battle/shots/shields.hpp"
#include "core/effects_shots.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// Fires eight groups of shots, one group per fresh battle, and checks that the rendered picture
// shows something bright between the crew and the enemies. Each table row holds a launching
// function and the number of frames to wait before the picture. The loop sets up the scene and six
// sturdy enemies, calls the row's function, advances the frames and counts bright pixels. The
// launching functions adjust a shot through the returned pointer before the next frame runs, so
// the changes are in place when it first moves.
struct family_shot {
    const char* name;
    int frames_after;  // frames of flight before the picture
    // The second argument lists the enemies in creation order, so index k is the one placed at x
    // 70 + 68 * k. Rows that aim at no enemy leave it unnamed.
    std::function<void(battle_scene&, std::vector<unit*>&)> fire;
};

// Start point and maker are separate arguments, so a shot can belong to a crew member and still
// begin at an enemy, as the bolts do.
shot* make(battle_scene& s, platform::instance& maker, double x, double y, const char* kind, double dir) {
    return battle::cha_create_shot(s.e, maker, x, y, kind, dir);
}

TEST(ShotsScreenshot, EachFamilyInFlight) {
    const family_shot cases[] = {
        {"shots_bullets", 6,
         [](battle_scene& s, std::vector<unit*>&) {
             // Entry k is fired by crew member k, so the loop bound of 7 has to match the length
             // of the list.
             const char* kinds[] = {"shot_bullet", "shot_bullet_split", "shot_bullet_fire", "shot_bullet_fire_orbit",
                                    "shot_bullet_bolt_zigzag", "shot_bullet_snow", "shot_bullet_laser"};
             for (int k = 0; k < 7; ++k) make(s, *s.crew(k), s.crew(k)->x, s.crew(k)->y - 64, kinds[k], 90);
             // Six pellets fan out from 80 to 100 degrees in steps of 4. Their speeds run from 0.4
             // to 0.9 of their own, which spreads them in depth too.
             for (int k = 0; k < 6; ++k)
                 if (shot* p = make(s, *s.crew(7), s.crew(7)->x, s.crew(7)->y - 64, "shot_bullet_shortgun", 80 + 4 * k))
                     p->set_speed(p->speed() * (0.4 + 0.1 * k));
             if (shot* l = make(s, *s.crew(8), s.crew(8)->x, s.crew(8)->y - 64, "shot_bullet_laser_pt", 90)) l->total_pt = 5;
             make(s, *s.crew(9), s.crew(9)->x, s.crew(9)->y - 100, "shot_sentry_gun", 90);
         }},
        {"shots_lasers", 2,
         [](battle_scene& s, std::vector<unit*>&) {
             const char* kinds[] = {"shot_laser_purple", "shot_bullet_laser_bounce", "shot_bullet_hadoken", "shot_zaza",
                                    "shot_zaza_black", "shot_laser_wave", "shot_azaline"};
             // The start heights cycle through 64, 84 and 104 px above the crew. Index 1, the
             // bouncing laser, leaves at 60 degrees and the others go straight up.
             for (int k = 0; k < 7; ++k)
                 make(s, *s.crew(k), s.crew(k)->x, s.crew(k)->y - 64 - 20 * (k % 3), kinds[k], k == 1 ? 60 : 90);
             make(s, *s.crew(8), s.crew(8)->x, 420, "shot_bullet_laser_fullscreen", 90);
         }},
        {"shots_missiles", 14,
         [](battle_scene& s, std::vector<unit*>& foes) {
             make(s, *s.crew(0), s.crew(0)->x, s.crew(0)->y - 64, "shot_missle", 80);
             make(s, *s.crew(2), s.crew(2)->x, s.crew(2)->y - 64, "shot_missle_follow", 100);
             make(s, *s.crew(4), s.crew(4)->x, s.crew(4)->y - 64, "shot_missle", 90);
             make(s, *s.crew(6), s.crew(6)->x, s.crew(6)->y - 64, "shot_bobathin", 90);
             // These come from the enemies, so they start 40 px below them and fly down at 270
             // degrees.
             for (int k = 0; k < 3; ++k) make(s, *foes[k], foes[k]->x, foes[k]->y + 40, "shot_c_bomb", 270);
             battle::cha_create_shot(s.e, *foes[3], 300, 330, "shot_explosion_top", 0)->image_xscale = 2;
         }},
        {"shots_areas", 3,
         [](battle_scene& s, std::vector<unit*>& foes) {
             const char* kinds[] = {"shot_slash_wave", "shot_splash_punch", "shot_ghost_hand", "shot_dash_slash"};
             // The crew are the makers, but the shots start 30 px below the enemies, since only 3
             // frames pass before the picture.
             for (int k = 0; k < 4; ++k) make(s, *s.crew(k), foes[k]->x, foes[k]->y + 30, kinds[k], 90);
             make(s, *foes[4], 240, 330, "shot_a_hurdle", 0);
             if (shot* f = make(s, *s.crew(5), 80, 420, "shot_flame", 0)) {
                 // The count is written before the setup event is run by hand, so that this run
                 // works with 4. Timer 1 is then put at 30, well past the 3 frames of this row.
                 f->fire_ball_num = 4;
                 f->type->user(s.e, *f, battle::user_setup);
                 f->set_timer(1, 30);
             }
             make(s, *s.crew(6), s.crew(6)->x, s.crew(6)->y - 64, "shot_bullet_fire_throw", 90);
             make(s, *s.crew(7), 360, 400, "shot_explosion_top", 0)->image_xscale = 2.5;
         }},
        {"shots_bombs", 9,
         [](battle_scene& s, std::vector<unit*>&) {
             const char* kinds[] = {"shot_bomb", "shot_bomb_red", "shot_bomb_nuke", "shot_bullet_ice_dropburst",
                                    "shot_metal_ball"};
             for (int k = 0; k < 5; ++k) make(s, *s.crew(k), s.crew(k)->x, s.crew(k)->y - 64, kinds[k], 80 + 5 * k);
             shot* late = make(s, *s.crew(5), 300, 330, "shot_bomb", 90);
             // With speed 0 the bomb starts at rest at (300, 330), inside the area whose pixels
             // are counted.
             late->set_speed(0);
             late->set_timer(3, 11);  // bursting as the picture is taken
         }},
        {"shots_mines", 8,
         [](battle_scene& s, std::vector<unit*>&) {
             // The three mines ease towards (80, 400), (200, 370) and (320, 340).
             for (int k = 0; k < 3; ++k)
                 if (shot* m = make(s, *s.crew(k), s.crew(k)->x, s.crew(k)->y - 64, "shot_landmine", 90))
                     battle::cha_set_move_lerp(*m, 80 + 120 * k, 400 - 30 * k, 0.2);
             for (int k = 3; k < 6; ++k) make(s, *s.crew(k), s.crew(k)->x, s.crew(k)->y - 110, "shot_bomb_robot", 90);
             // Created directly by the engine, so unlike the other shots here it is given no
             // maker.
             s.e.create("shot_mine_emp", 300, 280);
         }},
        {"shots_bolts", 1,
         [](battle_scene& s, std::vector<unit*>& foes) {
             make(s, *s.crew(1), foes[0]->x, foes[0]->y - 32, "shot_bolt_direct", 90);
             make(s, *s.crew(3), foes[2]->x, foes[2]->y - 32, "shot_bolt_top_down", 90);
             // The chain is told its first enemy by instance id, after creation and before the
             // single frame of this row.
             if (shot* c = make(s, *s.crew(5), foes[4]->x, foes[4]->y - 32, "shot_bolt_chain", 90)) c->my_target = foes[4]->id;
             make(s, *s.crew(8), s.crew(8)->x, s.crew(8)->y - 40, "shot_elec_charge", 90);
         }},
        {"shots_clouds", 16,
         [](battle_scene& s, std::vector<unit*>&) {
             make(s, *s.crew(2), 150, 420, "shot_cloud", 90);
             make(s, *s.crew(6), 340, 460, "shot_cloud", 90);
         }},
    };
    for (const family_shot& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the scene, so it is destroyed after it.
        shot_folder folder;
        battle_scene s(c.name);
        s.frames(40);
        std::vector<unit*> foes;
        const char* kinds[] = {"e_a_1s", "e_a_r1s", "e_a_2s", "e_b_1s", "e_a_1s", "e_a_missle"};
        for (int k = 0; k < 6; ++k) {
            // The enemies stand at y 170 and 230 in turn, above y 260 where the pixel count
            // begins.
            unit& u = s.enemy(kinds[k], 70 + k * 68, 170 + (k % 2) * 60);
            // The large HP keeps them from dying under the shots before the picture.
            battle_scene::stats(u, 100000, 1, 0, 1);
            foes.push_back(&u);
        }
        s.frames(1);
        c.fire(s, foes);
        s.frames(c.frames_after);
        const shot_pixels px = folder.take(s.e, c.name);
        // A failure here ends the whole test, so the later families are not drawn.
        ASSERT_GT(px.w, 0);
        // Something bright flies between the crew and the enemies.
        EXPECT_GT(px.count(0, 260, 480, 500, [](platform::colour col) { return brightness(col) > 300; }), 150);
    }
}

}  // namespace
