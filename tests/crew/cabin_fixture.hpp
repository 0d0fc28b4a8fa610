#pragma once
// A booted game whose cabin a test arranges by hand: records set key by key, and stand-ins of the
// cabin's room, walking member and controller (the data the meal works on, without the screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/globals.hpp"
#include "core/saving.hpp"
#include "crew/cabin_crew.hpp"
#include "crew/cabin_room.hpp"
#include "crew/crew_records.hpp"
#include "crew/sc_cabin_controller.hpp"
#include "support/game.hpp"

namespace test {

struct test_cabin_room : platform::typed<crew::cabin_room_data> {};
struct test_cabin_crew : platform::typed<crew::cabin_crew_data> {};
struct test_cabin_controller : platform::typed<crew::sc_cabin_controller_data> {};

// A fresh save folder in memory where the system has one (the day and every meal save all four
// files, and long runs save tens of thousands of times), else in the temporary folder.
struct memory_save_folder {
    std::string path;
    memory_save_folder() {
        static int counter = 0;
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        path = (base / ("starcrew_cabin_" + std::to_string(::getpid()) + "_" + std::to_string(counter++))).string();
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path);
    }
    ~memory_save_folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }
};

struct cabin_game : ::testing::Test {
    memory_save_folder dir;
    platform::engine e;

    void SetUp() override {
        boot(e, game_options(dir.path));
        e.types.add<test_cabin_room>("test_cabin_room", "");
        e.types.add<test_cabin_crew>("test_cabin_crew", "");
        e.types.add<test_cabin_controller>("test_cabin_controller", "");
    }

    core::globals& gl() { return core::g(e); }
    std::vector<std::shared_ptr<core::crew_record>>& records() { return gl().crew_data_map_list(); }
    core::crew_record& rec(int i) { return *records().at(static_cast<size_t>(i)); }

    // The saves the rules asked for (save_all calls); the files are written once a frame.
    long saves() { return static_cast<long>(core::save_all_calls(e)); }
    long written() const { return std::count(e.log_lines().begin(), e.log_lines().end(), "GAME SAVED"); }
    long logged_count(const std::string& line) const {
        return std::count(e.log_lines().begin(), e.log_lines().end(), line);
    }

    // Labels of the evolution events reported to analytics.
    std::vector<std::string> analytics_labels() const {
        std::vector<std::string> labels;
        for (const auto& ev : e.svc.analytics)
            if (ev.call == "event" && ev.a == "scr_cabin_evo_crew") labels.push_back(ev.b);
        return labels;
    }

    // Rooms up to `n`, every one empty (nothing saved).
    void empty_cabin(int n = 10) {
        while (static_cast<int>(records().size()) < n) crew::cabin_add_new_crew(e, static_cast<int>(records().size()), "p_0_none", 0);
        gl().p_data_map.cabin_total = static_cast<double>(records().size());
        for (int i = 0; i < static_cast<int>(records().size()); ++i) put(i, "p_0_none", 0, 100).stat_lvl = 0;
    }

    // Room i holds a well, hungry member of `kind`, level 5, in team slot 3, with full-ish stats.
    core::crew_record& put(int i, const std::string& kind, double age, double life) {
        core::crew_record& r = rec(i);
        r.cha_prefix = kind;
        r.formation_pos = 3;
        r.injured = -4;
        r.injured_record = 0;
        r.sick_record = 0;
        r.life_penalty_fac = 0;
        r.stat_age = age;
        r.stat_life = life;
        r.stat_lvl = 5;
        r.stat_hp_cabin_offset = r.stat_atk_cabin_offset = r.stat_def_cabin_offset = 10;
        r.stat_exp = 0;
        r.cabin_notification.clear();
        r.cabin_current_feed = -4;
        r.cabin_stat_list.assign({70, 70, 70});
        r.cabin_feed_list.assign(10, 0);
        return r;
    }

    // A room showing record i, filled from it, with a walking member.
    crew::cabin_room_data& room(int i, double x = 240, double y = 500) {
        auto& r = e.create("test_cabin_room", x, y).as<crew::cabin_room_data>();
        r.my_cabin_i = r.my_crew_i = i;
        r.depth = 9000;
        auto& m = e.create("test_cabin_crew", x + 120, y + 130).as<crew::cabin_crew_data>();
        m.my_cabin = r.id;
        m.my_crew_i = i;
        r.my_crew = m.id;
        crew::cha_plug_data(e, r, i);
        crew::cha_plug_data(e, m, i);
        return r;
    }
    crew::cabin_crew_data& member(const crew::cabin_room_data& r) {
        return e.get(r.my_crew)->as<crew::cabin_crew_data>();
    }

    // The cabin's controller as the scene's, with room `selected` open (-4: none).
    crew::sc_cabin_controller_data& controller(double selected) {
        auto& c = e.create("test_cabin_controller", 0, 0).as<crew::sc_cabin_controller_data>();
        c.selected_cabin = selected;
        gl().rm_controller = c.id;
        return c;
    }
};

}  // namespace test
