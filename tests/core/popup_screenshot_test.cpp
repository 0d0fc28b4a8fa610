// Screenshots of every popup kind in English and Chinese.
#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "core/popup.hpp"
#include "core/saving.hpp"
#include "effects_shots.hpp"

using namespace test;

namespace {

struct popup_shot {
    const char* name;
    const char* kind;
    double y, bg_dim, arrow, beacon;
    const char* en;
    const char* cn;
};

const popup_shot shots[] = {
    {"yes", "yes", 302, 1, 0, 0, "-Daily Reward-#Tax Income: 120g", "每日税收：120g"},
    {"no", "no", 427, 1, 0, 0, "Video not ready.#Pls try again later.", "暂无影片，#请稍后再试。"},
    {"yesno", "yesno", 327, 1, 0, 0, "Watch a video for#EXP+50% ?", "观看影片？#EXP+50%"},
    {"yesno_cautious", "yesno_cautious", 327, 1, 0, 0, "#Enemy Lv.38#Commence?", "#敌人等级：38#执行？"},
    {"sector", "yesno", 196, 0, 1, 1, "[ Unexplored ]##Enemy Lv.12#Commence?", "[ 未探索 ]##敌人等级：12#执行？"},
    {"msg_unlock", "msg_unlock", 327, 1, 0, 0, "New puzzle piece acquired.", "获得拼图方块！"},
    // A line wider than 245 pixels wraps, 20 pixels a line.
    {"wrapped", "no", 327, 1, 0, 0, "A very long notice that cannot stand on one line of the box",
     "这是一条很长的通知，无法放在消息框的一行之内。"},
};

TEST(PopupScreenshot, EveryKindInEnglishAndChinese) {
    shot_folder folder;
    for (const char* lang : {"en", "cn"}) {
        for (const popup_shot& s : shots) {
            SCOPED_TRACE(std::string(s.name) + " " + lang);
            game_scene g("popup_shot");
            core::g(g.e).r_language = lang;
            core::set_lang_font(g.e);
            add_backdrop(g.e);
            auto& owner = add_probe(g.e, "popup_owner");
            (void)owner;
            platform::instance& creator = g.e.create("popup_owner", 0, 0);
            g.frames(20);  // the curtain is gone
            const std::string text = lang == std::string("en") ? s.en : s.cn;
            if (s.kind == std::string("msg_unlock"))
                core::pop_notification_unlock(g.e, creator, 240, s.y, g.e.sprites.find_number(723), 0, 45, 1, 0.1,
                                              text);
            else
                core::pop_notificaton(g.e, creator, 240, s.y, s.kind, s.bg_dim, s.arrow, s.beacon, text);
            g.frames(7);
            const shot_pixels px = folder.take(g.e, std::string("popup_") + s.name + "_" + lang);
            ASSERT_GT(px.w, 0);
            // The backdrop (221 bright there) is darkened to 0.3 outside the box only where the popup dims.
            const platform::colour corner = px.at(5, 790);
            EXPECT_EQ(brightness(corner) < 110, s.bg_dim == 1 || s.kind == std::string("msg_unlock"));
            // White text inside the box, around its text line.
            const double text_y = s.y + (s.kind == std::string("msg_unlock") ? 105 : 50);
            EXPECT_GT(px.count(120, text_y - 30, 360, text_y + 30, whitish), 40);
            // The box itself stands out from the sky in its middle.
            EXPECT_GT(brightness(px.at(240, s.y + 4)), brightness(px.at(5, s.y + 4)));
            if (s.beacon == 1) EXPECT_GT(px.count(225, s.y + 168 + 10, 255, s.y + 168 + 36, [](platform::colour c) {
                return c.r > 180 && c.g > 150 && c.b < 120;
            }), 20);
        }
    }
}

}  // namespace
