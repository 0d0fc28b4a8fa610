/*
 * Checks the game's CSV tables against the rules the game relies on and gathers what it finds, as
 * errors and warnings, in one report instead of stopping at the first. check_tables reads the six
 * tables into numbered rows, then runs one check per subject. The stats check has to come before
 * the evolution check, because it returns the map of known kinds that evolution lines are looked
 * up in. That map and the evolution check's own maps point into the tables' rows, so the tables
 * must stay alive and unchanged meanwhile. Sprites and the world map only add checks when their
 * files can be read.
 */
#include "table_rules.hpp"

#include "support/text_form.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

namespace test {

namespace {

namespace fs = std::filesystem;

// Fields are read through at(), which gives an empty string beyond the end. A short row is
// therefore reported by check_fields and can still go through the later checks without reading out
// of range.
struct row {
    int line = 0;  // from 1
    std::vector<std::string> fields;
    const std::string& at(std::size_t i) const {
        // Static, because at() returns a reference and the empty string must outlive the call.
        static const std::string empty;
        return i < fields.size() ? fields[i] : empty;
    }
};

struct table {
    std::string name;
    bool present = false;
    std::vector<row> rows;  // lines that hold characters
    // The place shown in a finding, such as "data_exp.csv:3" for the third line of that file.
    std::string at(const row& r) const { return name + ":" + std::to_string(r.line); }
};

// Findings keep the order in which the checks make them. The first member tells errors (true) from
// warnings (false).
class report {
public:
    void error(const std::string& where, const std::string& what) { out.push_back({true, where, what}); }
    void warn(const std::string& where, const std::string& what) { out.push_back({false, where, what}); }
    std::vector<table_finding> out;
};

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// A plain decimal: an optional "-", digits, optionally "." and digits.
bool is_decimal(const std::string& s) {
    std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    // Remembers where the digits start, so that "-" and ".5" fail for having none before the
    // point. The same test after the point refuses "5.", while "-1.5" passes. A plus sign, spaces
    // and exponents are refused too.
    const std::size_t digits_from = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == digits_from) return false;
    if (i == s.size()) return true;
    if (s[i] != '.') return false;
    const std::size_t frac_from = ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i > frac_from && i == s.size();
}

// Text that is not a plain decimal counts as 0 instead of making std::stod throw, so the checks
// can go on after a bad cell. check_fields is what reports such a cell.
double num(const std::string& s) { return is_decimal(s) ? std::stod(s) : 0.0; }

// Empty fields must keep their place, because every check addresses fields by position.
std::vector<std::string> split(const std::string& s, char d) { return split_keep_empty(s, d); }

// Reads a file, checks its form (rule 2) and splits its records at commas.
table read_table(const std::string& data_dir, const std::string& name, report& rep, bool required) {
    table t;
    t.name = name;
    const text_form f = read_text_form(data_dir, name, required);
    t.present = f.present;
    for (const auto& fault : f.faults) rep.error(fault.where, fault.what);
    // Each row keeps the line number from the text form rather than its index here, so findings
    // point at the right line even when lines without characters lie in between.
    for (const auto& l : f.lines) t.rows.push_back({l.number, split(l.text, ',')});
    return t;
}

// Rule 3: field counts and numeric fields.
void check_fields(const table& t, std::size_t count, bool at_least, const std::vector<std::size_t>& numeric,
                  report& rep) {
    for (const auto& r : t.rows) {
        const std::size_t n = r.fields.size();
        // With at_least extra fields are accepted, as in data_exp.csv; otherwise the count must
        // match exactly.
        if (at_least ? n < count : n != count)
            rep.error(t.at(r), std::to_string(n) + " fields, " + (at_least ? "at least " : "") +
                                   std::to_string(count) + " expected");
        // Fields beyond the row's end are passed over, so a short row gets one count error and not
        // a second one for each number it lacks. A row of 10 fields checked for fields 9 and 10
        // has only field 9 tested.
        for (std::size_t f : numeric)
            if (f < n && !is_decimal(r.fields[f]))
                rep.error(t.at(r), "field " + std::to_string(f) + " " + in_quotes(r.fields[f]) + " is not a number");
    }
}

// Both ends are included: range(4, 17) gives the 14 indices 4 to 17.
std::vector<std::size_t> range(std::size_t from, std::size_t to) {
    std::vector<std::size_t> v(to - from + 1);
    std::iota(v.begin(), v.end(), from);
    return v;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// ---------------------------------------------------------------- the kinds

// Top grade of each crew type.
const std::map<int, int> top_grade = {{1, 10}, {2, 9}, {3, 10}, {4, 11}, {5, 9},
                                      {6, 9},  {7, 10}, {8, 9}, {9, 9},  {10, 10}};

// Keys must match exactly. A hero row whose key is not in this list is reported as an unknown kind
// and also breaks the rule that only heroes contain "p_s".
const std::vector<std::string> heroes = {"p_s_tom",     "p_s_swolf",    "p_s_sis",       "p_s_mp870",
                                         "p_s_azaline", "p_s_bobothin", "p_s_beatleman", "p_s_zaza1",
                                         "p_s_zaza2",   "p_s_zaza3",    "p_s_zaza4"};

// The list works both ways: each key here must have a stat row, and an enemy row whose key is not
// here is an error. The spelling must therefore equal the table's, letter for letter.
const std::vector<std::string> enemy_kinds = {
    "e_a_1s", "e_a_r1s", "e_a_2s", "e_a_missle", "e_a_saber", "e_a_shield", "e_b_1s", "e_b_2s", "e_b_b1s",
    "e_b_laser", "e_b_shield", "e_c_1s", "e_c_r1s", "e_c_bomb", "e_c_drill", "e_c_suicide", "e_d_1s", "e_d_r1s",
    "e_d_b1s", "e_d_2s", "e_d_suicide", "e_d_claw", "e_d_shield", "e_z_asteroid", "e_a_turret", "e_a_hurdle",
    "e_b_turret", "e_b_hurdle", "e_z_mine_shot", "e_z_mine_emp", "e_a_boss_2s", "e_a_boss_colonel",
    "e_a_boss_general", "e_a_boss_emperor", "e_a_boss_bobofat", "e_a_boss_bobothin", "e_b_boss_oracle",
    "e_c_boss_sis", "e_c_boss_leader", "e_c_boss_sidekick", "e_z_boss_arc_white", "e_z_boss_arc_ai",
    "e_z_boss_arc_black", "e_z_boss_dino1", "e_z_boss_dino2", "e_z_boss_dino3", "e_z_boss_dino4",
    "e_z_boss_dino5", "e_z_boss_dinorobo", "e_z_boss_uman1", "e_z_boss_uman2", "e_z_boss_uman3",
    "e_z_boss_blonde1", "e_z_boss_blonde2", "e_z_boss_droidsilver", "e_z_boss_guard", "e_z_boss_ra",
    "e_a_boss_fighter", "e_z_boss_droidgold", "e_b_boss_guard"};

// Bosses whose patterns hold the attack tick for at most 121 frames.
const std::set<std::string> short_hold_bosses = {
    "e_a_boss_bobothin", "e_a_boss_colonel", "e_c_boss_sis",    "e_z_boss_dino1",   "e_z_boss_dino4",
    "e_z_boss_dino5",    "e_z_boss_dinorobo", "e_z_boss_blonde1", "e_z_boss_blonde2", "e_b_boss_oracle",
    "e_z_boss_ra",       "e_b_boss_guard",   "e_z_boss_guard"};

std::string egg_of(int t) { return "p_" + std::to_string(t) + "_egg"; }
// Grade 0 is the old-age form: grade_of(3, 0) is "p_3_0", and the grades reached by evolving start
// at 1.
std::string grade_of(int t, int g) { return "p_" + std::to_string(t) + "_" + std::to_string(g); }

bool is_hero(const std::string& k) { return std::find(heroes.begin(), heroes.end(), k) != heroes.end(); }
bool is_ghost(const std::string& k) { return k == "p_g_1" || k == "p_g_2" || k == "p_g_3" || k == "p_g_4"; }
bool is_grave(const std::string& k) { return k == "p_g_egg"; }
bool is_egg(const std::string& k) {
    for (int t = 1; t <= 10; ++t)
        if (k == egg_of(t)) return true;
    return false;
}
// Compares whole keys instead of looking for "_0", so that "p_0_none" does not pass for an old
// form.
bool is_old_form(const std::string& k) {
    for (int t = 1; t <= 10; ++t)
        if (k == grade_of(t, 0)) return true;
    return false;
}
// The crew type of "p_t_..." (1 to 10), or 0.
int crew_type(const std::string& k) {
    // "p_10_egg" splits into "p", "10" and "egg" and gives 10. Heroes and ghosts, such as
    // "p_s_tom" and "p_g_1", have no number in the second part and give 0.
    const auto parts = split(k, '_');
    if (parts.size() < 3 || parts[0] != "p") return 0;
    for (int t = 1; t <= 10; ++t)
        if (parts[1] == std::to_string(t)) return t;
    return 0;
}
// Never fights: eggs, the grave and the empty room.
bool is_still(const std::string& k) { return is_egg(k) || is_grave(k) || k == "p_0_none"; }

// For each crew type this takes the egg and the grades from 0 to the top, so type 4 with top grade
// 11 adds 13 keys. The empty room "p_0_none" is left out, because its absence is only worth a
// warning.
std::set<std::string> required_kinds() {
    std::set<std::string> s(heroes.begin(), heroes.end());
    for (const auto& [t, top] : top_grade) {
        s.insert(egg_of(t));
        for (int g = 0; g <= top; ++g) s.insert(grade_of(t, g));
    }
    for (const char* k : {"p_g_1", "p_g_2", "p_g_3", "p_g_4", "p_g_egg"}) s.insert(k);
    s.insert(enemy_kinds.begin(), enemy_kinds.end());
    return s;
}

// ---------------------------------------------------------------- data_exp.csv

void check_exp(const table& t, report& rep) {
    if (!t.present) return;
    check_fields(t, 11, true, {9, 10}, rep);
    // One line for each level from 0 to 40.
    if (t.rows.size() != 41) rep.error(t.name, std::to_string(t.rows.size()) + " lines, 41 expected");
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const row& r = t.rows[i];
        const double req = num(r.at(9)), accu = num(r.at(10));
        if (i == 0 && accu != 0) rep.error(t.at(r), "field 10 of level 0 must be 0");
        // Level 0 has no line before it, so the comparisons with the previous total start at level
        // 1.
        if (i > 0) {
            const double prev = num(t.rows[i - 1].at(10));
            if (!(accu > prev)) rep.error(t.at(r), "field 10 does not rise above the previous line's");
            if (!(req > 0)) rep.error(t.at(r), "field 9 must be above 0");
            // Totals should add up: after a total of 100, a field 9 of 50 calls for 150. A total
            // that still rises but does not add up is only a warning.
            if (accu != prev + req) rep.warn(t.at(r), "field 10 is not the previous total plus field 9");
        }
    }
}

// ---------------------------------------------------------------- data_stat_p.csv

struct stat_row {
    // Points into the table's rows, so a stat_row is valid only as long as that table lives and
    // its row list is not changed.
    const row* r;
    std::string key;
    double f(std::size_t i) const { return num(r->at(i)); }
};

std::map<std::string, stat_row> check_stats(const table& t, report& rep) {
    std::map<std::string, stat_row> kinds;
    if (!t.present) return kinds;
    // Fields 0 to 2 form the key, and field 3 is not tested for being a number.
    check_fields(t, 18, false, range(4, 17), rep);
    const auto required = required_kinds();
    for (const auto& r : t.rows) {
        // The first three fields joined: "p", "1" and "egg" give "p_1_egg", the form in which the
        // evolution tables name a kind.
        const std::string key = r.at(0) + "_" + r.at(1) + "_" + r.at(2);
        const std::string at = t.at(r);
        if (r.at(0) != "p" && r.at(0) != "e") rep.error(at, "field 0 " + in_quotes(r.at(0)) + " is not \"p\" or \"e\"");
        // emplace leaves the map alone when the key is already there, so the first row of a key
        // counts and a repeated one is reported and checked no further.
        if (!kinds.emplace(key, stat_row{&r, key}).second) {
            rep.error(at, "duplicate key " + in_quotes(key));
            continue;
        }
        if (!required.contains(key) && key != "p_0_none") rep.error(at, "unknown kind " + in_quotes(key));
        const bool crew = r.at(0) == "p";
        // Substring rules: the game classes kinds by what their keys contain.
        if (!crew && contains(key, "p_")) rep.error(at, in_quotes(key) + ": an enemy key contains \"p_\"");
        if (crew && contains(key, "boss")) rep.error(at, in_quotes(key) + ": a crew key contains \"boss\"");
        if (contains(key, "egg") && !is_egg(key) && !is_grave(key))
            rep.error(at, in_quotes(key) + ": only eggs and the grave contain \"egg\"");
        if (contains(key, "p_g_") && !is_ghost(key) && !is_grave(key))
            rep.error(at, in_quotes(key) + ": only ghosts and the grave contain \"p_g_\"");
        if (contains(key, "p_s") && !is_hero(key)) rep.error(at, in_quotes(key) + ": only heroes contain \"p_s\"");
        // The empty room never ages, so its "_0" is harmless.
        if (crew && contains(key, "_0") && !is_old_form(key) && key != "p_0_none")
            rep.error(at, in_quotes(key) + ": only old-age forms contain \"_0\"");

        const stat_row s{&r, key};
        if (!(s.f(5) > 0)) rep.error(at, "stat_rate must be above 0");
        // Both speed fields must pass. Eggs, the grave and the empty room are exempt because they
        // never fight; the hit point rule below exempts them as well.
        if (crew && !is_still(key) && !(s.f(12) > 0 && s.f(13) > 0)) rep.error(at, "crew stat_spd must be above 0");
        if (!crew && !(s.f(12) >= 1 && s.f(13) >= 1)) rep.error(at, "enemy stat_spd must be at least 1");
        if (s.f(15) < 0 || s.f(15) > 100) rep.error(at, "stat_atk_odd must be 0 to 100");
        if (s.f(17) < 0 || s.f(17) > 1) rep.error(at, "stat_eva must be 0 to 1");
        if (!is_still(key) && !(s.f(7) > 0)) rep.error(at, "stat_hp_max must be above 0");
        if (!crew && contains(key, "boss")) {
            // The larger of the two speed fields decides. At 150 a boss from short_hold_bosses is
            // an error, since its limit is 120, while another boss gets only the warning for above
            // 60 and becomes an error above 210.
            const double spd = std::max(s.f(12), s.f(13));
            if (short_hold_bosses.contains(key) && spd > 120)
                rep.error(at, "stat_spd above 120: the boss never attacks from its holds");
            else if (spd > 210)
                rep.error(at, "stat_spd above 210");
            else if (spd > 60)
                rep.warn(at, "stat_spd above 60");
        }
    }
    // The other direction of the unknown-kind rule: every required kind must have had a row.
    for (const auto& k : required)
        if (!kinds.contains(k)) rep.error(t.name, "no row for " + in_quotes(k));
    if (!kinds.contains("p_0_none")) rep.warn(t.name, "no row for \"p_0_none\"");
    // The discovery screen lists the rows in file order.
    for (int ty = 1; ty <= 10; ++ty) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < t.rows.size(); ++i)
            if (t.rows[i].at(0) == "p" && t.rows[i].at(1) == std::to_string(ty)) at.push_back(i);
        // The rows stand together when the span from first to last equals their number. Indices 3
        // to 7 span 5, so five rows pass, while four rows would mean a foreign one in between.
        if (!at.empty() && at.back() - at.front() + 1 != at.size())
            rep.warn(t.name, "the rows of crew type " + std::to_string(ty) + " are not together");
    }
    return kinds;
}

// ---------------------------------------------------------------- evolution

using req_row = std::vector<double>;  // age, then meals of feeds 0 to 9

void check_evolution(const table& et1, const table& ereq1, const table& dnat,
                     const std::map<std::string, stat_row>& kinds, const std::set<std::string>* sprites,
                     const std::optional<int>& max_tip, report& rep) {
    if (et1.present) check_fields(et1, 2, false, {}, rep);
    if (ereq1.present) check_fields(ereq1, 12, false, range(1, 11), rep);
    if (dnat.present) check_fields(dnat, 2, false, {}, rep);

    // Reports a kind without a stat row and, when the sprite list could be read, one without an
    // idle picture; for "p_1_1" that is "spr_cha_p_1_1_idle".
    const auto need_kind = [&](const table& t, const row& r, const std::string& k) {
        if (!kinds.contains(k)) rep.error(t.at(r), in_quotes(k) + " has no data_stat_p.csv row");
        if (sprites && !sprites->contains("spr_cha_" + k + "_idle"))
            rep.error(t.at(r), in_quotes(k) + " has no idle picture \"spr_cha_" + k + "_idle\"");
    };

    std::map<std::string, req_row> reqs;
    // Filled side by side with reqs under the same keys, so that a later finding about a
    // requirement can name its ereq1.csv line.
    std::map<std::string, const row*> req_line;
    for (const auto& r : ereq1.rows) {
        const std::string& k = r.at(0);
        if (k.empty()) continue;
        need_kind(ereq1, r, k);
        // As with the stats, the first row of a target counts and later ones are only reported.
        if (reqs.contains(k)) {
            rep.error(ereq1.at(r), "duplicate target " + in_quotes(k));
            continue;
        }
        req_row v;
        // Field f lands at index f - 1: the age at 0 and the meals of feeds 0 to 9 at 1 to 10. The
        // sums below therefore start at begin() + 1.
        for (std::size_t f = 1; f <= 11; ++f) v.push_back(num(r.at(f)));
        reqs.emplace(k, v);
        req_line.emplace(k, &r);
        const double meals = std::accumulate(v.begin() + 1, v.end(), 0.0);
        // Two days of the age are not counted for meals: a target with age 10 may ask for 8, and
        // the ninth brings the warning.
        if (meals > v[0] - 2) rep.warn(ereq1.at(r), "more meals than the age allows");
        if (std::count_if(v.begin() + 1, v.end(), [](double m) { return m != 0; }) > 4)
            rep.warn(ereq1.at(r), "more than 4 meal kinds (the tips screen shows four)");
    }

    // Targets stay in file order under their source, which the sibling check below depends on.
    // edges holds the same pairs as a set, for looking up the tips.
    std::map<std::string, std::vector<std::pair<std::string, const row*>>> trees;
    std::set<std::pair<std::string, std::string>> edges;
    for (const auto& r : et1.rows) {
        const std::string &src = r.at(0), &dst = r.at(1);
        need_kind(et1, r, src);
        // A line without a target is allowed and adds nothing to trees; its source must still be a
        // known kind.
        if (dst.empty()) continue;
        need_kind(et1, r, dst);
        trees[src].push_back({dst, &r});
        edges.insert({src, dst});
        if (!reqs.contains(dst)) rep.error(et1.at(r), "target " + in_quotes(dst) + " has no ereq1.csv row");
        if (is_old_form(src) || is_grave(src)) rep.error(et1.at(r), in_quotes(src) + " must not evolve");
        if (is_ghost(src)) rep.warn(et1.at(r), "ghost " + in_quotes(src) + " evolves");
        if (is_hero(src) != is_hero(dst)) rep.error(et1.at(r), "heroes evolve only into heroes");
        // Heroes, ghosts and the grave have crew type 0, so as sources they are exempt. A source
        // with a type gets the warning also when its target has none.
        if (crew_type(src) != 0 && crew_type(src) != crew_type(dst))
            rep.warn(et1.at(r), in_quotes(src) + " leaves its crew type");
    }

    // Eggs hatch into grade 1 of their type, by age alone.
    for (int ty = 1; ty <= 10; ++ty) {
        const auto it = trees.find(egg_of(ty));
        if (it == trees.end()) {
            rep.error(et1.name, "no line for " + in_quotes(egg_of(ty)));
            continue;
        }
        // The list cannot be empty here, because a source enters trees only together with its
        // first target.
        const row& first = *it->second.front().second;
        if (it->second.size() != 1 || it->second.front().first != grade_of(ty, 1))
            rep.error(et1.at(first), in_quotes(egg_of(ty)) + " must have the one target " + in_quotes(grade_of(ty, 1)));
        // Looked up by the grade 1 key and not by the target listed for the egg, so the age and
        // meal limits are tested even when the egg's line names something else.
        const auto req = reqs.find(grade_of(ty, 1));
        if (req == reqs.end()) continue;
        const row& rr = *req_line.at(grade_of(ty, 1));
        if (req->second[0] > 9) rep.error(ereq1.at(rr), "an egg turns sick on day 10: age must be 9 or less");
        if (std::any_of(req->second.begin() + 1, req->second.end(), [](double m) { return m != 0; }))
            rep.error(ereq1.at(rr), "an egg cannot eat: meals must be 0");
    }

    // A later sibling that needs at least as much as an earlier one is never chosen.
    for (const auto& [src, list] : trees)
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                // a is the earlier target in the file and b the later one; a pair in which either
                // has no requirement cannot be compared.
                const auto a = reqs.find(list[i].first), b = reqs.find(list[j].first);
                if (a == reqs.end() || b == reqs.end()) continue;
                bool covers = true;
                // True only if b asks for at least as much as a in the age and in all ten meals,
                // equal values included. With age 5 against 6 and the same meals, whatever
                // satisfies b already satisfies a. One smaller value in b is enough to keep it
                // within reach.
                for (std::size_t c = 0; c < a->second.size(); ++c) covers = covers && b->second[c] >= a->second[c];
                if (covers)
                    rep.error(et1.at(*list[j].second), in_quotes(list[j].first) + " can never be chosen after " +
                                                           in_quotes(list[i].first));
            }

    // Coverage: every grade is reachable from its egg, the zaza forms from zaza1.
    const auto reachable = [&](const std::string& from) {
        std::set<std::string> seen{from};
        std::vector<std::string> todo{from};
        while (!todo.empty()) {
            const std::string k = todo.back();
            todo.pop_back();
            if (const auto it = trees.find(k); it != trees.end())
                for (const auto& [next, r] : it->second)
                    if (seen.insert(next).second) todo.push_back(next);
        }
        return seen;
    };
    for (const auto& [ty, top] : top_grade) {
        const auto seen = reachable(egg_of(ty));
        // Starts at 1, as the old-age form of grade 0 does not have to be reached by evolving.
        for (int g = 1; g <= top; ++g)
            if (!seen.contains(grade_of(ty, g)))
                rep.warn(et1.name, in_quotes(grade_of(ty, g)) + " is not reachable from its egg");
    }
    const auto zaza = reachable("p_s_zaza1");
    for (const char* k : {"p_s_zaza2", "p_s_zaza3", "p_s_zaza4"})
        if (!zaza.contains(k)) rep.warn(et1.name, in_quotes(k) + " is not reachable from \"p_s_zaza1\"");

    // Tips.
    if (!dnat.present) return;
    if (dnat.rows.size() > 40) rep.error(dnat.name, std::to_string(dnat.rows.size()) + " tips; at most 40 are shown");
    // Tips are counted from 1: if a cell names tip 12, at least 12 rows are needed. Without a
    // readable world map this test is skipped.
    if (max_tip && static_cast<int>(dnat.rows.size()) < *max_tip)
        rep.error(dnat.name, "a \"dnatip\" cell names tip " + std::to_string(*max_tip) + " but there are only " +
                                 std::to_string(dnat.rows.size()));
    for (const auto& r : dnat.rows) {
        need_kind(dnat, r, r.at(0));
        need_kind(dnat, r, r.at(1));
        if (!reqs.contains(r.at(1))) rep.error(dnat.at(r), in_quotes(r.at(1)) + " has no ereq1.csv row");
        // The tip must repeat a source and target pair of et1.csv. Two known kinds that do not
        // follow each other there bring the warning.
        if (!edges.contains({r.at(0), r.at(1)})) rep.warn(dnat.at(r), "the tip is not an et1.csv edge");
    }
}

// ---------------------------------------------------------------- data_item.csv

void check_items(const table& t, const std::optional<int>& item_frames, report& rep) {
    if (!t.present) return;
    check_fields(t, 7, false, {1, 2, 3}, rep);
    if (t.rows.size() > 15) rep.error(t.name, std::to_string(t.rows.size()) + " items, at most 15 fit the shop");
    for (const auto& r : t.rows) {
        // Only the letters of the prefix make the category, so "atk_1" reads as "atk"; digits and
        // signs are dropped.
        std::string letters;
        for (char c : r.at(0))
            if (std::isalpha(static_cast<unsigned char>(c))) letters.push_back(c);
        if (letters != "atk" && letters != "def" && letters != "spd" && letters != "heal" && letters != "move")
            rep.error(t.at(r), "prefix " + in_quotes(r.at(0)) + " reads as the unknown category " + in_quotes(letters));
        if (!(num(r.at(1)) > 0)) rep.error(t.at(r), "item_efx must be above 0");
        if (!(num(r.at(2)) > 0)) rep.error(t.at(r), "item_duration must be above 0");
        const double price = num(r.at(3));
        // The cast cuts off the fraction, so 2.5 becomes 2 and differs from the price. It is
        // reached only for prices above 0.
        if (!(price > 0) || price != static_cast<double>(static_cast<long long>(price)))
            rep.error(t.at(r), "item_price must be a whole number above 0");
        for (std::size_t f = 4; f <= 6; ++f)
            if (r.at(f).empty()) rep.error(t.at(r), "description " + std::to_string(f) + " is empty");
    }
    // Spare frames are fine; only fewer frames than items is an error. The test is skipped when no
    // frame count could be read.
    if (item_frames && *item_frames < static_cast<int>(t.rows.size()))
        rep.error(t.name, "\"spr_item\" has " + std::to_string(*item_frames) + " frames for " +
                              std::to_string(t.rows.size()) + " items");
}

// ---------------------------------------------------------------- other files, when present

struct sprite_facts {
    std::set<std::string> names;
    // Stays empty unless the "spr_item" line has a plain number in field 2.
    std::optional<int> item_frames;
};

std::optional<sprite_facts> read_sprites(const std::string& data_dir) {
    std::ifstream in(fs::path(data_dir) / "sprites.csv", std::ios::binary);
    // No value is different from an empty set of names: with an empty set every kind would be
    // reported as having no picture, while no value turns the picture check off.
    if (!in) return std::nullopt;
    sprite_facts s;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so a Windows line ending leaves a carriage return,
        // which would otherwise stick to the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto f = split(line, ',');
        if (f.empty() || f[0].empty()) continue;
        s.names.insert(f[0]);
        if (f[0] == "spr_item" && f.size() > 2 && is_decimal(f[2])) s.item_frames = static_cast<int>(num(f[2]));
    }
    return s;
}

// The largest tip number a "dnatip" cell of the world map names.
std::optional<int> read_max_tip(const std::string& data_dir) {
    std::ifstream in(fs::path(data_dir) / "wm_grid.csv", std::ios::binary);
    if (!in) return std::nullopt;
    // Stays 0 when the map names no tip, and the comparison with the number of tips then cannot
    // fail.
    int best = 0;
    std::string line;
    while (std::getline(in, line))
        for (const auto& cell : split(line, ',')) {
            // Empty parts are dropped before counting, so the third part means the third that
            // holds text. In "a|b|dnatip12" that is "dnatip12", whose digits give 12.
            std::vector<std::string> sub;
            for (auto& s : split(cell, '|'))
                if (!s.empty()) sub.push_back(s);
            if (sub.size() < 3 || !contains(sub[2], "dnatip")) continue;
            std::string digits;
            for (char c : sub[2])
                if (std::isdigit(static_cast<unsigned char>(c))) digits.push_back(c);
            if (!digits.empty()) best = std::max(best, std::stoi(digits));
        }
    return best;
}

}  // namespace

// The six tables are read first, so their form faults come before the findings of the checks. The
// locals live to the end of the call, which keeps the pointers in kinds and the one to the sprite
// names valid, and the findings returned are text of their own.
std::vector<table_finding> check_tables(const std::string& data_dir) {
    report rep;
    const table exp = read_table(data_dir, "data_exp.csv", rep, true);
    const table stats = read_table(data_dir, "data_stat_p.csv", rep, true);
    const table items = read_table(data_dir, "data_item.csv", rep, true);
    const table et1 = read_table(data_dir, "evo/et1.csv", rep, true);
    const table ereq1 = read_table(data_dir, "evo/ereq1.csv", rep, true);
    const table dnat = read_table(data_dir, "evo/dnat.csv", rep, true);
    const auto sprites = read_sprites(data_dir);
    const auto max_tip = read_max_tip(data_dir);

    check_exp(exp, rep);
    const auto kinds = check_stats(stats, rep);
    check_evolution(et1, ereq1, dnat, kinds, sprites ? &sprites->names : nullptr, max_tip, rep);
    check_items(items, sprites ? sprites->item_frames : std::nullopt, rep);
    return rep.out;
}

}  // namespace test
