// A battle of each theme run by the normal-mission controller in the software renderer, with the
// theme's hurdle falling through it: two pictures each, a few seconds apart.
#include <gtest/gtest.h>

#include "battle/units/add_cha.hpp"
#include "core/effects_shots.hpp"
#include "enemies/kinds/themed_battle.hpp"

using namespace test;

namespace {

TEST(ThemeBattleScreenshots, EachThemesTeamsFlyAndFire) {
    struct row {
        const char* theme;
        double lvl;
        const char* hurdle;  // dropped at frame 150, or none
    };
    const row cases[] = {{"a", 26, "e_a_hurdle"}, {"b", 26, "e_b_hurdle"}, {"c", 40, nullptr}, {"d", 40, nullptr}};
    shot_folder folder;
    for (const row& r : cases) {
        SCOPED_TRACE(r.theme);
        save_folder dir(std::string("theme_shot_") + r.theme);
        std::unique_ptr<platform::engine> ep = themed_battle(dir, r.theme, r.lvl);
        ASSERT_NE(ep, nullptr);
        platform::engine& e = *ep;
        core::g(e).p_data_map.total_cleared_block = 5;
        for (int f = 0; f < 640; ++f) {
            crew_never_falls(e);
            if (f == 150 && r.hurdle) battle::add_cha(e, 160, -100, r.hurdle, "enemy", r.lvl, -4);
            run_frames(e, 1);
            if (f == 339 || f == 639) {
                const shot_pixels px =
                    folder.take(e, std::string("theme_") + r.theme + "_battle_" + (f == 339 ? "1" : "2"));
                ASSERT_GT(px.w, 0);
                EXPECT_GT(px.count(0, 100, 480, 600, [](platform::colour col) { return brightness(col) > 300; }), 100);
            }
        }
    }
}

}  // namespace
