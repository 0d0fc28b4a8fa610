// One day in the cabin, case by case, on the shipped evolution tables: ageing, hunger, sickness,
// injury, recovery, evolution, old age, death, graves and ghosts; the life penalty, the kind
// changes and heal-all; what the day saves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "cabin_fixture.hpp"
#include "core/data_tables.hpp"
#include "core/saving.hpp"
#include "crew/day_cycle.hpp"
#include "platform/protected_file.hpp"

using namespace test;

namespace {

using DayCycle = cabin_game;

// put() starts a member with three stats at 70 unless a case changes them, so stats70 is a day
// without hunger and stats65 is a day that took 5 from each stat.
const std::vector<double> stats70{70, 70, 70};
const std::vector<double> stats65{65, 65, 65};

// The four names are compared whole because the grave "p_g_egg" has the same "p_g_" start and
// would pass a prefix test as a ghost.
bool is_ghost(const std::string& k) { return k == "p_g_1" || k == "p_g_2" || k == "p_g_3" || k == "p_g_4"; }

// Each case puts one member in room 0 of an otherwise empty cabin, changes it through before, runs
// one day and checks the same record object through after. The other rooms are empty and save
// nothing, so the save count belongs to this one member.
TEST_F(DayCycle, OneDayOfEachKindForOneMember) {
    using rec_fn = std::function<void(cabin_game&, core::crew_record&)>;
    struct day_case {
        const char* name;
        const char* kind;
        // Both are values before the day. The day adds 1 to the age before it compares, so a row
        // with age 11 is judged at 12 and a row with age 78 at 79.
        double age, life;
        rec_fn before;
        rec_fn after;
        // One save for the end of the day plus one for each change of kind. A member that turns
        // old and dies on one day therefore gives 3.
        long saves;       // GAME SAVED lines of the day
        // The mark is set to 0 before the day. A stat falling below 30, a sickness, an injury or a
        // new kind lights it, but a room that empties leaves it at 0 even though that change
        // saves.
        double note;      // the cabin's news mark afterwards
    };
    const rec_fn nothing = [](cabin_game&, core::crew_record&) {};
    const day_case cases[] = {
        {"ageing only", "p_1_1", 8, 104, nothing,
         [](auto&, auto& r) {
             EXPECT_EQ(r.cha_prefix, "p_1_1");
             EXPECT_EQ(r.stat_age, 9);
             EXPECT_EQ(r.stat_life, 104);
             EXPECT_EQ(r.cabin_stat_list, stats65);
             EXPECT_EQ(r.cabin_current_feed, -4);
             EXPECT_EQ(r.formation_pos, 3);
             EXPECT_EQ(r.life_penalty_fac, 0);
             EXPECT_EQ(r.stat_hp_cabin_offset, 10);
         },
         1, 0},
        {"a meal protects only its own turn", "p_1_1", 8, 104, [](auto&, auto& r) { r.cabin_current_feed = 4; },
         [](auto&, auto& r) {
             // The meal index is cleared back to -4 and the stats still drop from 70 to 65, so
             // having eaten does not spare a member the day's hunger.
             EXPECT_EQ(r.cabin_current_feed, -4);
             EXPECT_EQ(r.cabin_stat_list, stats65);
         },
         1, 0},
        {"a stat falling below 30 lights the news mark", "p_1_1", 8, 104,
         [](auto&, auto& r) { r.cabin_stat_list = {70, 30, 70}; },
         [](auto&, auto& r) {
             // 30 - 5 = 25 is under the warning level of 30 but above 0, so the mark lights while
             // the member stays well and keeps its feed at -4.
             EXPECT_EQ(r.cabin_stat_list, (std::vector<double>{65, 25, 65}));
             EXPECT_EQ(r.cabin_current_feed, -4);
         },
         1, 1},
        {"hunger into sickness: no evolution that day", "p_1_1", 11, 104,
         [](auto&, auto& r) {
             r.cabin_stat_list = {5, 70, 70};
             r.cabin_feed_list[1] = 4;  // enough for "p_1_2" at 12 days
         },
         [](auto&, auto& r) {
             // Age 12 and four meals would meet the evolution, so the unchanged kind shows that
             // falling sick ends the member's day before evolution is looked at.
             EXPECT_EQ(r.cha_prefix, "p_1_1");
             EXPECT_EQ(r.cabin_stat_list, (std::vector<double>{0, 65, 65}));
             EXPECT_EQ(r.cabin_current_feed, 99);
             EXPECT_EQ(r.formation_pos, -4);
             EXPECT_EQ(r.sick_record, 1);
             EXPECT_EQ(r.stat_life, 103);  // 4 ^ 0
             // The factor goes up after it has been used: this sickness cost 4 ^ 0 = 1 day of
             // life, and the next would cost 4 ^ 1 = 4.
             EXPECT_EQ(r.life_penalty_fac, 1);
             EXPECT_EQ(r.stat_hp_cabin_offset, 7);
             EXPECT_EQ(r.stat_atk_cabin_offset, 7);
             EXPECT_EQ(r.stat_def_cabin_offset, 7);
             EXPECT_EQ(r.cabin_notification, "");
         },
         1, 1},
        {"two stats at 0 count two sicknesses and one penalty", "p_1_1", 8, 104,
         [](auto&, auto& r) {
             r.cabin_stat_list = {5, 3, 70};
             r.life_penalty_fac = 2;
         },
         [](auto&, auto& r) {
             // 3 - 5 = -2 is kept as it is. Stats are not held at 0 here, so a member can carry a
             // value below 0 until it recovers.
             EXPECT_EQ(r.cabin_stat_list, (std::vector<double>{0, -2, 65}));
             EXPECT_EQ(r.sick_record, 2);
             // Factor 2 costs 4 ^ 2 = 16 once for the day. A second penalty for the second stat
             // would have taken 4 ^ 3 = 64 more.
             EXPECT_EQ(r.stat_life, 104 - 16);
             EXPECT_EQ(r.life_penalty_fac, 3);
         },
         1, 1},
        {"sick and injured on one day: injured, one penalty", "p_1_1", 8, 104,
         [](auto&, auto& r) {
             r.cabin_stat_list = {70, 70, 5};
             r.injured = 1;
         },
         [](auto&, auto& r) {
             // Injury's 100 wins over sickness's 99, yet both records count up. The life drops
             // from 104 to 103 because the two causes share one penalty.
             EXPECT_EQ(r.cabin_current_feed, 100);
             EXPECT_EQ(r.injured, -4);
             EXPECT_EQ(r.injured_record, 1);
             EXPECT_EQ(r.sick_record, 1);
             EXPECT_EQ(r.stat_life, 103);
             EXPECT_EQ(r.life_penalty_fac, 1);
         },
         1, 1},
        {"an injury from the last battle", "p_1_1", 8, 104,
         [](auto&, auto& r) {
             r.injured = 1;
             r.stat_atk_cabin_offset = 1;
         },
         [](auto&, auto& r) {
             EXPECT_EQ(r.cabin_current_feed, 100);
             EXPECT_EQ(r.formation_pos, -4);
             // The day uses up the injury flag, so one battle wound lays the member up once and is
             // not counted again.
             EXPECT_EQ(r.injured, -4);
             EXPECT_EQ(r.injured_record, 1);
             EXPECT_EQ(r.sick_record, 0);
             EXPECT_EQ(r.cabin_stat_list, stats65);
             EXPECT_EQ(r.stat_life, 103);
             EXPECT_EQ(r.stat_atk_cabin_offset, 0);  // never below 0
         },
         1, 1},
        {"recovery from sickness: low stats rise to 30, no hunger", "p_1_1", 8, 104,
         [](auto&, auto& r) {
             r.cabin_current_feed = 99;
             r.formation_pos = -4;
             r.life_penalty_fac = 1;
             // One stat below 30, one exactly at it and one above. Only the first is raised; had
             // hunger also run, the 60 would have come out as 55.
             r.cabin_stat_list = {-5, 30, 60};
         },
         [](auto&, auto& r) {
             EXPECT_EQ(r.cabin_current_feed, -4);
             EXPECT_EQ(r.cabin_stat_list, (std::vector<double>{30, 30, 60}));
             EXPECT_EQ(r.stat_life, 104);
             // Recovery gives back neither the lost life nor the factor, so the next sickness or
             // injury costs 4 ^ 1 = 4 days.
             EXPECT_EQ(r.life_penalty_fac, 1);
             EXPECT_EQ(r.stat_age, 9);
         },
         1, 0},
        {"recovery from injury, and an evolution the same day", "p_1_1", 11, 104,
         [](auto&, auto& r) {
             r.cabin_current_feed = 100;
             r.injured = 1;  // still set: the recovery day takes no injury
             r.cabin_feed_list[1] = 4;
         },
         [](auto&, auto& r) {
             EXPECT_EQ(r.cabin_current_feed, -4);
             EXPECT_EQ(r.injured, 1);
             // Recovery replaces hunger, so the stats stay at 70, and unlike falling sick it does
             // not stop the evolution check on the same day.
             EXPECT_EQ(r.cabin_stat_list, stats70);
             EXPECT_EQ(r.cha_prefix, "p_1_2");
         },
         2, 1},
        {"evolution takes the first target in list order", "p_1_1", 11, 104,
         [](auto&, auto& r) { r.cabin_feed_list = {4, 4, 0, 0, 0, 0, 0, 0, 0, 0}; },
         [](cabin_game& t, auto& r) {
             // Four meals in slot 1 meet "p_1_2" and four in slot 0 meet "p_1_3", so both targets
             // are open and the order of the evolution list decides.
             EXPECT_EQ(r.cha_prefix, "p_1_2");
             // The kind was not in the unlocked map, which holds three kinds at the start of a
             // case. A kind already there gives "Evolved" instead.
             EXPECT_EQ(r.cabin_notification, "NEW Type!");
             EXPECT_EQ(t.gl().crew_unlocked_map()["p_1_2"], 1);
             // Every other key stays.
             EXPECT_EQ(r.formation_pos, 3);
             EXPECT_EQ(r.stat_lvl, 5);
             EXPECT_EQ(r.stat_age, 12);
             EXPECT_EQ(r.stat_life, 104);
             EXPECT_EQ(r.cabin_stat_list, stats65);
             EXPECT_EQ(r.cabin_feed_list, (std::vector<double>{4, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
             EXPECT_EQ(r.stat_hp_cabin_offset, 10);
         },
         2, 1},
        {"evolution takes a later target when only it is met", "p_1_1", 11, 104,
         [](cabin_game& t, auto& r) {
             r.cabin_feed_list[0] = 4;
             // With the target unlocked beforehand the notice becomes "Evolved", though the news
             // mark still lights.
             t.gl().crew_unlocked_map()["p_1_3"] = 1;
         },
         [](auto&, auto& r) {
             EXPECT_EQ(r.cha_prefix, "p_1_3");
             EXPECT_EQ(r.cabin_notification, "Evolved");
         },
         2, 1},
        {"evolution waits for its age", "p_1_1", 10, 104, [](auto&, auto& r) { r.cabin_feed_list = {9, 9, 9, 0, 0, 0, 0, 0, 0, 0}; },
         [](auto&, auto& r) { EXPECT_EQ(r.cha_prefix, "p_1_1"); }, 1, 0},
        {"evolution waits for its meals", "p_1_1", 40, 104, [](auto&, auto& r) { r.cabin_feed_list = {3, 3, 9, 0, 0, 0, 0, 0, 0, 0}; },
         [](auto&, auto& r) { EXPECT_EQ(r.cha_prefix, "p_1_1"); }, 1, 0},
        {"an egg hatches on its second day", "p_1_egg", 1, 100, [](auto&, auto& r) { r.cabin_stat_list = {50, 50, 50}; },
         [](auto&, auto& r) {
             // Age 1 becomes 2, which is enough for the egg with no meals eaten. It grows hungry
             // like a grown member, so its stats go from 50 to 45.
             EXPECT_EQ(r.cha_prefix, "p_1_1");
             EXPECT_EQ(r.cabin_stat_list, (std::vector<double>{45, 45, 45}));
             EXPECT_EQ(r.cabin_notification, "Evolved");
         },
         2, 1},
        {"a hero never grows old and never dies", "p_s_tom", 150, 104, nothing,
         [](auto&, auto& r) {
             EXPECT_EQ(r.cha_prefix, "p_s_tom");
             EXPECT_EQ(r.stat_age, 151);
             EXPECT_EQ(r.cabin_notification, "");
             EXPECT_EQ(r.cabin_stat_list, stats65);  // but it does get hungry
         },
         1, 0},
        {"old age comes 5 days before the end of life", "p_1_3", 98, 104, nothing,
         [](cabin_game& t, auto& r) {
             // 98 + 1 = 99 is exactly 104 - 5, so the limit is included. The next case stops at 98
             // and keeps its form.
             EXPECT_EQ(r.cha_prefix, "p_1_0");
             EXPECT_EQ(r.cabin_notification, "NEW Type!");
             EXPECT_EQ(r.formation_pos, 3);
             EXPECT_EQ(t.gl().crew_unlocked_map()["p_1_0"], 1);
         },
         2, 1},
        {"not yet old 6 days before", "p_1_3", 97, 104, nothing, [](auto&, auto& r) { EXPECT_EQ(r.cha_prefix, "p_1_3"); }, 1, 0},
        {"type 10 takes its own old-age form", "p_10_3", 98, 104, nothing,
         [](auto&, auto& r) { EXPECT_EQ(r.cha_prefix, "p_10_0"); }, 2, 1},
        {"an old-age form stays as it is", "p_1_0", 100, 104, [](auto&, auto& r) { r.cabin_notification = "Evolved"; },
         [](auto&, auto& r) {
             EXPECT_EQ(r.cha_prefix, "p_1_0");
             // Yesterday's notice is cleared even when nothing changes. The age of 101 is past the
             // limit of 99, but an old form is not changed into itself, so there is no extra save.
             EXPECT_EQ(r.cabin_notification, "");
         },
         1, 0},
        {"a life of 80 or less never takes the old-age form", "p_1_3", 77, 78, nothing,
         [](auto&, auto& r) { EXPECT_EQ(r.cha_prefix, "p_1_3"); }, 1, 0},
        {"nor does a life of exactly 80", "p_1_3", 75, 80, nothing,
         [](auto&, auto& r) { EXPECT_EQ(r.cha_prefix, "p_1_3"); }, 1, 0},
        {"a life just above 80 does", "p_1_3", 75, 80.25, nothing,
         [](auto&, auto& r) { EXPECT_EQ(r.cha_prefix, "p_1_0"); }, 2, 1},
        {"death when the age passes the life: a grave", "p_1_3", 78, 78,
         [](auto&, auto& r) { r.cabin_stat_list = {20, 90, 35}; },
         [](cabin_game& t, auto& r) {
             // Death needs an age above the life: 79 against 78. A life of 78 is too short for the
             // old-age form, so the member goes straight to the grave.
             EXPECT_EQ(r.cha_prefix, "p_g_egg");
             EXPECT_EQ(r.cabin_notification, "R.I.P");
             EXPECT_EQ(r.formation_pos, -4);
             EXPECT_EQ(r.cabin_stat_list, (std::vector<double>{50, 50, 50}));
             // The grave keeps the dead member's age, and that age sets its odds of hatching into
             // a ghost the next day.
             EXPECT_EQ(r.stat_age, 79);
             EXPECT_EQ(r.stat_life, 78);
             EXPECT_EQ(r.stat_lvl, 5);
             EXPECT_EQ(t.gl().crew_unlocked_map()["p_g_egg"], 1);
             EXPECT_EQ(t.analytics_labels(), (std::vector<std::string>{"p_g_egg"}));
         },
         2, 1},
        {"old age and death on the same day", "p_1_3", 104, 104, nothing,
         [](cabin_game& t, auto& r) {
             EXPECT_EQ(r.cha_prefix, "p_g_egg");
             EXPECT_EQ(r.cabin_notification, "R.I.P");
             // At 105 the member passes the old-age limit of 99 and then its life of 104. The
             // labels show both changes happen, in that order, and with the end of the day they
             // make three saves.
             EXPECT_EQ(t.analytics_labels(), (std::vector<std::string>{"p_1_0", "p_g_egg"}));
         },
         3, 1},
        {"a sick member does not die that day", "p_1_3", 104, 104, [](auto&, auto& r) { r.cabin_stat_list = {70, 5, 70}; },
         [](auto&, auto& r) {
             // The age of 105 is past both limits, but 5 - 5 = 0 makes the member sick, and that
             // skips old age and death for the day.
             EXPECT_EQ(r.cha_prefix, "p_1_3");
             EXPECT_EQ(r.cabin_current_feed, 99);
         },
         1, 1},
        {"a grave without luck vanishes", "p_g_egg", 30, 100,
         [](auto&, auto& r) { r.cabin_stat_list = {50, 50, 50}; },
         [](auto&, auto& r) {
             // The grave is 31 when it is judged and the odds are 0 below 50, so the outcome does
             // not depend on the random roll.
             EXPECT_EQ(r.cha_prefix, "p_0_none");
             EXPECT_EQ(r.stat_lvl, 0);
             EXPECT_EQ(r.stat_age, 0);
             EXPECT_EQ(r.stat_life, 100);
             EXPECT_EQ(r.cabin_notification, "");
         },
         2, 0},
        {"an old grave always hatches into a ghost", "p_g_egg", 200, 104, [](auto&, auto& r) { r.formation_pos = -4; },
         [](auto&, auto& r) {
             // At 201 the odds are 100 percent, so hatching is certain. Which ghost comes and how
             // long it lives are still random, hence the loose checks.
             EXPECT_TRUE(is_ghost(r.cha_prefix)) << r.cha_prefix;
             EXPECT_EQ(r.stat_age, 0);
             EXPECT_GE(r.stat_life, 15);
             EXPECT_LE(r.stat_life, 20);
             EXPECT_EQ(r.cabin_stat_list, (std::vector<double>{100, 100, 100}));
             EXPECT_EQ(r.stat_lvl, 5);  // the dead member's
             EXPECT_EQ(r.formation_pos, -4);
             EXPECT_EQ(r.cabin_notification, "NEW Type!");
         },
         2, 1},
        {"a ghost never grows hungry", "p_g_2", 3, 15, [](auto&, auto& r) { r.cabin_stat_list = {100, 100, 100}; },
         [](auto&, auto& r) {
             EXPECT_EQ(r.cha_prefix, "p_g_2");
             EXPECT_EQ(r.stat_age, 4);
             EXPECT_EQ(r.cabin_stat_list, (std::vector<double>{100, 100, 100}));
             EXPECT_EQ(r.cabin_current_feed, -4);
         },
         1, 0},
        {"a ghost lives out its last day", "p_g_1", 14, 15, nothing, [](auto&, auto& r) { EXPECT_EQ(r.cha_prefix, "p_g_1"); },
         1, 0},
        {"a ghost's death empties its room", "p_g_1", 15, 15, nothing,
         [](auto&, auto& r) {
             // At 15 of 15 a ghost stays, and at 16 it goes. It leaves an empty room at once, with
             // no grave in between and no news mark.
             EXPECT_EQ(r.cha_prefix, "p_0_none");
             EXPECT_EQ(r.stat_lvl, 0);
         },
         2, 0},
        {"an empty room only loses its notice", "p_0_none", 3, 100, [](auto&, auto& r) { r.cabin_notification = "R.I.P"; },
         [](auto&, auto& r) {
             EXPECT_EQ(r.cabin_notification, "");
             // An empty room neither ages nor grows hungry, so the single save is the one at the
             // end of the day.
             EXPECT_EQ(r.stat_age, 3);
             EXPECT_EQ(r.cabin_stat_list, stats70);
         },
         1, 0},
    };
    empty_cabin();
    for (const day_case& c : cases) {
        SCOPED_TRACE(c.name);
        core::crew_record& r = put(0, c.kind, c.age, c.life);
        // Evolutions add to this map, so it is set afresh for each case. Otherwise a kind met in
        // an earlier case would turn a later "NEW Type!" into "Evolved".
        gl().crew_unlocked_map() = {{"p_1_1", 1}, {"p_s_tom", 1}, {"p_0_none", 1}};
        gl().but_note_cabin = 0;
        e.svc.analytics.clear();
        c.before(*this, r);
        // The count is taken after before() has run, so that just the day's own saves are
        // measured.
        const long saved = saves();
        crew::pass_a_day(e);
        c.after(*this, r);
        EXPECT_EQ(saves() - saved, c.saves);
        EXPECT_EQ(gl().but_note_cabin, c.note);
    }
}

TEST_F(DayCycle, TheCalendarTurnsAndTheSunDarkensOnceOneMissionIsWonUntilAnotherIs) {
    // The sun darkens by 0.1 a day while "13reb29" is 1 and "16sunra38" is not. A key that is
    // present with 0 counts the same as a missing one.
    struct sun_case {
        std::map<std::string, double> special;
        double darker;
    } cases[] = {
        {{}, 0},
        {{{"13reb29", 1}}, 0.1},
        {{{"13reb29", 1}, {"16sunra38", 0}}, 0.1},
        {{{"13reb29", 1}, {"16sunra38", 1}}, 0},
        {{{"13reb29", 0}}, 0},
    };
    for (const sun_case& c : cases) {
        gl().special_mi_state_map() = c.special;
        const double calendar = gl().p_data_map.calendar;
        // The darkness adds up over the cases, as the state is not reset between them, so each
        // case compares with the value just before its own day.
        const double alpha = gl().p_wm_map.dark_sun_alpha;
        crew::pass_a_day(e);
        EXPECT_EQ(gl().p_data_map.calendar, calendar + 1);
        EXPECT_NEAR(gl().p_wm_map.dark_sun_alpha, alpha + c.darker, 1e-12);
    }
}

TEST_F(DayCycle, EveryChangeOfKindSavesAtOnceAndTheDayEndsWithASave) {
    empty_cabin();
    put(0, "p_1_1", 11, 104).cabin_feed_list[1] = 4;  // evolves
    put(1, "p_1_3", 98, 104);                          // turns old
    put(2, "p_2_1", 78, 78);                           // dies, too young to turn old
    // At 11 the grave's odds are 0, so it is certain to vanish and the expected kinds below can be
    // fixed.
    put(3, "p_g_egg", 10, 100);                        // vanishes
    put(4, "p_g_3", 20, 20);                           // its room empties
    put(5, "p_1_1", 8, 104).injured = 1;               // injured, no change of kind
    const long saved = saves();
    const long written_before = written();
    crew::pass_a_day(e);
    // Five changes of kind plus the end of the day. The injured member in room 5 changes no kind
    // and adds nothing.
    EXPECT_EQ(saves() - saved, 6);
    const auto& log = e.log_lines();
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log.back(), "PASS A DAY");

    // The frame's end writes the files once, holding the day's end.
    e.run_frame();
    // A save inside the day does not write at once: the six requests end in a single write when
    // the frame runs.
    EXPECT_EQ(written() - written_before, 1);
    const auto pcd = platform::protected_read(dir.file("pcd.gms"), {});
    const auto pdm = platform::protected_read(dir.file("pdm.gms"), {});
    ASSERT_TRUE(pcd && pdm);
    const auto& saved_list = (*pcd)["crew_data_map_list"];
    const char* kinds[] = {"p_1_2", "p_1_0", "p_g_egg", "p_0_none", "p_0_none", "p_1_1"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(saved_list[i]["cha_prefix"], kinds[i]) << i;
    EXPECT_EQ(saved_list[2]["formation_pos"], -4);
    EXPECT_EQ(saved_list[2]["cabin_stat_list"], nlohmann::json::array({50, 50, 50}));
    EXPECT_EQ(saved_list[5]["cabin_current_feed"], 100);
    EXPECT_EQ((*pdm)["calendar"], gl().p_data_map.calendar);
    EXPECT_EQ(gl().p_data_map.calendar, 2);
}

// The expected odds are 0 below 50, then 1 percent up to 80 and 2 up to 90. From 91 the rows
// follow age minus 88, such as 150 - 88 = 62, until 188 reaches 100.
TEST_F(DayCycle, AGraveHatchesWithOddsThatGrowWithItsAge) {
    // Age on the grave's day, and its chance in percent.
    const std::vector<std::pair<double, double>> odds{
        {10, 0}, {49, 0}, {50, 1}, {60, 1}, {80, 1}, {81, 2}, {85, 2}, {90, 2},
        {91, 3}, {95, 7}, {150, 62}, {187, 99}, {188, 100}, {250, 100},
    };
    // One room for each row of the table, so that one day tests every age at once.
    empty_cabin(static_cast<int>(odds.size()));
    int hatched = 0, on_the_edge = 0;
    std::map<std::string, int> ghosts;
    for (int day = 0; day < 100; ++day) {
        // The graves are put back each day because a single day turns them into a ghost or an
        // empty room. The age is one less since the day adds 1 before it rolls.
        for (size_t i = 0; i < odds.size(); ++i) put(static_cast<int>(i), "p_g_egg", odds[i].first - 1, 100);
        // The draws in room order: the roll, then for a hatching grave its ghost and its life.
        platform::random dice = e.rng;
        // The copy above must be taken before this call. It then repeats the very draws the day
        // makes, which lets the loop predict each room exactly.
        crew::pass_a_day(e);
        for (size_t i = 0; i < odds.size(); ++i) {
            SCOPED_TRACE(odds[i].first);
            const core::crew_record& r = rec(static_cast<int>(i));
            const auto roll = static_cast<double>(dice.irandom_range(0, 99));
            if (roll == odds[i].second) ++on_the_edge;
            // Rolls run from 0 to 99 and must be below the odds, so 0 can never hatch and 100
            // must. With odds of 7, rolls 0 to 6 hatch and 7 does not.
            if (roll < odds[i].second) {
                // These two draws are made for a hatching grave alone. Drawing them for a
                // vanishing one as well would put the copy out of step for the rooms that follow.
                const auto pick = dice.irandom_range(0, 9);
                const char* ghost = pick == 2 ? "p_g_2" : pick == 3 ? "p_g_3" : pick == 4 ? "p_g_4" : "p_g_1";
                ASSERT_EQ(r.cha_prefix, ghost);
                ASSERT_EQ(r.stat_life, static_cast<double>(dice.irandom_range(15, 20)));
                ++hatched;
                ++ghosts[ghost];
            } else {
                ASSERT_EQ(r.cha_prefix, "p_0_none");
            }
        }
    }
    EXPECT_GT(on_the_edge, 0);  // a roll equal to the odds was seen, and did not hatch
    // The odds add up to 380 percent, so 100 days should give about 380 ghosts. The two rows at
    // 100 percent account for 200 of them, and the bound leaves wide room for chance.
    EXPECT_GT(hatched, 250);  // 3.8 a day expected
    EXPECT_GT(ghosts["p_g_1"], ghosts["p_g_2"]);  // seven numbers in ten give the first ghost
    EXPECT_GT(ghosts["p_g_4"], 0);
}

TEST_F(DayCycle, AMemberThatDiesIsAGraveForOneDayOnly) {
    empty_cabin();
    // At 101 the member turns old and dies within the same day, so the grave is what the first
    // check sees.
    put(0, "p_2_1", 100, 100);
    crew::pass_a_day(e);
    EXPECT_EQ(rec(0).cha_prefix, "p_g_egg");
    crew::pass_a_day(e);
    // The grave is now 102, where hatching is possible but not certain, so both ends are accepted.
    // What matters is that it is no longer a grave.
    EXPECT_TRUE(rec(0).cha_prefix == "p_0_none" || is_ghost(rec(0).cha_prefix)) << rec(0).cha_prefix;
}

TEST_F(DayCycle, AShortLifeEndsWithoutTheOldAgeForm) {
    // Life 78 after penalties: never old, dead at 79.
    empty_cabin();
    core::crew_record& r = put(0, "p_1_3", 70, 78);
    std::vector<std::string> kinds;
    for (int day = 0; day < 9; ++day) {
        // Refilling the stats keeps hunger from building up over the days. A sickness would
        // shorten the life and move the death that is being counted.
        r.cabin_stat_list.assign({70, 70, 70});
        crew::pass_a_day(e);
        kinds.push_back(r.cha_prefix);
    }
    // The member is seen at ages 71 to 78, which is eight days, and the ninth day brings 79, above
    // its life of 78.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "p_1_3"), 8);
    EXPECT_EQ(kinds.back(), "p_g_egg");
    EXPECT_EQ(r.stat_age, 79);

    // Life 104: old at 99, dead at 105.
    core::crew_record& s = put(1, "p_1_3", 97, 104);
    std::map<double, std::string> kind_at;
    for (int day = 0; day < 8; ++day) {
        s.cabin_stat_list.assign({70, 70, 70});
        crew::pass_a_day(e);
        // The kinds are kept by age, so the checks below can name the days on either side of each
        // limit. The eight days cover ages 98 to 105.
        kind_at[s.stat_age] = s.cha_prefix;
    }
    EXPECT_EQ(kind_at[98], "p_1_3");
    EXPECT_EQ(kind_at[99], "p_1_0");
    EXPECT_EQ(kind_at[104], "p_1_0");
    EXPECT_EQ(kind_at[105], "p_g_egg");
}

TEST_F(DayCycle, AGhostEmptiesItsRoomOnTheSixteenthDayOfAFifteenDayLife) {
    empty_cabin();
    core::crew_record& r = put(0, "p_g_4", 0, 15);
    int days = 0;
    // The bound of 30 days ends the loop with a failed check, not a hang, if the ghost should
    // never leave.
    while (r.cha_prefix == "p_g_4" && days < 30) {
        crew::pass_a_day(e);
        ++days;
    }
    EXPECT_EQ(days, 16);
    EXPECT_EQ(r.cha_prefix, "p_0_none");
}

TEST_F(DayCycle, TheLifePenaltyGrowsFourfoldAndTakesFromTheOffsetsWithoutSaving) {
    // The life lost is 4 to the power of the factor, which may be a fraction: 4 ^ 0.75 = 2 ^ 1.5,
    // about 2.83. Each offset loses 3 and stops at 0, so 2, 1 and 0 all end at 0.
    struct penalty_case {
        double fac, life_lost;
        double hp, atk, def;           // offsets before
        double hp_after, atk_after, def_after;
    } cases[] = {
        {0, 1, 10, 10, 10, 7, 7, 7},
        {1, 4, 200, 100, 100, 197, 97, 97},
        {2, 16, 2, 1, 0, 0, 0, 0},
        {3, 64, 3, 3, 3, 0, 0, 0},
        {0.75, std::pow(2.0, 1.5), 50, 50, 50, 47, 47, 47},
    };
    const long saved = saves();
    for (const penalty_case& c : cases) {
        SCOPED_TRACE(c.fac);
        core::crew_record& r = put(0, "p_1_1", 10, 100);
        r.life_penalty_fac = c.fac;
        r.stat_hp_cabin_offset = c.hp;
        r.stat_atk_cabin_offset = c.atk;
        r.stat_def_cabin_offset = c.def;
        crew::cabin_cha_life_penalty(e, 0);
        EXPECT_DOUBLE_EQ(r.stat_life, 100 - c.life_lost);
        EXPECT_EQ(r.life_penalty_fac, c.fac + 1);
        EXPECT_EQ(r.stat_hp_cabin_offset, c.hp_after);
        EXPECT_EQ(r.stat_atk_cabin_offset, c.atk_after);
        EXPECT_EQ(r.stat_def_cabin_offset, c.def_after);
    }
    // The penalty changes the record alone and leaves saving to its caller, which is why a day
    // with a sickness shows one save and not two.
    EXPECT_EQ(saves(), saved);
}

TEST_F(DayCycle, CheckingEvolutionReadsTheListInOrderAndSkipsATargetWithoutARequirement) {
    // This is a reference to the live table, so the made-up target inserted below is what
    // cabin_check_evo reads.
    auto& evo = e.state<core::data_tables>().c_evo_map;
    core::crew_record& r = put(0, "p_1_1", 30, 104);
    r.cabin_feed_list = {4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(crew::cabin_check_evo(e, 0), "p_1_2");
    r.stat_age = 11;
    // The meals still suffice, but "p_1_2" and "p_1_3" both need 12 days. No result means that
    // nothing is met, not that something failed.
    EXPECT_EQ(crew::cabin_check_evo(e, 0), std::nullopt);
    r.cha_prefix = "p_1_10";  // a top form: no list
    EXPECT_EQ(crew::cabin_check_evo(e, 0), std::nullopt);

    // A target without a requirement row is not met, and is logged.
    evo.c_evo_tree_list_map["p_1_1"].insert(evo.c_evo_tree_list_map["p_1_1"].begin(), "p_1_missing");
    r.cha_prefix = "p_1_1";
    r.stat_age = 30;
    // The unknown target comes first in the list. Getting "p_1_2" shows that the search goes on
    // past it.
    EXPECT_EQ(crew::cabin_check_evo(e, 0), "p_1_2");
    EXPECT_TRUE(logged(e, "[cabin_check_evo] no requirement row for p_1_missing"));
    // A meal list that lost entries reads them as 0.
    r.cabin_feed_list = {4};
    // Slot 0 still holds 4 and meets "p_1_3". The missing slot 1 counts as no meals, so "p_1_2",
    // which comes earlier in the list, is passed over.
    EXPECT_EQ(crew::cabin_check_evo(e, 0), "p_1_3");
}

TEST_F(DayCycle, AnEvolutionTellsItsNewsReportsItAndSaves) {
    struct evo_case {
        // A grave gets "R.I.P" whether or not it was seen before. For the other kinds the unlocked
        // map chooses between the two notices.
        const char* kind;
        bool seen;
        const char* notice;
    } cases[] = {
        {"p_3_2", true, "Evolved"},
        {"p_3_3", false, "NEW Type!"},
        {"p_g_egg", false, "R.I.P"},
        {"p_g_egg", true, "R.I.P"},
        {"p_g_2", false, "NEW Type!"},
    };
    for (const evo_case& c : cases) {
        SCOPED_TRACE(c.kind);
        core::crew_record& r = put(4, "p_3_1", 20, 101);
        r.formation_pos = 7;
        auto& unlocked = gl().crew_unlocked_map();
        if (c.seen) unlocked[c.kind] = 1;
        else unlocked.erase(c.kind);
        gl().but_note_cabin = 0;
        const long saved = saves();
        // The change is made to whatever kind is given, with no check of age or meals. That check
        // is cabin_check_evo's work and comes before this call.
        crew::cabin_evo_crew(e, 4, c.kind);
        EXPECT_EQ(r.cha_prefix, c.kind);
        EXPECT_EQ(r.cabin_notification, c.notice);
        EXPECT_EQ(unlocked[c.kind], 1);
        EXPECT_EQ(gl().but_note_cabin, 1);
        EXPECT_EQ(saves(), saved + 1);
        // The place in the formation is kept even for a grave. A member that dies loses it through
        // pass_a_day, not here.
        EXPECT_EQ(r.formation_pos, 7);
        EXPECT_EQ(r.stat_age, 20);
        ASSERT_FALSE(e.svc.analytics.empty());
        EXPECT_EQ(e.svc.analytics.back().call, "event");
        EXPECT_EQ(e.svc.analytics.back().a, "scr_cabin_evo_crew");
        EXPECT_EQ(e.svc.analytics.back().b, c.kind);
    }
}

// The type number is read whole, so "p_10_3" gives "p_10_0" and not "p_1_0", and the form number
// may have two digits, as in "p_4_11". Heroes, ghosts and graves have no old form.
TEST_F(DayCycle, TheOldAgeFormBelongsToTheMembersOwnType) {
    const std::pair<const char*, const char*> cases[] = {
        {"p_1_3", "p_1_0"}, {"p_10_3", "p_10_0"}, {"p_1_10", "p_1_0"}, {"p_4_11", "p_4_0"},
        {"p_s_tom", "p_s_tom"}, {"p_s_mp870", "p_s_mp870"}, {"p_g_1", "p_g_1"}, {"p_g_egg", "p_g_egg"},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        // At 60 of 100 the member is not due to turn old. The function does not look at the age,
        // so the caller must decide when to use it.
        put(0, from, 60, 100);
        const long saved = saves();
        crew::cabin_evo_crew_to_old(e, 0);
        EXPECT_EQ(rec(0).cha_prefix, to);
        // A kind without an old form is left alone and causes no save.
        EXPECT_EQ(saves() - saved, std::string(from) == to ? 0 : 1);
    }
}

TEST_F(DayCycle, HealAllCuresTheSickAndInjuredLivingMembersOnly) {
    empty_cabin();
    // A feed of 99 or 100 marks who is healed. Stats below 30 rise to 30 and higher ones stay, so
    // -5, 25, 60 becomes 30, 30, 60. An ordinary egg is cured, but the grave "p_g_egg" is not,
    // despite its ending.
    struct heal_case {
        const char* kind;
        double feed;
        std::vector<double> stats;
        double feed_after;
        std::vector<double> stats_after;
    } cases[] = {
        {"p_1_2", 99, {-5, 25, 60}, -4, {30, 30, 60}},
        {"p_2_1", 100, {40, 30, 31}, -4, {40, 30, 31}},
        {"p_1_egg", 99, {0, 5, 50}, -4, {30, 30, 50}},
        {"p_s_tom", 100, {10, 10, 10}, -4, {30, 30, 30}},
        {"p_2_1", 3, {10, 10, 10}, 3, {10, 10, 10}},       // fed, not sick
        {"p_2_1", -4, {10, 10, 10}, -4, {10, 10, 10}},     // hungry
        {"p_g_1", 99, {10, 10, 10}, 99, {10, 10, 10}},     // ghosts are never healed
        {"p_g_egg", 100, {10, 10, 10}, 100, {10, 10, 10}},
        {"p_0_none", 99, {10, 10, 10}, 99, {10, 10, 10}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        core::crew_record& r = put(static_cast<int>(i), cases[i].kind, 10, 100);
        r.cabin_current_feed = cases[i].feed;
        r.cabin_stat_list = cases[i].stats;
    }
    const long saved = saves();
    crew::cabin_heal_all(e);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec(static_cast<int>(i)).cabin_current_feed, cases[i].feed_after);
        EXPECT_EQ(rec(static_cast<int>(i)).cabin_stat_list, cases[i].stats_after);
    }
    EXPECT_TRUE(logged(e, "HEAL ALL"));
    // One save covers the whole cabin, although four members were cured.
    EXPECT_EQ(saves(), saved + 1);
}

}  // namespace
