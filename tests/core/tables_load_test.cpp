// The four table loaders: the first start builds each cache, later starts only load it, and
// the builders read the files as the game does (first line of a repeated key wins, empty
// targets add nothing, missing and short files are logged and loading goes on).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/data_tables.hpp"
#include "core/tables_load.hpp"
#include "platform/engine.hpp"
#include "platform/protected_file.hpp"
#include "table_fixture.hpp"

namespace {

using core::data_tables;

// Each test plays one or more starts of the game: it fills the data folder, runs loaders on a new
// engine, then looks at that engine's tables, its log and the save folder. Both folders belong to
// the fixture and outlast a single start, so cache files are the only thing one engine passes to
// the next. The tests differ in what happens between starts: nothing, an edited table, a late file
// or a damaged cache.
class TableLoading : public ::testing::Test {
protected:
    test::temp_folder data, save;

    // A fresh engine on the test's folders, as a new start of the game.
    std::unique_ptr<platform::engine> start() {
        auto e = std::make_unique<platform::engine>();
        e->data_dir = data.str();
        e->save_dir = save.str();
        return e;
    }
    static void load_all(platform::engine& e) {
        core::load_or_build_exp_table(e);
        core::load_or_build_evo_tables(e);
        core::load_or_build_base_stat_table(e);
        core::load_or_build_item_table(e);
    }
    static bool logged(const platform::engine& e, const std::string& part) {
        const auto& l = e.log_lines();
        return std::any_of(l.begin(), l.end(), [&](const std::string& s) { return s.find(part) != s.npos; });
    }
    bool cached(const char* name) const { return std::filesystem::exists(save / name); }
};

TEST_F(TableLoading, FirstStartBuildsEveryCacheAndLaterStartsLoadThemUnchanged) {
    test::copy_shipped_tables(data.path());
    auto first = start();
    load_all(*first);
    for (const char* cache : {"dxreq.gms", "devoreq.gms", "dat_c_s.gms", "dat_i_2.gms"}) {
        EXPECT_TRUE(cached(cache)) << cache;
        // Equal tables alone could not tell a build from a load, so the log line is what shows
        // which path ran.
        EXPECT_TRUE(logged(*first, std::string(cache) + " first created")) << cache;
    }

    auto second = start();
    load_all(*second);
    for (const char* cache : {"dxreq.gms", "devoreq.gms", "dat_c_s.gms", "dat_i_2.gms"})
        EXPECT_TRUE(logged(*second, std::string(cache) + " loaded")) << cache;
    // Both references point into state held by their engines, so the two engines must stay alive
    // until the comparisons are done. The first holds what was built from the files, the second
    // what came back from the caches.
    const auto& a = first->state<data_tables>();
    const auto& b = second->state<data_tables>();
    EXPECT_EQ(a.c_exp_req_map, b.c_exp_req_map);
    EXPECT_EQ(a.c_evo_map, b.c_evo_map);
    EXPECT_EQ(a.base_stat_map, b.base_stat_map);  // reals such as 0.15 and 37.4 come back exactly
    EXPECT_EQ(a.base_item_all_map, b.base_item_all_map);
    // Text outside ASCII has to survive the cache as well, with its '#' marks as written.
    EXPECT_EQ(b.base_item_map_list().at(0).item_desc_cn, "攻击增幅 I#全体船员攻击力+20%#持续10秒");
}

TEST_F(TableLoading, AnEditedTableIsIgnoredOnceItsCacheExists) {
    test::write_file(data / "data_exp.csv", "0,0,0,0,0,0,0,0,0,0,0\n1,0,0,0,0,0,0,0,0,59,59\n");
    auto first = start();
    core::load_or_build_exp_table(*first);

    // The edit changes a value and adds a row. A rebuild would give lists of three entries with 99
    // in them, so the two entries ending in 59 can only come from the cache.
    test::write_file(data / "data_exp.csv", "0,0,0,0,0,0,0,0,0,0,0\n1,0,0,0,0,0,0,0,0,99,99\n2,0,0,0,0,0,0,0,0,1,100\n");
    auto second = start();
    core::load_or_build_exp_table(*second);
    const auto& t = second->state<data_tables>();
    EXPECT_EQ(t.c_exp_req_list(), (std::vector<double>{0, 59}));
    EXPECT_EQ(t.c_exp_req_accu_list(), (std::vector<double>{0, 59}));
    EXPECT_FALSE(logged(*second, "first created"));
}

TEST_F(TableLoading, RepeatedKeysKeepTheirFirstLine) {
    // The first three fields are joined with '_' into the key, so the first and third lines both
    // give "p_1_1" while the second gives "e_a_1s".
    test::write_file(data / "data_stat_p.csv",
                     "p,1,1,First,0.15,1,60,600,12,120,6,60,20,36,0.15,0,0,0\n"
                     "e,a,1s,Scout,0.1,1.2,24,900,8,90,2,40,75,35,0.05,35,2,0\n"
                     "p,1,1,Second,0.2,2,1,1,1,1,1,1,1,1,1,1,1,1\n");
    test::write_file(data / "evo/et1.csv", "p_1_1,p_1_2\n");
    // The second line for the same target holds only ones, so it would be plain to see if it
    // replaced or was added to the first.
    test::write_file(data / "evo/ereq1.csv", "p_1_2,12,0,4,0,0,0,0,0,0,0,0\np_1_2,1,1,1,1,1,1,1,1,1,1,1\n");
    test::write_file(data / "evo/dnat.csv", "p_1_1,p_1_2\n");
    auto e = start();
    core::load_or_build_base_stat_table(*e);
    core::load_or_build_evo_tables(*e);
    const auto& t = e->state<data_tables>();

    const auto* r = t.base_stat_map.find("p_1_1");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->stat_name, "First");
    EXPECT_EQ(r->stat_atk_max, 120);
    EXPECT_EQ(r->stat_crit, 0.15);
    // The list of kinds gets one entry per line, repeats included, while the map keeps one record
    // per key: three entries against two records. Code that walks the list can therefore meet a
    // kind twice.
    EXPECT_EQ(t.cha_prefix_full_list(), (std::vector<std::string>{"p_1_1", "e_a_1s", "p_1_1"}));
    EXPECT_EQ(t.base_stat_map.records.size(), 2u);

    const auto* req = t.c_evo_map.find_req("p_1_2");
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(*req, (core::evo_req_row{12, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TableLoading, EvolutionTablesFollowTheFileOrder) {
    // Lines with the same source add to one list in file order, so "p_1_2" leads to "p_1_5" and
    // then "p_1_4".
    test::write_file(data / "evo/et1.csv",
                     "p_1_1,\n"            // an empty target adds nothing
                     "p_1_2,p_1_5\n"
                     "p_1_2,p_1_4\n"
                     "p_1_9,p_1_10\n");
    // The first line has an empty key. The second has 4 of its 12 fields: the key and three
    // numbers, with the other eight requirements read as 0.
    test::write_file(data / "evo/ereq1.csv", ",5,0,0,0,0,0,0,0,0,0,0\np_1_5,25,5,8\n");
    test::write_file(data / "evo/dnat.csv", "p_1_1,p_1_2\np_1_2,p_1_5\n");
    auto e = start();
    core::load_or_build_evo_tables(*e);
    const auto& evo = e->state<data_tables>().c_evo_map;

    // A null result, not an empty list, is how a kind without targets appears, so callers have to
    // test for null.
    EXPECT_EQ(evo.find_tree("p_1_1"), nullptr);  // such a kind never evolves
    ASSERT_NE(evo.find_tree("p_1_2"), nullptr);
    EXPECT_EQ(*evo.find_tree("p_1_2"), (std::vector<std::string>{"p_1_5", "p_1_4"}));
    EXPECT_EQ(evo.c_evo_tree_list_map.size(), 2u);
    EXPECT_EQ(evo.c_evo_req_list_map.size(), 1u);  // the line without a target kind is skipped
    EXPECT_EQ(*evo.find_req("p_1_5"), (core::evo_req_row{25, 5, 8, 0, 0, 0, 0, 0, 0, 0, 0}));  // short line
    EXPECT_TRUE(logged(*e, "evo\\ereq1.csv:2: 4 fields, 12 expected"));
    ASSERT_EQ(evo.c_evo_tip_list_list.size(), 2u);
    EXPECT_EQ(evo.c_evo_tip_list_list[1], (core::evo_tip_row{"p_1_2", "p_1_5"}));  // tip 2
    // A short line is logged but does not keep the cache from being written; a file that cannot be
    // read does.
    EXPECT_TRUE(cached("devoreq.gms"));
}

TEST_F(TableLoading, AMissingShippedFileIsLoggedAndNoCacheIsWritten) {
    test::write_file(data / "evo/et1.csv", "p_1_1,p_1_2\n");
    test::write_file(data / "evo/dnat.csv", "p_1_1,p_1_2\n");
    auto e = start();
    core::load_or_build_evo_tables(*e);
    core::load_or_build_item_table(*e);
    EXPECT_TRUE(logged(*e, "evo\\ereq1.csv: cannot be read"));
    EXPECT_TRUE(logged(*e, "data_item.csv: cannot be read"));
    // A cache hides later changes to its tables, so one written now would make the gap permanent
    // even after the file arrived.
    EXPECT_FALSE(cached("devoreq.gms"));
    EXPECT_FALSE(cached("dat_i_2.gms"));
    const auto& t = e->state<data_tables>();
    EXPECT_EQ(t.c_evo_map.find_tree("p_1_1")->size(), 1u);  // what was there is kept
    EXPECT_TRUE(t.base_item_map_list().empty());

    // Once the file is there, the next start builds the cache.
    test::write_file(data / "evo/ereq1.csv", "p_1_2,12,0,4,0,0,0,0,0,0,0,0\n");
    // A new engine finds no cache in the save folder, so it goes back to the three files, which
    // are now complete.
    auto later = start();
    core::load_or_build_evo_tables(*later);
    EXPECT_TRUE(cached("devoreq.gms"));
    EXPECT_NE(later->state<data_tables>().c_evo_map.find_req("p_1_2"), nullptr);
}

TEST_F(TableLoading, ADamagedCacheIsSetAsideAndBuiltAgain) {
    test::copy_shipped_tables(data.path());
    auto first = start();
    core::load_or_build_item_table(*first);
    std::string bytes = test::read_file(save / "dat_i_2.gms");
    // Flips one bit in the middle byte. The length stays the same, so the damage has to be noticed
    // from the content.
    bytes[bytes.size() / 2] ^= 0x20;
    test::write_file(save / "dat_i_2.gms", bytes);

    auto second = start();
    core::load_or_build_item_table(*second);
    EXPECT_TRUE(logged(*second, "dat_i_2.gms first created"));
    EXPECT_EQ(second->state<data_tables>().base_item_all_map, first->state<data_tables>().base_item_all_map);
    // The damaged file must be kept under another name, not deleted. Only the start of that name
    // is checked, so its ending may vary.
    bool set_aside = false;
    for (const auto& f : std::filesystem::directory_iterator(save.path()))
        set_aside = set_aside || f.path().filename().string().starts_with("dat_i_2.gms.bad");
    EXPECT_TRUE(set_aside);
}

TEST_F(TableLoading, TheCachedMapsUseTheGamesKeys) {
    test::copy_shipped_tables(data.path());
    auto e = start();
    load_all(*e);
    const auto payload = [&](const char* name) {
        // A failed read becomes a JSON null, on which at() throws, so an unreadable cache fails
        // the test instead of passing unnoticed.
        return platform::protected_read((save / name).string(), {}).value_or(nlohmann::json());
    };
    const auto exp = payload("dxreq.gms");
    EXPECT_EQ(exp.at("c_exp_req_accu_list").at(40), 39821);
    const auto evo = payload("devoreq.gms");
    // Braces around two plain strings make a JSON array. They would make an object only if each
    // element were itself a pair starting with a string.
    EXPECT_EQ(evo.at("c_evo_tree_list_map").at("p_1_1"), (nlohmann::json{"p_1_2", "p_1_3"}));
    // Eleven numbers are left of the twelve fields, since the target kind has become the key.
    EXPECT_EQ(evo.at("c_evo_req_list_map").at("p_1_2").size(), 11u);
    EXPECT_EQ(evo.at("c_evo_tip_list_list").at(0), (nlohmann::json{"p_1_1", "p_1_2"}));
    const auto stat = payload("dat_c_s.gms");
    // The records of the kinds and the list of their names share one JSON object, so no kind may
    // be called "cha_prefix_full_list".
    EXPECT_EQ(stat.at("p_s_tom").at("stat_hp_max"), 780);
    EXPECT_EQ(stat.at("e_z_boss_ra").at("stat_eva"), 0.5);
    // Tied to the shipped table: adding or removing a line there changes this count.
    EXPECT_EQ(stat.at("cha_prefix_full_list").size(), 193u);
    const auto item = payload("dat_i_2.gms");
    EXPECT_EQ(item.at("base_item_map_list").at(14).at("item_prefix"), "move3");
    EXPECT_EQ(item.at("base_item_map_list").at(14).at("item_price"), 20);
}

}  // namespace
