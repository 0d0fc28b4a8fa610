/*
 * Turns the grid file into a table of cells and tests it, the main order and the story list
 * against the rules the game relies on. check_world_map reads the grid once and hands the same
 * read-only table to each check, so the checks share no state but the findings they append to.
 * Most checks look at cells or list entries one by one. Reachability instead plays the campaign:
 * campaign_sim keeps the set of won codes and floods the map from the start, and the caller adds
 * wins between floods. A broken rule is reported and the checks go on, so one run lists many
 * problems.
 */
#include "world_map_rules.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <queue>
#include <vector>

namespace test {

namespace {

// Codes with an entry in the battle's boss table (they fix a theme, and most bring bosses).
const std::set<std::string> boss_table = {
    "02spcsta2", "02shop2", "03flt5",     "04rebhid8", "05rebhq11", "06bat12",   "07flt15",   "08spcsta18",
    "09plaa19",  "10reb22", "11plab24",   "12rui28",   "13reb29",   "14sunreb32", "15rag1",   "15rag2",
    "15rag3",    "15rag4",  "16sunra38",  "din1",      "din2",      "din3",      "din4",      "din5",
    "dinrob",    "azaline", "bfat",       "bthin",     "uman1",     "uman2",     "blonde",    "droid10",
    "droid16",   "droid23", "droid28",    "droid32",   "droid33",   "planet_2",  "planet_3",  "planet_4",
    "planet_5",  "planet_6", "planet_7",  "planet_8",  "trade_4",   "trade_5",   "trade_6",   "trade_7",
    "trade_8",   "trade_9", "trade_10"};
// The droid codes that are also in boss_table. A new droid boss has to be added to both sets, or
// check_cells reports its cell as a droid code without a boss.
const std::set<std::string> droid_codes = {"droid10", "droid16", "droid23", "droid28", "droid32", "droid33"};
// The sun's second stage waits for these four. They share the story prefix "15rag", which is why
// check_stories accepts that prefix although no cell carries it.
const std::set<std::string> guardians = {"15rag1", "15rag2", "15rag3", "15rag4"};
const std::vector<std::string> dinosaurs = {"din1", "din2", "din3", "din4", "din5"};
// The story keys the rules name, without which their scenes never play.
const std::vector<std::string> rule_stories = {"0_start_1",  "0tutwm_1",   "0tutwm_1b", "0tutba_1", "0tutcab_1",
                                               "0tutcab_1c", "0tutcab_1b", "0tutcab_2", "0tutpuz_1"};
const char* const sun_code = "14sunreb32";
// The sun is a block of two by two cells, so its code stands on four cells and the check for
// repeated codes in the main order exempts it.
constexpr int sun_cells[4][2] = {{13, 13}, {14, 13}, {13, 14}, {14, 14}};
// The finding text in check_places spells this position out, so the two have to change together.
constexpr int start_x = 10, start_y = 17;

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A plain whole number from lo to hi.
bool whole_in(const std::string& s, int lo, int hi) {
    // The length is tested before std::stoi, which throws on a number too large for int; six
    // digits reach 999999 at most.
    if (!plain_whole(s) || s.size() > 6) return false;
    const int v = std::stoi(s);
    return v >= lo && v <= hi;
}

// Collects digits from anywhere in the text, so "dnatip1x2" gives "12". The caller has to rebuild
// the code from the result and compare, as check_cells does, to notice the stray letter.
std::string digits_of(const std::string& s) {
    std::string d;
    for (const char c : s)
        if (std::isdigit(static_cast<unsigned char>(c))) d.push_back(c);
    return d;
}

// One map cell with its sub-fields copied out. The row pointer refers to a record inside the
// content file, which therefore has to outlive the grid.
struct cell {
    int x = 0, y = 0;
    const content_record* row = nullptr;
    // While this is false the texts below may come from the wrong sub-fields, because read_grid
    // closes up the gaps.
    bool whole = false;  // exactly eight non-empty sub-fields
    std::string lvl, code, spr, du, req, unlock;
    std::string where() const { return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

// The map as a flat table. It holds exactly w * h cells even when rows differ in length, and at()
// relies on that when it computes an index.
class grid_view {
public:
    int w = 0, h = 0;
    std::vector<cell> cells;  // row by row; a missing field gives an empty cell
    // Gives null outside the grid instead of wrapping round. Callers that treat the map as a torus
    // have to wrap the coordinates first, as reachable() does.
    const cell* at(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return nullptr;
        return &cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
    // The pointers refer into the cells vector, so they stay valid only as long as no cell is
    // added or removed.
    std::vector<const cell*> with_code(const std::string& code) const {
        std::vector<const cell*> out;
        for (const cell& c : cells)
            if (c.code == code) out.push_back(&c);
        return out;
    }
    bool has(const std::string& code) const { return !with_code(code).empty(); }
};

// ---------------------------------------------------------------- the campaign simulation

// Which code a cell offers with the codes won so far (nothing while it cannot be played).
class campaign_sim {
public:
    // Keeps a reference to the grid, not a copy, so the grid has to outlive the simulation.
    explicit campaign_sim(const grid_view& g) : g_(g) {}
    // Grows from outside: check_reachability inserts codes here, and the other methods only read
    // it.
    std::set<std::string> won;

    bool is_won(const std::string& c) const { return won.contains(c); }
    bool all_won(const std::set<std::string>& cs) const {
        return std::all_of(cs.begin(), cs.end(), [&](const std::string& c) { return is_won(c); });
    }

    // Decides whether a cell stops the flood. The sun and "efield" come first because the general
    // rule on required missions does not describe them.
    bool blocked(const cell& c) const {
        if (c.code == sun_code) {
            // The sun opens after "13reb29" and closes for good once its second stage is won.
            if (!is_won("13reb29") || is_won("16sunra38")) return true;
            // Between the stages the sun shuts again: with "14sunreb32" and three of the four
            // guardians won it is blocked, and the fourth opens it as "16sunra38".
            return is_won(sun_code) && !all_won(guardians);
        }
        if (c.code == "efield" && !is_won("08spcsta18")) return true;  // its story does not clear it
        // An unmet requirement blocks a du_perma cell, but a du_1time cell stays open and offers a
        // generic mission until the requirement is won.
        return c.req != "req_none" && !is_won(c.req) && c.du != "du_1time";
    }

    // Tells which code a win on this cell would count for. It does not ask whether the cell is
    // open, so blocked() has to be tested first.
    std::string offer(const cell& c) const {
        if (c.code == sun_code) return is_won(sun_code) ? "16sunra38" : sun_code;
        if (c.code == "dinrob") {
            const bool all = std::all_of(dinosaurs.begin(), dinosaurs.end(), [&](const auto& d) { return is_won(d); });
            // With din1 to din4 won the cell still offers the generic "code"; winning din5 as well
            // turns it into "dinrob".
            return all ? "dinrob" : "code";
        }
        if (c.req != "req_none" && !is_won(c.req)) return "code";
        return c.code;
    }

    // The codes offered by the cells that can be played, spreading from the start's cleared cell.
    std::set<std::string> reachable(const cell& start) const {
        // Cells are marked when they are queued, so each enters the queue at most once even if
        // several neighbours touch it. The start is marked beforehand and its own code is
        // therefore not offered.
        std::vector<bool> seen(g_.cells.size(), false);
        std::queue<const cell*> todo;
        const auto index = [&](const cell& c) { return static_cast<std::size_t>(c.y * g_.w + c.x); };
        seen[index(start)] = true;
        todo.push(&start);
        std::set<std::string> offers;
        while (!todo.empty()) {
            // The reference is to the cell in the grid, not to the queue's element, so it survives
            // the pop.
            const cell& c = *todo.front();
            todo.pop();
            // The map wraps at its edges. Adding the width before subtracting keeps the remainder
            // from going negative: on 30 columns, the left neighbour of column 0 is (0 + 29) % 30
            // = 29.
            const int nb[4][2] = {{(c.x + g_.w - 1) % g_.w, c.y}, {(c.x + 1) % g_.w, c.y},
                                  {c.x, (c.y + g_.h - 1) % g_.h}, {c.x, (c.y + 1) % g_.h}};
            for (const auto& [nx, ny] : nb) {
                const cell& n = *g_.at(nx, ny);
                // A cell that is not blocked lets the flood pass whether or not its code has been
                // won. A blocked one is neither offered nor crossed, so it can cut off the cells
                // behind it.
                if (seen[index(n)] || blocked(n)) continue;
                seen[index(n)] = true;
                offers.insert(offer(n));
                todo.push(&n);
            }
        }
        return offers;
    }

private:
    const grid_view& g_;
};

// ---------------------------------------------------------------- the grid

grid_view read_grid(const content_file& f, content_findings& out) {
    // The first row sets the width. Shorter rows are filled with empty cells and extra fields are
    // ignored, both after an error, so the later checks still get a full rectangle.
    grid_view g;
    if (f.records.empty()) return g;
    g.w = static_cast<int>(f.records.front().fields.size());
    g.h = static_cast<int>(f.records.size());
    if (g.w < 16) out.error(f.at(f.records.front()), std::to_string(g.w) + " columns; the sun ring needs at least 16");
    if (g.h < 29) out.error(f.name, std::to_string(g.h) + " rows; the battles read row 28, so at least 29 are needed");
    for (int y = 0; y < g.h; ++y) {
        const content_record& r = f.records[static_cast<std::size_t>(y)];
        if (static_cast<int>(r.fields.size()) != g.w)
            out.error(f.at(r), std::to_string(r.fields.size()) + " fields, " + std::to_string(g.w) + " expected");
        for (int x = 0; x < g.w; ++x) {
            cell c;
            c.x = x;
            c.y = y;
            c.row = &r;
            const std::vector<std::string> sub = split_all(r.at(static_cast<std::size_t>(x)), '|');
            // Judged on the raw split, before the empty sub-fields are dropped, since afterwards a
            // gap could no longer be seen.
            c.whole = sub.size() == 8 && std::none_of(sub.begin(), sub.end(), [](const auto& s) { return s.empty(); });
            // Read the way the game does: empty sub-fields dropped.
            std::vector<std::string> kept;
            // Dropping a gap moves everything after it one place left: if the third sub-field is
            // empty, the fourth is read as the code.
            for (const auto& s : sub)
                if (!s.empty()) kept.push_back(s);
            // Makes the fixed indexes below valid for short cells, whose missing sub-fields become
            // empty texts, and cuts off surplus ones.
            kept.resize(8);
            c.lvl = kept[1], c.code = kept[2], c.spr = kept[3], c.du = kept[5], c.req = kept[6], c.unlock = kept[7];
            g.cells.push_back(std::move(c));
        }
    }
    return g;
}

void check_cells(const content_file& f, const grid_view& g, const std::set<std::string>* sprites,
                 content_findings& out) {
    // Gathered in a pass of its own because a required mission may stand further down the grid
    // than the cell that names it.
    std::set<std::string> codes;
    for (const cell& c : g.cells) codes.insert(c.code);
    for (const cell& c : g.cells) {
        const std::string at = f.at(*c.row), who = c.where() + ": ";
        // The remaining tests are skipped for such a cell, since shifted sub-fields would only
        // produce misleading follow-up findings.
        if (!c.whole) {
            out.error(at, who + "not exactly 8 non-empty sub-fields");
            continue;
        }
        if (!whole_in(c.lvl, 1, 40))
            out.error(at, who + "level " + quoted(c.lvl) + " is not a plain whole number from 1 to 40");
        if (c.du != "du_perma" && c.du != "du_1time") out.error(at, who + "mi_du " + quoted(c.du) + " is unknown");
        if (c.req != "req_none" && !codes.contains(c.req))
            out.error(at, who + "required mission " + quoted(c.req) + " stands on no cell");
        if (c.unlock != "unlock_none") out.warn(at, who + "unlock_mi " + quoted(c.unlock) + " has no effect");
        if (!std::all_of(c.code.begin(), c.code.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }))
            out.error(at, who + "code " + quoted(c.code) + " holds more than letters, digits and \"_\"");
        // Without a sprite list this test is left out rather than failing every cell.
        if (sprites && c.spr != "spr_none" && !sprites->contains(c.spr))
            out.error(at, who + "sprite " + quoted(c.spr) + " is no sprites.csv row");
        // Codes the rules test by substring carry it only where it is meant.
        if (contains(c.code, "15rag") && !guardians.contains(c.code))
            out.error(at, who + "code " + quoted(c.code) + " contains \"15rag\" but is no guardian");
        if (contains(c.code, "droid") && !droid_codes.contains(c.code))
            out.error(at, who + "code " + quoted(c.code) + " contains \"droid\" but has no droid boss");
        if (contains(c.code, "dnatip")) {
            const std::string n = digits_of(c.code);
            // Rebuilding the code catches digits in the wrong place as well as stray letters.
            // "dnatip7" passes, while "dnatip07", "dnatip41" and "7dnatip" are errors.
            if (c.code != "dnatip" + n || n.empty() || n[0] == '0' || !whole_in(n, 1, 40))
                out.error(at, who + "tip code " + quoted(c.code) + " must be \"dnatip\" and a tip number from 1 to 40");
            if (c.du != "du_perma") out.error(at, who + "a tip cell must be du_perma");
        }
        if (c.code == "asteroid" && c.du != "du_perma") out.error(at, who + "an asteroid cell must be du_perma");
        const bool planet_like = c.code.rfind("plan", 0) == 0 || c.code.rfind("trad", 0) == 0;
        // Codes outside the boss table have to be "plan2" to "plan8" or "trad1" to "trad7". So
        // "plan1" and "trad8" draw a warning, while "planet_2" is exempt through the table.
        if (planet_like && !boss_table.contains(c.code)) {
            const bool reward = c.code.size() == 5 && c.code[4] >= '2' && c.code[4] <= '8' && c.code.rfind("plan", 0) == 0;
            const bool feed = c.code.size() == 5 && c.code[4] >= '1' && c.code[4] <= '7' && c.code.rfind("trad", 0) == 0;
            if (!reward && !feed) out.warn(at, who + "code " + quoted(c.code) + " is in neither planet or trade set");
        }
        if (c.code == "16sunra38") out.error(at, who + "\"16sunra38\" never stands on the grid: the sun becomes it");
        if (c.code == sun_code) {
            // Covers one direction only, the code away from the sun. check_places covers the
            // other, a sun cell without the code.
            const bool on_sun = std::any_of(std::begin(sun_cells), std::end(sun_cells),
                                            [&](const int* s) { return s[0] == c.x && s[1] == c.y; });
            if (!on_sun) out.error(at, who + "\"14sunreb32\" off the sun's four cells");
        }
        if (c.spr == "spr_wm_sun" && c.code != sun_code) out.error(at, who + "\"spr_wm_sun\" off the sun");
    }
}

// Checks what has to stand at a fixed place and which codes need each other. Unlike check_cells it
// also looks at cells with broken sub-fields.
void check_places(const content_file& f, const grid_view& g, const content_file& stories, content_findings& out) {
    // The start.
    const auto starts = g.with_code("0_start");
    if (starts.size() != 1)
        out.error(f.name, std::to_string(starts.size()) + " \"0_start\" cells; exactly one is needed");
    for (const cell* s : starts)
        if (s->x != start_x || s->y != start_y)
            out.error(f.at(*s->row), s->where() + ": the start must be at (10, 17), under the tutorial cell");
    // The tutorial cell lies directly above the start, at (10, 16); on a grid too small to hold it
    // these tests are skipped.
    if (const cell* t = g.at(start_x, start_y - 1)) {
        if (boss_table.contains(t->code))
            out.warn(f.at(*t->row), t->where() + ": the tutorial mission " + quoted(t->code) + " is in the boss table");
        if (t->lvl != "1") out.warn(f.at(*t->row), t->where() + ": the tutorial mission should be level 1");
    }
    // The sun.
    int sun_sprites = 0;
    for (const auto& [x, y] : sun_cells) {
        const cell* c = g.at(x, y);
        if (!c) {
            out.error(f.name, "no sun cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            continue;
        }
        if (c->code != sun_code) out.error(f.at(*c->row), c->where() + ": a sun cell must carry \"14sunreb32\"");
        if (c->spr == "spr_wm_sun") ++sun_sprites;
    }
    // Four cells carry the sun's code but one alone may draw it: none would leave it undrawn, and
    // more would draw it repeatedly.
    if (sun_sprites != 1)
        out.error(f.name, std::to_string(sun_sprites) + " sun cells draw \"spr_wm_sun\"; exactly one must");
    for (const char* needed : {"13reb29", "15rag1", "15rag2", "15rag3", "15rag4"})
        if (!g.has(needed)) out.error(f.name, quoted(needed) + " stands on no cell; the sun needs it");
    // The theme-b switch.
    if (const cell* b = g.at(14, 28))
        out.info.push_back("cell (14, 28), the theme-b switch, is " + quoted(b->code));
    else
        out.error(f.name, "no cell (14, 28): the battles read its state");
    // Counts and pairings.
    int droids = 0;
    // Counts cells, not different codes, so a droid code standing on two cells uses two of the six
    // bases.
    for (const cell& c : g.cells) droids += contains(c.code, "droid") ? 1 : 0;
    if (droids > 6) out.error(f.name, std::to_string(droids) + " cells with \"droid\" codes; the puzzle has bases for 6");
    if (g.has("dinrob"))
        for (const auto& d : dinosaurs)
            if (!g.has(d)) out.error(f.name, "\"dinrob\" needs " + quoted(d) + " on the grid");
    bool efield_story = false;
    for (const auto& r : stories.records) efield_story = efield_story || (r.at(0) == "efield" && r.at(1) == "1");
    if (g.has("efield")) {
        if (!g.has("08spcsta18")) out.error(f.name, "\"efield\" needs \"08spcsta18\" on the grid");
        if (!efield_story) out.error(stories.name, "\"efield\" needs the story \"efield_1\"");
    }
}

// ---------------------------------------------------------------- the lists

void check_main_order(const content_file& seq, const grid_view& g, content_findings& out) {
    // Remembers the codes already listed, both to find repeats and to know afterwards whether
    // "08spcsta18" is in the order.
    std::set<std::string> seen;
    for (const auto& r : seq.records) {
        const std::string& code = r.at(0);
        if (!seen.insert(code).second) out.error(seq.at(r), quoted(code) + " is listed twice");
        if (code == "16sunra38") out.error(seq.at(r), "\"16sunra38\" stands on no cell and has no beacon");
        const std::size_t n = g.with_code(code).size();
        if (n == 0)
            out.error(seq.at(r), quoted(code) + " stands on no cell");
        else if (n > 1 && code != sun_code)
            out.warn(seq.at(r), quoted(code) + " stands on " + std::to_string(n) + " cells; the beacon marks one");
    }
    if (g.has("08spcsta18") && seen.contains("08spcsta18") && !g.has("09plaa19"))
        out.error(seq.name, "\"08spcsta18\" in the main order needs \"09plaa19\" on the grid");
}

void check_stories(const content_file& stories, const grid_view& g, content_findings& out) {
    // Maps each key to its record so that findings can point at the row. On a repeated key the
    // first record stays.
    std::map<std::string, const content_record*> keys;
    for (const auto& r : stories.records) {
        const std::string key = r.at(0) + "_" + r.at(1);
        if (!keys.emplace(key, &r).second) out.error(stories.at(r), "story key " + quoted(key) + " is listed twice");
        if (r.at(0) == "code") out.warn(stories.at(r), "generic missions queue no story");
        if (contains(r.at(0), "dnatip") && r.at(1) == "2")
            out.warn(stories.at(r), quoted(key) + ": the tip offer replaces it, so it would never play");
    }
    // A copy, because the grid decides which further keys are needed.
    std::vector<std::string> needed = rule_stories;
    if (g.has("efield")) needed.push_back("efield_1");
    if (std::any_of(guardians.begin(), guardians.end(), [&](const auto& c) { return g.has(c); }))
        needed.push_back("15rag_1");
    for (const auto& k : needed)
        if (!keys.contains(k)) out.error(stories.name, "no story key " + quoted(k) + ": its scene would never play");
    for (const auto& [key, r] : keys) {
        if (std::find(needed.begin(), needed.end(), key) != needed.end()) continue;
        // Taken from the record rather than cut from the key, since codes such as "0_start"
        // contain an underscore themselves.
        const std::string& prefix = r->at(0);
        // "16sunra38" and "15rag" are let through because neither stands on a cell: one is the
        // sun's second stage, the other the guardians' shared prefix.
        if (!g.has(prefix) && prefix != "16sunra38" && prefix != "15rag")
            out.error(stories.at(*r), "story key " + quoted(key) + " belongs to no code on the grid");
    }
}

// ---------------------------------------------------------------- reachability and levels

void check_reachability(const content_file& f, const content_file& seq, const grid_view& g, content_findings& out) {
    const auto starts = g.with_code("0_start");
    // Without a single start there is no place to flood from; check_places has already reported
    // that.
    if (starts.size() != 1 || g.w == 0 || g.h == 0) return;
    const cell& start = *starts.front();
    campaign_sim sim(g);
    for (const auto& r : seq.records) {
        const std::string& code = r.at(0);
        if (!g.has(code)) continue;  // reported with the main order
        // Only the wins listed earlier count here. "14sunreb32" passes, for example, only if
        // "13reb29" comes before it, even if both could be won in the end.
        if (!sim.reachable(start).contains(code))
            out.error(seq.at(r), quoted(code) + " cannot be reached in its turn of the main order");
        // The code counts as won even after an error, so one misplaced entry does not make all
        // that depend on it fail too.
        sim.won.insert(code);
    }
    // Then every mission that opens up, until nothing more does.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& code : sim.reachable(start))
            if (code != "code" && sim.won.insert(code).second) grew = true;
    }
    std::set<std::string> specials;
    for (const cell& c : g.cells)
        if (c.code != "code" && c.code != "0_start") specials.insert(c.code);
    // The second stage has no cell of its own, so the loop over the grid cannot find it.
    if (g.has(sun_code)) specials.insert("16sunra38");
    for (const auto& code : specials)
        if (!sim.won.contains(code)) out.warn(f.name, quoted(code) + " can never be reached");
}

void check_levels(const content_file& f, const grid_view& g, content_findings& out) {
    const auto starts = g.with_code("0_start");
    if (starts.size() != 1) return;
    const cell& s = *starts.front();
    for (const cell& c : g.cells) {
        // Boss codes are exempt, and a level that is no plain number is skipped because std::stoi
        // below would throw on it.
        if (c.code == "code" || c.code == "0_start" || boss_table.contains(c.code) || !whole_in(c.lvl, 0, 999))
            continue;
        const int dx = std::abs(c.x - s.x), dy = std::abs(c.y - s.y);
        // Steps from the start, going round the edge where that is shorter: on 30 columns a
        // distance of 25 counts as 5.
        const int d = std::min(dx, g.w - dx) + std::min(dy, g.h - dy);
        // Rises by three levels every two steps, rounded down, and stops at 37. A cell 4 across
        // and 3 down has d = 7 and gets 1 + 21 / 2 = 11, so level 16 passes and 17 draws a
        // warning.
        const int generic = std::min(37, 1 + (3 * d) / 2);
        if (std::stoi(c.lvl) > generic + 5)
            out.warn(f.at(*c.row), c.where() + ": level " + c.lvl + " is more than 5 above the generic " +
                                       std::to_string(generic));
    }
}

}  // namespace

void check_world_map(const world_map_files& in, content_findings& out) {
    if (!in.grid.present) return;
    // Has to come first: it reports uneven rows and builds the rectangle that the checks below
    // index into.
    const grid_view g = read_grid(in.grid, out);
    check_cells(in.grid, g, in.sprites, out);
    check_places(in.grid, g, in.stories, out);
    check_main_order(in.main_seq, g, out);
    check_stories(in.stories, g, out);
    check_reachability(in.grid, in.main_seq, g, out);
    check_levels(in.grid, g, out);

    // An ordered map, so the summary lists the codes in the same order on every run.
    std::map<std::string, int> per_code;
    for (const cell& c : g.cells)
        if (c.code != "code") ++per_code[c.code];
    std::string counts;
    for (const auto& [code, n] : per_code) counts += (counts.empty() ? "" : ", ") + code + " " + std::to_string(n);
    out.info.push_back(std::to_string(g.cells.size()) + " cells; special cells per code: " + counts);
}

}  // namespace test
