// World-map data: the cell parser, a new map and its saving, the state update of a win, the
// field grids and the two block searches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "campaign/install.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "campaign/world_map/wm_cell_record.hpp"
#include "campaign/world_map/wm_field_grids.hpp"
#include "campaign/world_map/world_map_data.hpp"
#include "core/globals.hpp"
#include "core/saving.hpp"
#include "platform/object_type.hpp"
#include "platform/protected_file.hpp"
#include "support/game.hpp"
#include "support/probe.hpp"

using namespace test;
using campaign::wm_cell_record;

namespace {

// Checks the map data on three levels: parsed cells, a map built or loaded in an engine without a
// start-up, and block searches on small made-up grids. Cell states live twice, as the live grid in
// the globals and as text inside p_wm_map, and many checks are about which of the two is current.
// Saves reach the disk when a frame ends, so tests run a frame before they read a file. bare_world
// gives the data tests an engine with its own folders, while tests of recovery and of the other
// save files boot the full game.
void write_text(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The saved world map as the file holds it.
core::p_wm_map saved_world_map(const save_folder& dir) {
    const auto j = platform::protected_read(dir.file("wmg.gms"), {});
    core::p_wm_map m;
    // A file that cannot be read gives a default map and no failure here, so it is the checks on
    // its fields that have to notice.
    if (j) from_json(*j, m);
    return m;
}

platform::ds_grid grid_of(const std::string& text) {
    auto g = platform::ds_grid::from_text(text);
    // A text that is no grid fails the test but still returns an empty grid, so the comparisons
    // after it can run. The message is cut to 40 characters because a whole grid text is long.
    EXPECT_TRUE(g.has_value()) << text.substr(0, 40);
    return g ? *g : platform::ds_grid();
}

// The cells of a state grid that are not 0, as "x,y=state".
std::vector<std::string> non_zero(const platform::ds_grid& g) {
    // Rows are walked from the top and each from the left, so expected lists are sorted by y
    // first: "10,15=2" comes before "9,16=2".
    std::vector<std::string> out;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (g.get(x, y).number() != 0)
                out.push_back(std::to_string(x) + "," + std::to_string(y) + "=" +
                              std::to_string(static_cast<int>(g.get(x, y).number())));
    return out;
}

// An engine with only the world-map hook, on its own data and save folders (no start-up).
struct bare_world {
    // Both folders are declared before the engine, so they outlive it.
    save_folder data{"wm_data"};
    save_folder saves{"wm_saves"};
    platform::engine e;
    // With no argument the engine reads an empty folder of its own, which a test fills through
    // write(); with a path it reads the files there. The map is not loaded yet, so each test calls
    // load_or_create_world_map itself.
    explicit bare_world(const std::string& data_dir = "") {
        e.data_dir = data_dir.empty() ? data.path : data_dir;
        e.save_dir = saves.path;
        campaign::install(e);
    }
    void write(const std::string& name, const std::string& text) { write_text(data.file(name), text); }
    core::globals& gl() { return core::g(e); }
};

// Only the first three of the eight sub-fields vary; the rest are the neutral values of a plain
// cell.
std::string cell(const std::string& name, const std::string& lvl, const std::string& code) {
    return name + "|" + lvl + "|" + code + "|spr_none|none|du_perma|req_none|unlock_none";
}

// ---------------------------------------------------------------- the cell parser

TEST(WmCellRecord, SplitsOnBarsDroppingEmptySubFieldsAndKeepsTheDigitsOfTheLevel) {
    struct row {
        const char* field;
        wm_cell_record want;
    };
    // The level is made from the digits alone, so "1.5" becomes 15 and "lv12" becomes 12. In the
    // fourth row seven pieces remain: "code" lands in the level's place and gives 0, "spr_none"
    // becomes the mission code, and the last field is left empty.
    const row rows[] = {
        {"Sector|12|code|spr_none|none|du_perma|req_none|unlock_none",
         {"Sector", 12, "code", "spr_none", "none", "du_perma", "req_none", "unlock_none"}},
        {"Boss|1.5|bthin|spr_wm_boss|red|du_1time|bfat|unlock_none",
         {"Boss", 15, "bthin", "spr_wm_boss", "red", "du_1time", "bfat", "unlock_none"}},
        {"Sector|lv12|code|spr_none|none|du_perma|req_none|unlock_none",
         {"Sector", 12, "code", "spr_none", "none", "du_perma", "req_none", "unlock_none"}},
        // An empty sub-field moves every later one a place forward; the last ones are missing.
        {"Sector||code|spr_none|none|du_perma|req_none|unlock_none",
         {"Sector", 0, "spr_none", "none", "du_perma", "req_none", "unlock_none", ""}},
        {"|7|code||none|du_perma|req_none|",
         {"7", 0, "none", "du_perma", "req_none", "", "", ""}},
        {"", {"", 0, "", "", "", "", "", ""}},
    };
    for (const row& r : rows) {
        const wm_cell_record c = wm_cell_record::parse(r.field);
        // Ties all eight members into one comparison. The tuple holds references, so both records
        // must live until the compare is done.
        const auto tie = [](const wm_cell_record& x) {
            return std::tie(x.name, x.lvl, x.mi_code, x.spr_name, x.color, x.mi_du, x.req_mi, x.unlock_mi);
        };
        EXPECT_EQ(tie(c), tie(r.want)) << r.field;
    }
    EXPECT_EQ(campaign::digits_number("dnatip27"), 27);
    // A text without digits gives 0, the same as a written 0.
    EXPECT_EQ(campaign::digits_number("none"), 0);
}

// ---------------------------------------------------------------- a new map

TEST(NewWorldMap, IsBuiltFromTheShippedFiles) {
    bare_world w(STARCREW_DATA_DIR);
    core::load_or_create_world_map(w.e);
    const core::p_wm_map& m = w.gl().p_wm_map;
    EXPECT_EQ(m.dark_sun_alpha, -0.1);
    EXPECT_EQ(m.my_ship_xx, 10);
    EXPECT_EQ(m.my_ship_yy, 17);
    EXPECT_TRUE(logged(w.e, "wmg start found"));
    EXPECT_FALSE(logged(w.e, "wmg.gms first created")) << "only once the file is written";
    // The write is only queued until now; the log line may come no sooner than the file itself.
    w.e.run_frame();
    EXPECT_TRUE(logged(w.e, "wmg.gms first created"));

    // The live grid: the start cleared and the cell above it ready, every other cell hidden.
    EXPECT_EQ(w.gl().wmg_mi_state.width(), 20);
    EXPECT_EQ(w.gl().wmg_mi_state.height(), 30);
    // These two cells are the only way into a new map: with nothing ready beside the start there
    // would be no mission to play.
    EXPECT_EQ(non_zero(w.gl().wmg_mi_state), (std::vector<std::string>{"10,16=2", "10,17=3"}));

    // The eight field grids, one sub-field of every cell; the level as a number.
    const platform::ds_grid code = grid_of(m.wmg_mi_code), lvl = grid_of(m.wmg_lvl), spr = grid_of(m.wmg_spr_name),
                            du = grid_of(m.wmg_mi_du), req = grid_of(m.wmg_req_mi), name = grid_of(m.wmg_name);
    EXPECT_EQ(code.get(10, 17), platform::value("0_start"));
    // The level is compared as a number; the other fields keep their text.
    EXPECT_EQ(lvl.get(10, 17), platform::value(1));
    EXPECT_EQ(lvl.get(13, 13), platform::value(32));
    EXPECT_EQ(spr.get(13, 13), platform::value("spr_wm_sun"));
    EXPECT_EQ(spr.get(14, 14), platform::value("spr_none"));
    EXPECT_EQ(du.get(8, 22), platform::value("du_1time"));
    EXPECT_EQ(req.get(8, 22), platform::value("bfat"));
    EXPECT_EQ(name.get(10, 17), platform::value("Home"));
    for (const std::string* t : {&m.wmg_color, &m.wmg_unlock_mi}) {
        const platform::ds_grid g = grid_of(*t);
        EXPECT_EQ(g.width(), 20);
        EXPECT_EQ(g.height(), 30);
    }

    // Every special code of the grid not yet won, "16sunra38" too; "code" is no key.
    EXPECT_FALSE(m.special_mi_state_map.count("code"));
    EXPECT_EQ(m.special_mi_state_map.at("16sunra38"), 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) {
            // Plain cells share the word "code" and have no mission of their own, so they are left
            // out of the state map.
            const std::string& c = code.get(x, y).text();
            if (c != "code") EXPECT_EQ(m.special_mi_state_map.count(c), 1u) << c;
        }
    for (const auto& [k, v] : m.special_mi_state_map) EXPECT_EQ(v, 0) << k;

    // Every story unseen; the main order as the file gives it.
    EXPECT_EQ(m.story_map.size(), 59u);
    // The counts here are those of the shipped lists, so adding a story or a main mission to the
    // data means changing 59 or 19 with it.
    for (const char* k : {"0_start_1", "0tutwm_1b", "15rag_1", "dnatip1_1"}) EXPECT_EQ(m.story_map.count(k), 1u) << k;
    for (const auto& [k, v] : m.story_map) EXPECT_EQ(v, 0) << k;
    // An assert, because front() and back() must not be called on an empty list.
    ASSERT_EQ(m.main_mi_seq_list.size(), 19u);
    EXPECT_EQ(m.main_mi_seq_list.front(), "01pla1");
    EXPECT_EQ(m.main_mi_seq_list.back(), "15rag4");
}

TEST(NewWorldMap, ItsFirstFileAlreadyHoldsTheStartStates) {
    bare_world w(STARCREW_DATA_DIR);
    core::load_or_create_world_map(w.e);
    EXPECT_FALSE(w.saves.has("wmg.gms")) << "written when the frame ends";
    // The state text holds the start cells before the first write, so no save can hold a map
    // where nothing can be played.
    EXPECT_EQ(non_zero(grid_of(w.gl().p_wm_map.wmg_mi_state)), (std::vector<std::string>{"10,16=2", "10,17=3"}));
    w.e.run_frame();
    // Read from the disk and not from memory, to show that the first file is already playable.
    EXPECT_EQ(non_zero(grid_of(saved_world_map(w.saves).wmg_mi_state)),
              (std::vector<std::string>{"10,16=2", "10,17=3"}));
    EXPECT_EQ(saved_world_map(w.saves).my_ship_yy, 17);
    EXPECT_TRUE(logged(w.e, "wmg.gms first created"));

    // A later start loads the file and builds nothing.
    platform::engine again;
    again.data_dir = STARCREW_DATA_DIR;
    again.save_dir = w.saves.path;
    campaign::install(again);
    core::load_or_create_world_map(again);
    EXPECT_TRUE(logged(again, "wmg.gms load"));
    EXPECT_FALSE(logged(again, "wmg.gms first created"));
    // The live grid is not saved as such; it is built again from the state text on loading.
    EXPECT_EQ(non_zero(core::g(again).wmg_mi_state), (std::vector<std::string>{"10,16=2", "10,17=3"}));
    EXPECT_EQ(core::g(again).p_wm_map.story_map.size(), 59u);
}

TEST(NewWorldMap, AFailedFirstWriteIsNotReportedAsCreated) {
    bare_world w(STARCREW_DATA_DIR);
    std::filesystem::create_directory(w.saves.file("wmg.gms"));  // a folder in the file's place
    core::load_or_create_world_map(w.e);
    w.e.run_frame();
    EXPECT_FALSE(logged(w.e, "wmg.gms first created"));
    bool failure_named = false;
    // The line has to begin with these words; the path or reason after them is left open.
    for (const auto& l : w.e.log_lines()) failure_named = failure_named || l.find("protected write failed") == 0;
    EXPECT_TRUE(failure_named);
}

TEST(SavedWorldMap, AnUnreadableStateGridFallsBackToTheBakThenToANewMap) {
    // A good digest over a state text that is no grid: the file cannot be used as it is.
    struct grid_case {
        const char* what;
        bool bak_readable;
    } cases[] = {{"the .bak is read", true}, {"a new map when the .bak fails too", false}};
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.what);
        save_folder dir("wm_grid_text");
        {
            // This engine ends with its block, before the files are changed behind its back.
            platform::engine e;
            boot(e, game_options(dir.path));
            // Two saves with a frame after each: the first writes 4, and the second moves that
            // file to the .bak and writes 5. The ship's column then tells which file was loaded.
            core::g(e).p_wm_map.my_ship_xx = 4;  // the .bak's version
            core::save_all(e);
            e.run_frame();
            core::g(e).p_wm_map.my_ship_xx = 5;  // the file's version
            core::save_all(e);
            e.run_frame();
        }
        // Reads the file, spoils only the state text and writes it through protected_write, so the
        // digest fits the new contents and the grid parser is what refuses it. Writing beside the
        // file and renaming leaves the .bak next to it as the saves left it.
        auto broken = [&](const std::string& file) {
            auto j = platform::protected_read(file, {});
            ASSERT_TRUE(j);
            (*j)["wmg_mi_state"] = "not a grid";
            ASSERT_TRUE(platform::protected_write(file + ".new", *j, {}));
            std::filesystem::rename(file + ".new", file);
        };
        broken(dir.file("wmg.gms"));
        if (!c.bak_readable) broken(dir.file("wmg.gms.bak"));

        platform::engine e;
        boot(e, game_options(dir.path));
        const core::globals& gl = core::g(e);
        // Neither case may give 5, the value in the spoiled file: 4 comes from the .bak, and 10 is
        // the start column of a new map.
        EXPECT_EQ(gl.p_wm_map.my_ship_xx, c.bak_readable ? 4 : 10);
        EXPECT_EQ(gl.wmg_mi_state.width(), 20);
        EXPECT_EQ(gl.wmg_mi_state.height(), 30);
        EXPECT_EQ(logged(e, "wmg.gms first created"), !c.bak_readable);
        bool told = false;
        for (const auto& l : e.log_lines()) told = told || l.find("cell-state grid that cannot be read") != std::string::npos;
        EXPECT_TRUE(told);
        // The unusable file is kept aside, and what the start-up wrote reads back whole.
        EXPECT_TRUE(dir.has("wmg.gms.bad"));
        EXPECT_EQ(saved_world_map(dir).my_ship_xx, c.bak_readable ? 4 : 10);
        EXPECT_EQ(grid_of(saved_world_map(dir).wmg_mi_state).width(), 20);
    }
}

TEST(NewWorldMap, ABrokenCellShiftsItsOwnSubFieldsOnly) {
    bare_world w;
    // The broken cell stands right above the start and has an empty level. Its seven remaining
    // pieces move forward, while the commas have already set the cells apart, so "beta" and its
    // level 5 stay in place.
    w.write("wm_grid.csv", cell("A", "3", "code") + ",B||alpha|spr_none|none|du_perma|req_none|unlock_none," +
                               cell("C", "5", "beta") + "\n" + cell("D", "4", "code") + "," +
                               cell("Home", "1", "0_start") + "," + cell("F", "2", "code") + "\n");
    core::load_or_create_world_map(w.e);
    const core::p_wm_map& m = w.gl().p_wm_map;
    EXPECT_EQ(grid_of(m.wmg_lvl).get(1, 0), platform::value(0));  // "alpha" has no digits
    EXPECT_EQ(grid_of(m.wmg_mi_code).get(1, 0), platform::value("spr_none"));
    EXPECT_EQ(grid_of(m.wmg_unlock_mi).get(1, 0), platform::value(""));
    EXPECT_EQ(grid_of(m.wmg_mi_code).get(2, 0), platform::value("beta"));
    EXPECT_EQ(grid_of(m.wmg_lvl).get(2, 0), platform::value(5));
    // The special codes are collected after the parsing, so the shifted text becomes a key like
    // any other code.
    EXPECT_TRUE(m.special_mi_state_map.count("spr_none"));
    // Without the list files the story map and the main order stay empty.
    EXPECT_TRUE(m.story_map.empty());
    EXPECT_TRUE(m.main_mi_seq_list.empty());
    // The cell above the start becomes ready whatever its fields hold.
    EXPECT_EQ(non_zero(w.gl().wmg_mi_state), (std::vector<std::string>{"1,0=2", "1,1=3"}));
}

TEST(NewWorldMap, TheStartIsTheFirstStartCellAndTheCellAboveIsNotFoundByWrapping) {
    bare_world w;
    // Two start cells, at (1, 0) and (0, 1). The search goes row by row, so the one in the top row
    // wins although the other has the smaller x.
    w.write("wm_grid.csv", cell("A", "1", "code") + "," + cell("Home", "1", "0_start") + "\n" +
                               cell("Home", "1", "0_start") + "," + cell("B", "1", "code") + "\n" +
                               cell("C", "1", "code") + "," + cell("D", "1", "code") + "\n");
    // A story's key is its first two columns joined by an underscore, and further columns are
    // ignored. A line with one column still gives a key, "lonely_", with nothing after the
    // underscore.
    w.write("story_list.csv", "0_start,1,ignored\nlonely\n");
    // Only the first column counts for the main order.
    w.write("main_mi_seq.csv", "01pla1,x\n0_start\n");
    core::load_or_create_world_map(w.e);
    const core::p_wm_map& m = w.gl().p_wm_map;
    EXPECT_EQ(m.my_ship_xx, 1);
    EXPECT_EQ(m.my_ship_yy, 0);
    // The start is in the top row: no cell above it, and the bottom row stays hidden.
    EXPECT_EQ(non_zero(w.gl().wmg_mi_state), (std::vector<std::string>{"1,0=3"}));
    EXPECT_EQ(m.story_map, (std::map<std::string, double>{{"0_start_1", 0}, {"lonely_", 0}}));
    EXPECT_EQ(m.main_mi_seq_list, (std::vector<std::string>{"01pla1", "0_start"}));
}

// ---------------------------------------------------------------- the state update of a win

TEST(WmUpdateWmgStateAdjacent, ReadiesTheFourWrappingNeighboursThatAreHidden) {
    // A 4 × 3 torus; states written row by row.
    struct row {
        const char* what;
        int gx, gy;
        double state;
        std::vector<double> before, after;
    };
    // Only a write of state 3 reaches the neighbours, and only those at 0 change, to 2. In the
    // first case the win at (0, 1) readies (3, 1) through the left edge, (1, 1), (0, 0) and (0,
    // 2). The last case shows that the cell takes the new state whatever it held, even going from
    // 3 down to 2.
    const row rows[] = {
        {"column 0 readies column W - 1", 0, 1, 3,
         {0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0},
         {2, 0, 0, 0,  3, 2, 0, 2,  2, 0, 0, 0}},
        {"the bottom row readies the top row", 2, 2, 3,
         {0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0},
         {0, 0, 2, 0,  0, 0, 2, 0,  0, 2, 3, 2}},
        {"diagonals and ready or cleared neighbours are left alone", 1, 1, 3,
         {0, 3, 0, 0,  2, 2, 0, 0,  0, 0, 0, 0},
         {0, 3, 0, 0,  2, 3, 2, 0,  0, 2, 0, 0}},
        {"a replay of a cleared cell readies what is still hidden", 1, 1, 3,
         {0, 0, 0, 0,  0, 3, 2, 0,  0, 0, 0, 0},
         {0, 2, 0, 0,  2, 3, 2, 0,  0, 2, 0, 0}},
        {"another state changes the cell alone", 1, 1, 2,
         {0, 0, 0, 0,  0, 3, 0, 0,  0, 0, 0, 0},
         {0, 0, 0, 0,  0, 2, 0, 0,  0, 0, 0, 0}},
    };
    for (const row& r : rows) {
        bare_world w;
        platform::ds_grid& g = w.gl().wmg_mi_state;
        g = platform::ds_grid(4, 3);
        // The lists are flat with four cells to a row, so index 6 is the cell (2, 1).
        for (int i = 0; i < 12; ++i) g.set(i % 4, i / 4, r.before[static_cast<size_t>(i)]);
        campaign::wm_update_wmg_state_adjacent(w.e, r.gx, r.gy, r.state);
        std::vector<double> got;
        for (int i = 0; i < 12; ++i) got.push_back(g.get(i % 4, i / 4).number());
        EXPECT_EQ(got, r.after) << r.what;
    }
}

TEST(WmUpdateWmgStateAdjacent, WritesTheWorldMapFileAloneWithTheStaleStateText) {
    save_folder dir("wm_update");
    platform::engine e;
    boot(e, game_options(dir.path));
    // These files are compared byte for byte before and after, so the update must not rewrite them
    // with changed contents.
    const char* others[] = {"pcd.gms", "pzd.gms", "pdm.gms"};
    std::vector<std::string> before;
    for (const char* f : others) before.push_back(test::read_file_text(dir.file(f)));

    core::g(e).p_wm_map.my_ship_yy = 16;  // the tap that started the mission
    // A change in memory that is not saved: if the update wrote more than the world map, this gold
    // would show in one of the other files.
    core::g(e).p_data_map.gold = 999;
    campaign::wm_update_wmg_state_adjacent(e, 10, 16, 3);
    e.run_frame();

    for (size_t i = 0; i < std::size(others); ++i) EXPECT_EQ(test::read_file_text(dir.file(others[i])), before[i]) << others[i];
    const core::p_wm_map saved = saved_world_map(dir);
    EXPECT_EQ(saved.my_ship_yy, 16);
    // The file has the new ship position but the old states, because the update changes the live
    // grid and not the text that is saved. Until a full save the win is only in memory.
    EXPECT_EQ(non_zero(grid_of(saved.wmg_mi_state)), (std::vector<std::string>{"10,16=2", "10,17=3"}));
    EXPECT_EQ(non_zero(core::g(e).wmg_mi_state),
              (std::vector<std::string>{"10,15=2", "9,16=2", "10,16=3", "11,16=2", "10,17=3"}));

    core::save_all(e);
    e.run_frame();
    // save_all brings the text up to date from the live grid, so file and memory agree again.
    EXPECT_EQ(non_zero(grid_of(saved_world_map(dir).wmg_mi_state)), non_zero(core::g(e).wmg_mi_state));
}

// ---------------------------------------------------------------- the field grids

TEST(WmFieldGrids, AreMadeFromTheSavedTextsAndFreedAgain) {
    bare_world w(STARCREW_DATA_DIR);
    core::load_or_create_world_map(w.e);
    // One text is spoiled to show that a single bad field does not stop the other grids from being
    // made.
    w.gl().p_wm_map.wmg_color = "damaged";
    campaign::wm_field_grids f;
    campaign::wm_wmg_create_all_grid(w.e, f);
    // The key table pairs each grid member with its text member through member pointers, so a
    // field added to the table is covered here without further code.
    for (const campaign::wm_field_key& k : campaign::wm_field_keys) {
        const platform::ds_grid& g = f.*k.grid;
        EXPECT_EQ(g.width(), 20) << k.name;
        EXPECT_EQ(g.height(), 30) << k.name;
        if (std::string(k.name) != "wmg_color") EXPECT_EQ(g, grid_of(w.gl().p_wm_map.*k.text)) << k.name;
    }
    EXPECT_EQ(f.wmg_mi_code.get(10, 17), platform::value("0_start"));
    EXPECT_EQ(f.wmg_lvl.get(13, 13), platform::value(32));
    // The damaged field still gets a grid of full size, so reading it by cell gives 0 and does not
    // miss the grid.
    EXPECT_EQ(f.wmg_color.get(13, 13), platform::value(0));
    EXPECT_TRUE(logged(w.e, "[wm_wmg_create_all_grid] wmg_color: damaged grid text"));

    campaign::wm_wmg_destroy_all_grid(f);
    // Width 0 is the mark of a freed grid.
    for (const campaign::wm_field_key& k : campaign::wm_field_keys) EXPECT_EQ((f.*k.grid).width(), 0) << k.name;
}

// ---------------------------------------------------------------- the block searches

struct block_type : platform::typed<campaign::wm_block> {};

// A started engine with a w × h grid of blocks, all hidden.
struct block_map {
    platform::engine e;
    int w, h;
    block_map(int w_, int h_) : w(w_), h(h_) {
        // The type has to be registered under this name before the loop below creates blocks by
        // it.
        e.types.add<block_type>("wm_block", "");
        start_empty(e);
        campaign::wm_block_grid(e).resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto& b = e.create("wm_block", x * 32.0, y * 32.0).as<campaign::wm_block>();
                b.my_grid_x = x;
                b.my_grid_y = y;
                // Blocks are numbered along the rows, so on a map 4 wide the cell (1, 2) is number
                // 9.
                b.my_n = y * w + x;
                b.wmg_grid_w = w;
                b.wmg_grid_h = h;
                // The grid keeps ids and not pointers, so a destroyed block leaves an id behind
                // that finds nothing.
                campaign::wm_block_grid(e).set(x, y, b.id);
            }
    }
    // Dereferences the lookup, so the block must still be alive; id() also works for one that was
    // destroyed.
    campaign::wm_block& at(int x, int y) { return *e.find<campaign::wm_block>(campaign::wm_block_grid(e).at(x, y)); }
    platform::instance_id id(int x, int y) { return campaign::wm_block_grid(e).at(x, y); }
};

TEST(WmAdjacentFindState, TakesLeftThenRightThenUpThenDownWithWrapping) {
    // Around cell (0, 0) of a 4 × 3 map: left (3, 0), right (1, 0), up (0, 2), down (0, 1).
    struct row {
        std::vector<std::pair<int, int>> cleared;
        std::pair<int, int> want;  // (-1, -1): none
    };
    // Each of the first four rows drops the previous winner, so together they fix the whole order
    // and not just the first choice.
    const row rows[] = {
        {{{3, 0}, {1, 0}, {0, 2}, {0, 1}}, {3, 0}},
        {{{1, 0}, {0, 2}, {0, 1}}, {1, 0}},
        {{{0, 2}, {0, 1}}, {0, 2}},
        {{{0, 1}}, {0, 1}},
        {{{1, 1}, {3, 2}, {0, 0}}, {-1, -1}},  // diagonals and the cell itself are no neighbours
        {{}, {-1, -1}},
    };
    for (const row& r : rows) {
        block_map m(4, 3);
        for (const auto& [x, y] : r.cleared) m.at(x, y).my_block_state = 3;
        // A negative x in the table stands for no match, which the search reports as wm_no_block.
        const platform::instance_id want = r.want.first < 0 ? campaign::wm_no_block : m.id(r.want.first, r.want.second);
        EXPECT_EQ(campaign::wm_adjacent_find_state(m.e, m.at(0, 0), 0, 0, 3), want)
            << "first cleared " << r.cleared.size();
    }
    // A neighbour whose block is gone is skipped; the state asked for is any display state.
    block_map m(4, 3);
    m.at(3, 0).my_block_state = 1;
    m.at(1, 0).my_block_state = 1;
    // Both side neighbours have the state asked for and the left one would win. Its id stays in
    // the grid after this, so the search has to look the block up and go on to the right.
    m.e.destroy(m.id(3, 0));
    EXPECT_EQ(campaign::wm_adjacent_find_state(m.e, m.at(0, 0), 0, 0, 1), m.id(1, 0));
}

TEST(WmCustomFindStateSun, TakesTheRingAroundTheSunInItsFixedOrder) {
    // The sun covers (13, 13) to (14, 14). The ring is the eight cells sharing a side with it, in
    // the order left, right, above, below; the four cells at its corners are not part of it.
    const std::pair<int, int> ring[] = {{12, 13}, {12, 14}, {15, 13}, {15, 14}, {13, 12}, {14, 12}, {13, 15}, {14, 15}};
    // Round by round the ring is cleared from one place later, so the earliest cleared cell must
    // be the answer. With first at 2, both left cells are hidden and (15, 13) is found.
    for (size_t first = 0; first < std::size(ring); ++first) {
        // Sixteen is the smallest size that holds the ring, whose largest coordinate is 15.
        block_map m(16, 16);
        for (size_t k = first; k < std::size(ring); ++k) m.at(ring[k].first, ring[k].second).my_block_state = 3;
        EXPECT_EQ(campaign::wm_custom_find_state_sun(m.e), m.id(ring[first].first, ring[first].second)) << first;
    }
    block_map m(16, 16);
    for (int y = 13; y <= 14; ++y)
        for (int x = 13; x <= 14; ++x) m.at(x, y).my_block_state = 3;  // the sun itself is not the ring
    // Two cells left of the sun, one step outside the ring, so it must not be found either.
    m.at(11, 13).my_block_state = 3;
    EXPECT_EQ(campaign::wm_custom_find_state_sun(m.e), campaign::wm_no_block);
    // A map too small for the ring has no target.
    block_map small(4, 3);
    // The ring's coordinates are fixed and lie outside a 4 × 3 grid, so the search has to report
    // no block and not wrap them round.
    EXPECT_EQ(campaign::wm_custom_find_state_sun(small.e), campaign::wm_no_block);
}

}  // namespace
