// A test scene drawn by the software renderer with the game's own pictures and fonts: sprites
// turned, mirrored and tinted, white flashes, wrapped popup texts in the three languages, a pie,
// and a sample of the picture styles. Written to $STARCREW_SHOWCASE or /tmp/starcrew_showcase.png
// to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "assets/pictures.hpp"
#include "platform/fonts.hpp"
#include "platform/headless_canvas.hpp"
#include "platform/sdl/screenshot.hpp"
#include "support/probe.hpp"

using namespace test;

namespace {

TEST(Showcase, TestSceneScreenshot) {
    engine e;
    e.data_dir = STARCREW_DATA_DIR;
    assets::load_pictures(e.sprites, e.data_dir, {});
    auto& t = add_probe(e, "showcase");
    t.on_draw = [](engine& e, instance&, platform::canvas& c) {
        auto spr = [&](const char* n) { return e.sprites.find(n); };
        c.fill_rect(0, 53, 480, 800, platform::colour{18, 20, 40});
        // Crew turned, mirrored and tinted.
        const int crew = spr("spr_cha_p_1_1_idle");
        c.draw_sprite(crew, 0, 40, 130, 2, 2, 0);
        c.draw_sprite(crew, 0, 110, 130, -2, 2, 0);
        c.draw_sprite(crew, 0, 180, 110, 2, 2, 90);
        c.draw_sprite(crew, 0, 250, 130, 2, 2, 0, platform::colour{255, 120, 120});
        c.draw_sprite(crew, 0, 320, 130, 2, 2, 0, platform::colour::white(), 0.5);
        // White flash at 0, 0.5 and 1.
        const int ship = spr("spr_cha_e_a_1s_idle");
        for (int k = 0; k < 3; ++k) c.white_flash(ship, 0, 60 + 80 * k, 190, 2, 2, 0, k * 0.5, 1);
        // Popup-style texts wrapped at 245 with lines 20 apart.
        platform::text_style st;
        st.font = platform::fonts(e).find("font_latin");
        st.wrap_width = 245;
        st.line_sep = 20;
        st.h = platform::halign::center;
        const int box = spr("spr_popup_msg_confirmation");
        const char* texts[] = {"Enemy level 12.#Do you want to start this mission now?",
                               "敌人等级12。你确定要现在开始这个任务吗？金币不足，请稍后再试。",
                               "敵人等級12。你確定要現在開始這個任務嗎？金幣不足，請稍後再試。"};
        for (int k = 0; k < 3; ++k) {
            const double y = 250 + 150 * k;
            c.draw_sprite(box, 0, 140, y, 2, 2, 0);
            c.draw_text(140, y + 50, texts[k], st);
        }
        // A charge pie as a triangle fan.
        std::vector<platform::point> pie{{400, 300}};
        for (int a = 90; a <= 90 + 250; a += 10)
            pie.push_back({400 + 30 * std::cos(a * M_PI / 180), 300 - 30 * std::sin(a * M_PI / 180)});
        c.triangle_fan(pie, platform::colour{255, 220, 80}, 0.8);
        // A sample of styles.
        const char* sample[] = {"spr_cha_p_5_0_idle", "spr_cha_p_10_7_idle", "spr_cha_p_s_tom_idle",
                                "spr_cha_p_1_egg_idle", "spr_cha_p_g_1_idle", "spr_cha_e_z_boss_ra_idle",
                                "spr_star_1", "spr_fx_muzzle", "spr_puzzle_block"};
        for (int k = 0; k < 9; ++k) c.draw_sprite(spr(sample[k]), 0, 320 + (k % 3) * 55, 420 + (k / 3) * 70, 1.5, 1.5, 0);
        platform::text_style title;
        title.font = platform::fonts(e).find("font_classic_t");
        c.draw_text(20, 720, "GAME PAUSED 33.30%", title);
        title.font = platform::fonts(e).find("font_classic_13");
        c.draw_text(300, 720, "HP+3% 33.30%", title);
        // The small sprite font again, doubled, on a panel-like ground.
        c.fill_rect(300, 580, 470, 640, platform::colour{90, 110, 160});
        title.xscale = title.yscale = 2;
        c.draw_text(306, 590, "33.30%", title);
    };
    start_empty(e);
    e.create("showcase", 0, 0);
    e.set_canvas(platform::make_headless_canvas(e));
    const char* env = std::getenv("STARCREW_SHOWCASE");
    const std::string path = env ? env : (std::filesystem::temp_directory_path() / "starcrew_showcase.png").string();
    ASSERT_TRUE(platform::sdl::screenshot(e, path));
    EXPECT_TRUE(std::filesystem::exists(path));
    for (const auto& l : e.log_lines()) ADD_FAILURE() << "logged: " << l;  // every picture exists
}

}  // namespace
