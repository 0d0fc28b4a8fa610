// The first mission's battle in progress and its result screen in English and Chinese, drawn by
// the software renderer.
#include <gtest/gtest.h>

#include "battle/controllers/normal_battle.hpp"
#include "battle/result/ba_result_screen.hpp"
#include "core/effects_shots.hpp"

using namespace test;

namespace {

TEST(ResultScreenshot, ABattleInProgressThenTheResultInEachLanguage) {
    shot_folder folder;
    for (const char* lang : {"en", "cn"}) {
        SCOPED_TRACE(lang);
        normal_battle s(std::string("result_shot_") + lang, "01pla1", 1, [&](core::globals& gl) {
            gl.r_language = lang;
            gl.p_data_map.r_language = lang;
            gl.p_data_map.total_cleared_block = 2;
        });
        s.frames(130);
        if (std::string(lang) == "en") {
            const shot_pixels px = folder.take(s.e, "normal_battle_in_progress");
            ASSERT_GT(px.w, 0);
            int on_field = 0;
            for (auto id : s.b().enemy_inplay_list)
                if (auto* u = s.e.find<battle::unit>(id); u && u->x > 0 && u->x < 480 && u->y > 53) ++on_field;
            EXPECT_GT(on_field, 0) << "a team is flying its pattern";
        }
        s.kill_all_enemies();
        s.frames(2 + 45 + 70);
        ASSERT_TRUE(s.e.any("ba_result_screen"));
        const shot_pixels px = folder.take(s.e, std::string("result_screen_") + lang);
        ASSERT_GT(px.w, 0);
        // The veil darkens the scene outside the panel; the panel itself is lighter.
        EXPECT_LT(brightness(px.at(10, 100)), 90);
        EXPECT_GT(px.count(60, 230, 420, 620, [](platform::colour c) { return brightness(c) > 200; }), 1000);
    }
}

}  // namespace
