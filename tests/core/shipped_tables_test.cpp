// The shipped tables against their content rules, and the rules against broken copies of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>

#include "core/data_tables.hpp"
#include "core/tables_load.hpp"
#include "platform/engine.hpp"
#include "table_fixture.hpp"
#include "table_rules.hpp"

namespace {

// Errors fail the test without stopping it, so one run reports them all; warnings are printed and
// leave the result alone.
TEST(ShippedTables, FollowTheContentRules) {
    const auto findings = test::check_tables(test::shipped_data().string());
    for (const auto& f : findings) {
        if (f.error)
            ADD_FAILURE() << f.where << ": " << f.what;
        else
            std::cout << "warning: " << f.where << ": " << f.what << "\n";
    }
}

// The save folder is new, so there are no tables from an earlier run to load. Each log line must
// then be a notice of first creation, and any other line counts as a complaint.
TEST(ShippedTables, LoadWithoutAComplaint) {
    test::temp_folder save;
    platform::engine e;
    e.data_dir = test::shipped_data().string();
    e.save_dir = save.str();
    core::load_or_build_exp_table(e);
    core::load_or_build_evo_tables(e);
    core::load_or_build_base_stat_table(e);
    core::load_or_build_item_table(e);
    for (const auto& line : e.log_lines())
        EXPECT_NE(line.find(" first created"), std::string::npos) << line;

    // The sizes are fixed on purpose: adding or removing a row in a shipped table means changing
    // the number here too.
    const auto& t = e.state<core::data_tables>();
    EXPECT_EQ(t.c_exp_req_list().size(), 41u);
    EXPECT_EQ(t.c_exp_req_accu_list().back(), 39821);
    EXPECT_EQ(t.cha_prefix_full_list().size(), 193u);
    EXPECT_EQ(t.base_stat_map.records.size(), 193u);
    // The tree maps a source to the list of its targets, so its size counts sources. Adding up the
    // lists gives the number of evolutions, one for each of the 123 lines of the file.
    std::size_t edges = 0;
    for (const auto& [src, list] : t.c_evo_tree_list_map()) edges += list.size();
    EXPECT_EQ(edges, 123u);
    EXPECT_EQ(t.c_evo_req_list_map().size(), 99u);
    EXPECT_EQ(t.c_evo_tip_list_list().size(), 40u);
    EXPECT_EQ(t.base_item_map_list().size(), 15u);
    // The new game's crew and the tutorial's enemies.
    for (const char* k : {"p_s_tom", "p_1_1", "p_2_1", "e_a_1s", "e_a_r1s"})
        EXPECT_NE(t.base_stat_map.find(k), nullptr) << k;
}

// ---------------------------------------------------------------- the rules catch faults

std::string replace_line(std::string text, int line, const std::string& with) {
    // Lines count from 1, so the loop steps over line - 1 newlines. The line must exist: past the
    // last newline npos + 1 wraps to 0 and the search starts again at the top. The line's own
    // newline stays in place.
    std::size_t from = 0;
    for (int i = 1; i < line; ++i) from = text.find('\n', from) + 1;
    const std::size_t to = text.find('\n', from);
    return text.replace(from, to - from, with);
}
std::string insert_line(std::string text, int line, const std::string& what) {
    std::size_t at = 0;
    for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
    return text.insert(at, what + "\n");
}
std::string remove_line_starting(std::string text, const std::string& start) {
    // The search takes the first match anywhere, so the given start must not occur earlier inside
    // another line. Without a match the text comes back unchanged, and the case then fails for
    // want of its finding.
    const std::size_t at = text.find(start);
    return at == std::string::npos ? text : text.erase(at, text.find('\n', at) + 1 - at);
}
std::string line_at(const std::string& text, int line) {
    // The newline is left out, so the result can be handed straight to insert_line, which adds its
    // own.
    std::size_t from = 0;
    for (int i = 1; i < line; ++i) from = text.find('\n', from) + 1;
    return text.substr(from, text.find('\n', from) - from);
}

// A case is one edit to one file and the finding it must cause. The place may be in another file
// than the edit: a changed requirement can make a line of the tree wrong. A place without a line
// number stands for a fault of the whole file.
struct broken_case {
    const char* name;
    const char* file;
    std::function<std::string(const std::string&)> edit;
    const char* where;  // the finding's place starts with this
    const char* what;   // and its text contains this
};

// Field numbers in the messages count from 0: in "1,0,0,0,0,0,0,0,0,0,59" field 9 is the last
// zero, before the total of 59. Appended rows get the next line number, so 194 follows the 193
// rows of kinds and 124 the 123 evolutions. A change in the length of a shipped table shifts these
// numbers.
TEST(TableRules, NameTheFileAndLineOfEachFault) {
    const broken_case cases[] = {
        {"total falls", "data_exp.csv", [](auto t) { return replace_line(t, 6, "5,0,0,0,0,0,0,0,0,144,300"); },
         "data_exp.csv:6", "does not rise"},
        {"zero step", "data_exp.csv", [](auto t) { return replace_line(t, 2, "1,0,0,0,0,0,0,0,0,0,59"); },
         "data_exp.csv:2", "field 9 must be above 0"},
        {"42 levels", "data_exp.csv", [](auto t) { return t + "41,0,0,0,0,0,0,0,0,2600,42421\n"; }, "data_exp.csv",
         "42 lines, 41 expected"},
        {"byte-order mark", "data_exp.csv", [](auto t) { return "\xEF\xBB\xBF" + t; }, "data_exp.csv:1",
         "byte-order mark"},
        {"duplicate kind", "data_stat_p.csv", [](auto t) { return insert_line(t, 3, line_at(t, 2)); },
         "data_stat_p.csv:3", "duplicate key \"p_1_1\""},
        {"missing boss", "data_stat_p.csv", [](auto t) { return remove_line_starting(t, "e,z,boss_ra,"); },
         "data_stat_p.csv", "no row for \"e_z_boss_ra\""},
        {"boss in a crew key", "data_stat_p.csv",
         [](auto t) { return t + "p,1,boss,Boss Gunner,0.15,1,60,600,12,120,6,60,20,36,0.15,0,0,0\n"; },
         "data_stat_p.csv:194", "a crew key contains \"boss\""},
        {"odds above 100", "data_stat_p.csv",
         [](auto t) { return replace_line(t, 134, "e,a,1s,Scout,0.1,1.2,24,900,8,90,2,40,75,35,0.05,135,2,0"); },
         "data_stat_p.csv:134", "stat_atk_odd"},
        {"slow boss", "data_stat_p.csv",
         [](auto t) {
             // The row keeps its eighteen fields and its key, so the rule about attacking is
             // reached without a complaint about the row's form.
             return replace_line(t, 165, "e,a,boss_colonel,Colonel,0.1,1.2,480,18000,11.2,126,3.2,64,130,30,0.1,70,2,0.4");
         },
         "data_stat_p.csv:165", "never attacks"},
        {"text for a number", "data_stat_p.csv",
         [](auto t) { return replace_line(t, 2, "p,1,1,Gunner,0.15,1,x60,600,12,120,6,60,20,36,0.15,0,0,0"); },
         "data_stat_p.csv:2", "field 6 \"x60\" is not a number"},
        {"hidden sibling", "evo/ereq1.csv",
         [](auto t) { return replace_line(t, 3, "p_1_3,12,4,4,0,0,0,0,0,0,0,0"); }, "evo/et1.csv:3",
         "\"p_1_3\" can never be chosen after \"p_1_2\""},
        {"target without requirement", "evo/ereq1.csv", [](auto t) { return remove_line_starting(t, "p_1_10,"); },
         "evo/et1.csv:12", "target \"p_1_10\" has no ereq1.csv row"},
        {"egg eats", "evo/ereq1.csv", [](auto t) { return replace_line(t, 1, "p_1_1,2,1,0,0,0,0,0,0,0,0,0"); },
         "evo/ereq1.csv:1", "meals must be 0"},
        {"egg too slow", "evo/ereq1.csv", [](auto t) { return replace_line(t, 1, "p_1_1,10,0,0,0,0,0,0,0,0,0,0"); },
         "evo/ereq1.csv:1", "9 or less"},
        {"old form evolves", "evo/et1.csv", [](auto t) { return t + "p_1_0,p_1_1\n"; }, "evo/et1.csv:124",
         "\"p_1_0\" must not evolve"},
        {"crew into hero", "evo/et1.csv", [](auto t) { return t + "p_1_10,p_s_zaza2\n"; }, "evo/et1.csv:124",
         "heroes evolve only into heroes"},
        {"unknown kind", "evo/et1.csv", [](auto t) { return t + "p_2_9,p_2_10\n"; }, "evo/et1.csv:124",
         "\"p_2_10\" has no data_stat_p.csv row"},
        {"no final newline", "evo/et1.csv", [](auto t) { return t.substr(0, t.size() - 1); }, "evo/et1.csv:123",
         "no final newline"},
        {"empty line", "evo/dnat.csv", [](auto t) { return insert_line(t, 5, ""); }, "evo/dnat.csv:5",
         "empty line"},
        {"41 tips", "evo/dnat.csv", [](auto t) { return t + "p_1_9,p_1_10\n"; }, "evo/dnat.csv",
         "at most 40 are shown"},
        {"category with a stray letter", "data_item.csv",
         [](auto t) { return replace_line(t, 1, "atk_s,20,10,10,a,b,c"); }, "data_item.csv:1",
         "unknown category \"atks\""},
        {"comma in a description", "data_item.csv",
         [](auto t) { return replace_line(t, 2, "atk2,35,15,25,Attack Boost II,All crew,攻击,攻擊"); },
         "data_item.csv:2", "8 fields, 7 expected"},
        {"price with cents", "data_item.csv", [](auto t) { return replace_line(t, 3, "atk3,50,20,49.5,a,b,c"); },
         "data_item.csv:3", "whole number"},
        {"sixteen items", "data_item.csv", [](auto t) { return t + "heal4,10,10,10,a,b,c\n"; }, "data_item.csv",
         "at most 15"},
        {"CR line ends", "data_item.csv",
         [](auto t) {
             std::string out;
             for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return out;
         },
         "data_item.csv:1", "CR in line end"},
    };
    for (const auto& c : cases) {
        test::temp_folder dir;
        // Each case starts from a full copy of the shipped tables, so earlier edits do not add up
        // and rules that compare two files still find both.
        test::copy_shipped_tables(dir.path());
        test::write_file(dir / c.file, c.edit(test::read_file(dir / c.file)));
        const auto findings = test::check_tables(dir.str());
        // Other findings are allowed beside the expected one, as a single edit can break several
        // rules. A warning with the right text is not enough; it has to be an error.
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const test::table_finding& f) {
            return f.error && f.where.starts_with(c.where) && f.what.find(c.what) != std::string::npos;
        });
        // The findings are gathered into the failure message, so a case whose wording or line
        // number has moved shows what was reported instead.
        std::string all;
        for (const auto& f : findings) all += "\n  " + f.where + ": " + f.what;
        EXPECT_TRUE(found) << c.name << ": no error \"" << c.where << ": ..." << c.what << "\"; got:" << all;
    }
}

}  // namespace
