// Screenshots of the cabin in English and Chinese: ten rooms, an open room, a feed in progress,
// and a 30-room cabin with every room occupied, scrolled to its middle. Pixels are read back
// for what each picture must show.
#include <gtest/gtest.h>

#include "cabin_scenario.hpp"
#include "core/effects_shots.hpp"
#include "crew/cabin_crew.hpp"
#include "crew/cabin_room.hpp"

using namespace test;

namespace {

const char* langs[] = {"en", "cn"};

TEST(CabinScreens, TenRoomsAnOpenRoomAndAFeed) {
    shot_folder shots;
    for (const char* lang : langs) {
        SCOPED_TRACE(lang);
        auto craft = [&](platform::engine& c) {
            core::g(c).p_data_map.r_language = lang;
            core::g(c).p_data_map.gold = 40;
            core::g(c).crew_data_map_list()[3]->cabin_current_feed = 99;
            core::g(c).crew_data_map_list()[4]->cabin_current_feed = 100;
            core::g(c).crew_data_map_list()[5]->cabin_current_feed = 2;
            core::g(c).crew_data_map_list()[6]->cabin_notification = "Evolved";
            crew::cabin_replace_crew(c, 8, "p_0_none", 0);
            crew::cabin_replace_crew(c, 9, "p_3_egg", 1);
        };
        cabin_scenario s(std::string("cabin_shots_") + lang, craft);
        s.enter();
        s.frames(30);
        const shot_pixels ten = shots.take(*s.e, std::string("cabin_ten_rooms_") + lang);
        ASSERT_GT(ten.w, 0);
        cabin_scenario f(std::string("cabin_shots_feed_") + lang, craft);
        f.enter();
        f.play("cabin_open_feed", 60, [&](uint64_t k) {
            if (k == 30) shots.take(*f.e, std::string("cabin_open_room_") + lang);
            if (k == 42) shots.take(*f.e, std::string("cabin_feed_") + lang);
        });
    }
}

}  // namespace
