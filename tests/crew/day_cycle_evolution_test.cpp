// The shipped evolution tables against the rules of the day: every kind that a requirement row
// names can be raised from its egg (a hero from "p_s_zaza1") by feeding alone, one meal a day,
// without a sick day and before the old-age form, through the real meal and the real day.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

#include "cabin_fixture.hpp"
#include "core/data_tables.hpp"
#include "crew/day_cycle.hpp"
#include "crew/feeding.hpp"

using namespace test;

namespace {

using DayCycleEvolution = cabin_game;

// The first line of descent from `from` to `to`, trying targets in list order.
bool descent(const core::c_evo_map& evo, const std::string& from, const std::string& to,
             std::vector<std::string>& path) {
    path.push_back(from);
    if (from == to) return true;
    if (const auto* targets = evo.find_tree(from))
        for (const auto& t : *targets)
            if (descent(evo, t, to, path)) return true;
    path.pop_back();
    return false;
}

bool meals_met(const core::evo_req_row& row, const std::vector<double>& meals) {
    for (size_t j = 0; j < 10; ++j)
        if (meals[j] < row[j + 1]) return false;
    return true;
}

// A player who raises a member towards one kind: the feeds the next step still needs, unless a
// stat runs low, and never a meal that would lead it into a sibling of that step.
int choose_feed(const core::c_evo_map& evo, const core::crew_record& r, const std::string& next) {
    const core::evo_req_row& need = *evo.find_req(next);
    const std::vector<std::string>& siblings = *evo.find_tree(r.cha_prefix);
    const auto next_at = std::find(siblings.begin(), siblings.end(), next) - siblings.begin();
    // For each sibling, one feed kept below its need: one the next step needs least.
    std::map<size_t, double> caps;
    for (const auto& other : siblings) {
        if (other == next) continue;
        const core::evo_req_row& o = *evo.find_req(other);
        std::optional<size_t> col;
        for (size_t j = 0; j < 10; ++j)
            if (o[j + 1] > need[j + 1] && (!col || (need[*col + 1] > 0 && need[j + 1] == 0))) col = j;
        if (col) caps[*col] = caps.contains(*col) ? std::min(caps[*col], o[*col + 1] - 1) : o[*col + 1] - 1;
    }
    auto after = [&](int f) {
        std::array<double, 3> s{};
        for (size_t j = 0; j < 3; ++j)
            s[j] = std::clamp(r.cabin_stat_list[j] + crew::feed_table[static_cast<size_t>(f)].stat_change[j], 0.0, 100.0);
        return *std::min_element(s.begin(), s.end());
    };
    auto allowed = [&](int f) {
        if (caps.contains(static_cast<size_t>(f)) && r.cabin_feed_list[static_cast<size_t>(f)] + 1 > caps[static_cast<size_t>(f)])
            return false;
        if (after(f) <= 10) return false;
        std::vector<double> m = r.cabin_feed_list;
        m[static_cast<size_t>(f)] += 1;
        for (size_t k = 0; k < siblings.size(); ++k) {
            if (siblings[k] == next || !meals_met(*evo.find_req(siblings[k]), m)) continue;
            if (static_cast<long>(k) < next_at || !meals_met(need, m)) return false;
        }
        return true;
    };
    std::vector<int> wanted, pool;
    for (int f = 0; f < 10; ++f) {
        const bool short_of = r.cabin_feed_list[static_cast<size_t>(f)] < need[static_cast<size_t>(f) + 1];
        if (allowed(f)) {
            pool.push_back(f);
            if (short_of) wanted.push_back(f);
        }
    }
    const double lowest = *std::min_element(r.cabin_stat_list.begin(), r.cabin_stat_list.end());
    if (lowest <= 25 || wanted.empty()) {
        // Lift the lowest stat, with a needed feed among equals.
        if (pool.empty())
            for (int f = 0; f < 10; ++f) pool.push_back(f);
        auto better = [&](int a, int b) {
            const bool na = r.cabin_feed_list[static_cast<size_t>(a)] < need[static_cast<size_t>(a) + 1];
            const bool nb = r.cabin_feed_list[static_cast<size_t>(b)] < need[static_cast<size_t>(b) + 1];
            return std::pair(after(a), na) < std::pair(after(b), nb);
        };
        return *std::max_element(pool.begin(), pool.end(), [&](int a, int b) { return better(a, b); });
    }
    auto missing = [&](int f) { return need[static_cast<size_t>(f) + 1] - r.cabin_feed_list[static_cast<size_t>(f)]; };
    return *std::max_element(wanted.begin(), wanted.end(), [&](int a, int b) { return missing(a) < missing(b); });
}

TEST_F(DayCycleEvolution, EveryKindCanBeRaisedByFeedingWithoutASickDayBeforeOldAge) {
    const core::c_evo_map& evo = e.state<core::data_tables>().c_evo_map;
    std::deque<std::string> to_raise;
    for (const auto& [kind, row] : evo.c_evo_req_list_map) to_raise.push_back(kind);
    ASSERT_EQ(to_raise.size(), 99u);
    gl().p_data_map.gold = 1e9;

    struct attempt {
        std::vector<std::string> path;  // from the egg (or the first hero form) to the goal
    };
    std::vector<std::optional<attempt>> rooms(10);
    std::vector<crew::cabin_room_data*> views;
    for (int i = 0; i < 10; ++i) views.push_back(&room(i));
    int raised = 0, oldest = 0;

    auto start = [&](int i) {
        rooms[static_cast<size_t>(i)].reset();
        if (to_raise.empty()) {
            put(i, "p_0_none", 0, 100);
            return;
        }
        const std::string goal = to_raise.front();
        to_raise.pop_front();
        const bool hero = goal.rfind("p_s_", 0) == 0;
        const std::string first = hero ? "p_s_zaza1" : "p_" + goal.substr(2, goal.find('_', 2) - 2) + "_egg";
        attempt a;
        ASSERT_TRUE(descent(evo, first, goal, a.path)) << goal;
        if (hero) {
            put(i, first, 0, 100);  // a hero joins with the cabin stats of a new member
        } else {
            crew::cabin_replace_crew(e, i, first, 1);  // an egg placed in the room
        }
        rooms[static_cast<size_t>(i)] = a;
    };
    for (int i = 0; i < 10; ++i) start(i);

    for (int day = 0; day < 2000 && std::any_of(rooms.begin(), rooms.end(), [](auto& a) { return a.has_value(); }); ++day) {
        for (int i = 0; i < 10; ++i) {
            if (!rooms[static_cast<size_t>(i)]) continue;
            const core::crew_record& r = rec(i);
            if (r.cha_prefix.find("egg") != std::string::npos) continue;
            const auto& path = rooms[static_cast<size_t>(i)]->path;
            const auto at = std::find(path.begin(), path.end(), r.cha_prefix);
            ASSERT_NE(at + 1, path.end());
            crew::cha_plug_data(e, *views[static_cast<size_t>(i)], i);
            crew::cabin_meal(e, *views[static_cast<size_t>(i)], choose_feed(evo, r, *(at + 1)));
        }
        crew::pass_a_day(e);
        for (int i = 0; i < 10; ++i) {
            if (!rooms[static_cast<size_t>(i)]) continue;
            const core::crew_record& r = rec(i);
            const auto& path = rooms[static_cast<size_t>(i)]->path;
            if (r.cha_prefix == path.back()) {
                ++raised;
                oldest = std::max(oldest, static_cast<int>(r.stat_age));
                start(i);
            } else if (std::find(path.begin(), path.end(), r.cha_prefix) == path.end() || r.cabin_current_feed == 99) {
                ADD_FAILURE() << path.back() << ": at age " << r.stat_age << " the member is " << r.cha_prefix
                              << (r.cabin_current_feed == 99 ? ", sick" : "");
                start(i);
            }
        }
    }
    EXPECT_EQ(raised, 99);
    EXPECT_LT(oldest, 95);  // a life of 100 days turns old at 95
    std::cout << "every kind raised, the last at age " << oldest << "\n";
}

}  // namespace
