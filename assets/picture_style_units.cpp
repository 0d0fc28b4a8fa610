// Creatures and ships: crew members (side view, facing right, feet on the bottom row), eggs,
// the grave, ghosts, enemy ships (facing down) and bosses.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets/picture_styles.hpp"

namespace assets {

namespace {

constexpr double pi = 3.14159265358979323846;

// Splits on each '_' and keeps empty pieces, so "a__b" gives "a", "", "b". The last piece is
// pushed after the loop, which means the result has at least one element even for an empty input;
// identify relies on that when it looks at the front and back parts.
std::vector<std::string> split_underscores(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    for (const char c : s) {
        if (c == '_') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(cur);
    return out;
}

// Accepts one to three plain digits and gives the fallback for anything else, so "7" becomes 7
// while "1s", "tom" and "1000" do not. The length limit and digit test run before std::stoi, so it
// never gets text it would throw on.
int to_int(const std::string& s, int fallback) {
    if (s.empty() || s.size() > 3) return fallback;
    for (const char c : s)
        if (c < '0' || c > '9') return fallback;
    return std::stoi(s);
}

// What a unit picture shows, read from its name ("spr_cha_p_3_7_atk", "spr_cha_e_a_1s_idle",
// "spr_cha_p_s_tom_idle") and overridden by its params.
struct unit_identity {
    bool enemy = false;
    bool hero = false;
    int type = 1, grade = 1;
    char theme = 'a';
    std::string kind;  // the kind key without "p_"/"e_", e.g. "3_7", "a_1s", "s_tom"
    std::string pose = "idle";
};

// Peels the name from both ends: prefix off the front, pose off the back, side from the first
// remaining part, and the rest joined up as the kind. "spr_cha_p_3_7_atk" leaves p, 3, 7 and gives
// pose "atk", kind "3_7", type 3, grade 7. A hero such as "p_s_tom" gets type 1 and grade 1,
// because neither "s" nor "tom" is a number.
unit_identity identify(const picture_row& row) {
    unit_identity u;
    std::string n = row.name;
    if (n.rfind("spr_cha_", 0) == 0) n = n.substr(8);
    std::vector<std::string> parts = split_underscores(n);
    static const char* poses[] = {"idle", "atk", "died", "nobul", "atk1", "atk2", "swing"};
    // A name with a single part is left whole, so a unit called just "idle" is not mistaken for a
    // pose with nothing in front of it.
    if (parts.size() > 1) {
        for (const char* p : poses)
            if (parts.back() == p) {
                u.pose = p;
                parts.pop_back();
                break;
            }
        // Drops an "atk" standing before the pose word just removed: "3_7_atk_swing" gives pose
        // "swing" and kind "3_7". Left in, it would become part of the kind, and the kind seeds
        // the random design, so that pose would show a different creature.
        if (parts.size() > 1 && parts.back() == "atk") parts.pop_back();
    }
    if (!parts.empty() && parts[0] == "e") u.enemy = true;
    if (parts.size() > 1) {
        u.kind.clear();
        for (size_t i = 1; i < parts.size(); ++i) u.kind += (i > 1 ? "_" : "") + parts[i];
        if (!u.enemy) {
            if (parts[1] == "s") u.hero = true;
            u.type = to_int(parts[1], 1);
            if (parts.size() > 2) u.grade = to_int(parts[2], 1);
        } else {
            // For enemies the theme is the first letter after the side, so "e_a_1s" gives 'a'. An
            // empty part, from a doubled underscore, falls back to 'a' instead of reading a
            // character that is not there.
            u.theme = parts[1].empty() ? 'a' : parts[1][0];
        }
    }
    const picture_params& p = row.params;
    // The params are read after the name so that they win. A "side" param settles the side both
    // ways: any value but "enemy" turns a unit named as an enemy back into crew. The hero flag
    // stays as the name set it, and style_unit tests the enemy flag first.
    if (p.has("side")) u.enemy = p.text("side") == "enemy";
    // The clamps hold for values from the name as well as from the params: a type of 0 becomes 1
    // and a grade of 15 becomes 11. The colour tables and the size formulas further down count on
    // these ranges. Grade 0 is kept, as it marks the old form.
    u.type = std::clamp(p.number("type", u.type), 1, 10);
    u.grade = std::clamp(p.number("grade", u.grade), 0, 11);
    if (p.has("pose")) u.pose = p.text("pose");
    if (p.has("theme")) u.theme = p.text("theme", "a")[0];
    if (p.has("kind")) u.kind = p.text("kind");
    // The kind must not stay empty, since it seeds the random choices and is searched for words.
    // The full row name stands in, so two units without a kind still get different seeds.
    if (u.kind.empty()) u.kind = row.name;
    return u;
}

struct type_look {
    colour body, accent;
};

// The table is indexed by type - 1, so its rows must stay in type order. The clamp is repeated
// here so that a caller with an unchecked number still lands inside the ten rows. The reference
// points at static data and stays valid after the call.
const type_look& look_of_type(int type) {
    static const type_look looks[10] = {
        {palette::orange, palette::steel},   // 1 gunners
        {palette::teal, palette::sky},       // 2 shield makers
        {palette::red, palette::silver},     // 3 melee
        {palette::violet, palette::gold},    // 4 bombers
        {palette::ice, palette::blue},       // 5 ice
        {palette::yellow, palette::sky},     // 6 electricity
        {palette::crimson, palette::orange}, // 7 fire
        {palette::green, palette::red},      // 8 lasers
        {palette::pink, palette::white},     // 9 healers
        {palette::olive, palette::silver},   // 10 missiles
    };
    return looks[std::clamp(type, 1, 10) - 1];
}

// Draws one flat part, bevels it with its own ramp and outlines it, then lays it on `dst`.
class part_painter {
public:
    // The size must be that of the target image: finish lays each part back at the coordinates it
    // was drawn at, so part and target share one coordinate system. begin hands out a fresh blank
    // layer for each part, which gives overlapping parts their own outlines.
    part_painter(int w, int h) : w_(w), h_(h) {}
    image begin() const { return image(w_, h_); }
    void finish(image& dst, image& part, colour base, colour line = palette::outline) const {
        // Work on the part's own box (and a pixel round it for the outline).
        const image::box b = part.ink_bounds();
        // A part that drew nothing, for instance because its shape fell outside the picture, has
        // an empty box and is skipped. Otherwise the crop is two pixels larger each way, and
        // drawing it at b.x - 1, b.y - 1 puts the ink back exactly where it was.
        if (b.w == 0) return;
        image piece = part.crop(b.x - 1, b.y - 1, b.w + 2, b.h + 2);
        piece.shade_bevel(base, make_ramp(base));
        piece.outline(line);
        dst.draw(piece, b.x - 1, b.y - 1);
    }

private:
    int w_, h_;
};

// A small four-armed sparkle.
void spark(image& img, int x, int y, int r, colour c) {
    for (int i = -r; i <= r; ++i) {
        img.set(x + i, y, c);
        img.set(x, y + i, c);
    }
    img.set(x, y, palette::white);
}

// Dead is tested before closed. A dead eye is a dark two by two block whatever the size, and a
// closed one is a single line of size + 1 pixels. An open eye is white with the pupil in its right
// columns, which makes the creature look right; at size 3 the pupil is two columns wide, at size 2
// just one.
void draw_eye(image& img, int x, int y, int size, bool closed, bool dead) {
    if (dead) {
        img.set(x, y, palette::outline);
        img.set(x + 1, y + 1, palette::outline);
        img.set(x + 1, y, palette::outline);
        img.set(x, y + 1, palette::outline);
        return;
    }
    if (closed) {
        img.fill_rect(x, y + size - 1, size + 1, 1, palette::outline);
        return;
    }
    img.fill_rect(x, y, size, size + 1, palette::white);
    img.fill_rect(x + size - 1, y + 1, 1, size, palette::outline);
    if (size >= 3) img.fill_rect(x + size - 2, y + 1, 1, size - 1, palette::outline);
}

// ---- crew creatures -------------------------------------------------------------------

struct creature_plan {
    int type, grade;
    bool old;
    colour body, belly, accent;
    double rx, ry;          // body radii
    double head_r;          // head radius, 0 when the head is the body
    int leg_len;
    int spikes, horns;
    bool tail, armour, crown, wings;
    int markings;  // 0 none, 1 stripes, 2 spots on the back
    colour mark;
};

// Turns a type and grade into proportions and colours. The random source is seeded by the kind, so
// style_unit can call this again for each frame and get the same creature. The numbers come from
// one sequence, and some are drawn only at certain grades, so adding, removing or reordering a
// draw changes the look of the units that reach the later ones.
creature_plan plan_creature(const unit_identity& u, colour body, colour accent) {
    picture_random r("crew:" + u.kind);
    creature_plan p{};
    p.type = u.type;
    p.grade = u.grade;
    p.old = u.grade == 0;
    // The old form borrows the build of grade 4: it gets a separate head, a horn where the type
    // allows one, and a size of 0.88. p.grade stays 0, so draw_creature and draw_tool still see
    // the lowest grade.
    const int g = p.old ? 4 : u.grade;
    // Hatchlings are 0.68 of full size. From grade 2 the size grows by 0.04 a grade: 0.80 at grade
    // 2 and 1.16 at grade 11.
    const double size = g <= 1 ? 0.68 : 0.72 + 0.04 * std::min(g, 11);
    p.body = p.old ? desaturate(shade(body, -0.1), 0.45) : body;
    p.accent = p.old ? desaturate(accent, 0.4) : accent;
    // Evolved forms drift toward one of two branch colours of their type, and carry markings.
    if (g >= 2 && !p.old) {
        static const colour branches[10][2] = {
            {palette::red, palette::gold},     {palette::blue, palette::green},  {palette::crimson, palette::orange},
            {palette::purple, palette::ink},   {palette::sky, palette::white},   {palette::orange, palette::lime},
            {palette::red, palette::purple},   {palette::teal, palette::lime},   {palette::purple, palette::cream},
            {palette::brown, palette::steel},
        };
        // The kind's seed picks the branch, so two grades of one type may lean to different
        // colours. The share of the branch colour rises with the grade, from 0.19 at grade 2 to
        // about 0.5 at grade 11, which keeps the type's own colour recognisable.
        const colour branch = branches[std::clamp(u.type, 1, 10) - 1][r.range(0, 1)];
        p.body = mix(p.body, branch, 0.12 + 0.035 * g);
    }
    p.markings = g >= 2 && !p.old ? r.range(0, 2) : 0;
    // Mark and belly are derived from p.body after the branch colour has been mixed in; computed
    // earlier, they would belong to the unmixed body.
    p.mark = shade(p.body, -0.4);
    p.belly = shade(p.body, 0.45);
    p.rx = (7.0 + r.real(-0.6, 0.8)) * size;
    p.ry = (7.5 + r.real(-0.5, 0.8)) * size;
    // Below grade 3 the radius is 0 and the face is drawn on the body itself. From there the head
    // grows slowly, from about 4.6 at grade 3 to about 5.5 at grade 11, give or take 0.3.
    p.head_r = g >= 3 ? (4.2 + 0.12 * g + r.real(-0.3, 0.3)) : 0;
    p.leg_len = g <= 1 ? 2 : 3;
    // Features build up with the grade: one horn from 3 and two from 8, a possible tail from 4,
    // spikes from 5 (three at grade 5, five at grade 9), armour from 7, a crown from 10. Wings are
    // a coin toss at 9 and 10 and certain at 11.
    p.horns = g >= 3 ? 1 + (g >= 8) : 0;
    p.spikes = g >= 5 ? 2 + g / 3 : 0;
    p.tail = g >= 4 && r.chance(0.6);
    p.armour = g >= 7;
    p.crown = g >= 10;
    p.wings = g >= 11 || (g >= 9 && r.chance(0.5));
    // Each type's build.
    switch (u.type) {
    // These adjustments come after the general rules and overrule them, so a type can drop a
    // feature its grade would have earned. They test g, not u.grade, which gives an old fighter of
    // type 3 its two horns.
    case 2: p.rx += 1.2, p.spikes = 0; break;                       // a shell on the back instead
    case 3: p.ry += 1.0, p.rx += 0.6, p.horns = g >= 2 ? 2 : 0; break;  // stocky fighter
    // The order matters here: ry copies rx after the increase, which makes the body round. With
    // head_r at 0 below grade 8 the eye sits on the ball itself.
    case 4: p.rx += 1.5, p.ry = p.rx, p.head_r = g >= 8 ? p.head_r : 0, p.leg_len = 2; break;  // a ball
    case 5: p.ry += 1.5, p.rx -= 0.8; break;                        // tall and thin
    case 6: p.rx -= 0.5, p.horns = 0; break;                        // ears instead of horns
    case 7: p.rx += 1.0, p.ry -= 0.5, p.tail = g >= 2; break;       // a lizard with a tail
    case 8: p.horns = 0, p.spikes = 0, p.armour = g >= 4; break;    // a robot
    case 9: p.rx += 1.0, p.ry += 0.5, p.horns = 0, p.spikes = 0, p.armour = false, p.wings = g >= 2; break;  // fluffy
    case 10: p.armour = g >= 3, p.horns = g >= 6 ? 1 : 0; break;   // armoured
    default: break;
    }
    return p;
}

// The type's tool, held in front of the body at (x, y).
void draw_tool(image& img, const creature_plan& p, int x, int y, bool active, bool empty, double t) {
    const colour acc = empty ? desaturate(p.accent, 0.8) : p.accent;
    const part_painter pp(img.width(), img.height());
    image part = pp.begin();
    switch (p.type) {
    case 1: {  // blaster
        // The barrel grows with the grade, from 5 pixels to 8 at grade 9 and above. The muzzle
        // flash is placed from the same len, so it stays at the barrel's end.
        const int len = 5 + p.grade / 3;
        part.fill_rect(x - 1, y - 1, len, 3, acc);
        part.fill_rect(x, y + 2, 2, 2, acc);
        pp.finish(img, part, acc);
        if (active) {
            img.fill_circle(x + len + 1.5, y + 0.5, 2.5, palette::yellow);
            img.fill_circle(x + len + 1.5, y + 0.5, 1.2, palette::white);
        }
        break;
    }
    case 2: {  // shield plate
        const double r = 4 + p.grade * 0.25;
        part.fill_ellipse(x + 2, y, 2.2, r, acc);
        pp.finish(img, part, acc);
        // Three rings two pixels apart spread outward as t grows and fade with distance, at alpha
        // 200, 140 and 80. At grade 8 the plate's r is 6, so halfway through the attack the rings
        // have radii 9, 11 and 13.
        if (active)
            for (int i = 0; i < 3; ++i) img.ring(x + 2, y, r + 2 + i * 2 + t * 2, 1, with_alpha(palette::ice, 200 - i * 60));
        break;
    }
    case 3: {  // blade or fist
        // Up to grade 3 the fighter strikes with a fist in its body colour. From grade 4 it holds
        // a blade whose length follows the grade: 8 pixels at grade 4, 11 at grade 10. The strike
        // arc is the same for both.
        if (p.grade >= 4) {
            const int len = 6 + p.grade / 2;
            part.fill_rect(x, y, 2, 2, palette::brown);
            part.fill_polygon({{x + 1.0, y - 1.0}, {x + 1.0 + len, y - 3.0}, {x + 2.0 + len, y - 2.0}, {x + 2.0, y + 1.0}}, acc);
            pp.finish(img, part, acc);
        } else {
            part.fill_circle(x + 1.5, y + 0.5, 2.2, p.body);
            pp.finish(img, part, p.body);
        }
        if (active)
            for (int a = -50; a <= 50; a += 6) {
                const double rad = a * pi / 180, rr = 10 + t * 2;
                img.set(static_cast<int>(x + std::cos(rad) * rr), static_cast<int>(y - 2 + std::sin(rad) * rr), with_alpha(palette::white, 220));
            }
        break;
    }
    case 4: {  // bomb
        part.fill_circle(x + 2.5, y + 1, 3.2, palette::ink);
        pp.finish(img, part, palette::ink);
        img.set(x + 1, y - 1, palette::silver);
        img.line(x + 3, y - 2, x + 5, y - 4, palette::tan);
        // The fuse spark tells a loaded bomb from an empty one: it is left out in the empty pose
        // and grows during the strike.
        if (!empty) spark(img, x + 5, y - 5, active ? 2 : 1, palette::yellow);
        break;
    }
    case 5: {  // ice crystal
        part.fill_polygon({{x + 3.0, y - 5.0}, {x + 6.0, y}, {x + 3.0, y + 5.0}, {x + 0.0, y}}, palette::ice);
        pp.finish(img, part, palette::ice);
        if (active) spark(img, x + 8, y - 4, 2, palette::white);
        break;
    }
    case 6: {  // coil
        part.fill_rect(x, y - 2, 4, 5, acc);
        pp.finish(img, part, acc);
        // A ready coil shows a faint bolt, a striking one a full bolt with a white tip, and an
        // empty one none. The tip starts where the last segment ends, so the four lines must keep
        // sharing their end points.
        if (active || !empty) {
            const colour bolt = active ? palette::yellow : with_alpha(palette::yellow, 160);
            img.line(x + 5, y - 3, x + 7, y, bolt);
            img.line(x + 7, y, x + 6, y + 1, bolt);
            img.line(x + 6, y + 1, x + 9, y + 4, bolt);
            if (active) img.line(x + 9, y + 4, x + 12, y + 1, palette::white);
        }
        break;
    }
    case 7: {  // flame in the hand
        const double f = active ? 1.6 : 1.0;
        img.fill_ellipse(x + 2, y - 1, 2.5 * f, 3.5 * f, palette::orange);
        img.fill_ellipse(x + 2, y, 1.5 * f, 2.2 * f, palette::yellow);
        img.set(x + 2, y + 1, palette::white);
        break;
    }
    case 8: {  // emitter
        part.fill_rect(x - 1, y - 1, 6, 3, palette::steel);
        pp.finish(img, part, palette::steel);
        img.set(x + 5, y, active ? palette::white : p.accent);
        if (active) img.fill_rect(x + 6, y, 10, 1, palette::lime), img.fill_rect(x + 6, y - 1, 10, 1, with_alpha(palette::green, 150));
        break;
    }
    case 9: {  // healing orb
        img.fill_circle(x + 2.5, y, active ? 3.5 : 2.5, with_alpha(palette::white, 230));
        img.fill_rect(x + 2, y - 2, 1, 5, palette::red);
        img.fill_rect(x, y, 5, 1, palette::red);
        if (active) spark(img, x + 8, y - 5, 2, palette::pink);
        break;
    }
    // Types are clamped to 1 to 10, so this branch is type 10.
    default: {  // missile
        part.fill_rect(x, y - 1, 6, 3, palette::silver);
        pp.finish(img, part, palette::silver);
        img.set(x + 6, y, palette::red);
        if (active) img.fill_circle(x - 2, y, 2, with_alpha(palette::silver, 180));
        break;
    }
    }
}

// Paints from back to front, so the order of the blocks is the stacking order: tail, wings and
// spikes, legs, body, head, headgear, face and last the tool. Body parts hang on cx, cy and the
// radii, and face and headgear on hx, hy and hr, so a change of stance moves them together.
void draw_creature(image& img, const creature_plan& p, const std::string& pose, int frame, int frames,
                   double progress) {
    const int w = img.width(), h = img.height();
    const part_painter pp(w, h);
    // Matching the start of the word takes in "atk", "atk1" and "atk2" alike.
    const bool atk = pose.rfind("atk", 0) == 0 || pose == "swing";
    const bool died = pose == "died";
    const bool empty = pose == "nobul";
    // Idle bob: the second half of the frames sits a pixel lower.
    const int bob = (!atk && !died && frames > 1 && frame * 2 >= frames) ? 1 : 0;
    // An attack has three phases: a lean of one pixel back up to 0.3 of the progress, a lean
    // forward with the tool active up to 0.8, then a return to the neutral stance.
    int lean = 0;
    bool active = false;
    if (atk) {
        if (progress < 0.3) lean = -1;
        else if (progress < 0.8) lean = 1, active = true;
    }
    const double cx = 15 + lean - (p.old ? 1 : 0);
    const double feet = h - 1;
    // Set so that the body's lower edge overlaps the legs a little and no gap opens. With a height
    // of 32, three-pixel legs and ry = 7, feet is 31 and cy is 22; the body ends at 29 while the
    // legs start at 28. Only the body takes the bob, so the feet stay on the ground.
    const double cy = feet - p.leg_len - p.ry + 1 + bob;

    // Back parts first: tail, wings, spikes.
    if (p.tail) {
        image part = pp.begin();
        part.fill_polygon({{cx - p.rx * 0.6, cy + p.ry * 0.2}, {cx - p.rx - 5, cy + p.ry * 0.5 - 3},
                           {cx - p.rx * 0.5, cy + p.ry * 0.7}}, p.body);
        pp.finish(img, part, p.body);
    }
    if (p.wings) {
        image part = pp.begin();
        // One full sine wave over the frames, 1.5 pixels up and down, so the last frame leads back
        // into the first. A single-frame picture keeps the wings level.
        const double flap = frames > 1 ? std::sin(frame * 2 * pi / frames) * 1.5 : 0;
        if (p.type == 9)  // a soft feathered wing
            part.fill_ellipse(cx - p.rx * 0.7, cy - p.ry * 0.55 + flap, 4.5, 3, p.accent);
        else
            part.fill_polygon({{cx - 2, cy - 1}, {cx - p.rx - 5, cy - p.ry - 3 + flap}, {cx - p.rx - 3, cy + 1}}, p.accent);
        pp.finish(img, part, p.accent);
    }
    if (p.spikes > 0) {
        image part = pp.begin();
        for (int i = 0; i < p.spikes; ++i) {
            // Spreads the spikes evenly from just behind the top of the body to low on its back.
            // Three spikes stand at 0.55, 0.75 and 0.95 pi, or 99, 135 and 171 degrees. The sine
            // is subtracted because y grows downward. Their roots lie slightly inside the ellipse,
            // so the body painted later covers them. The max keeps a single spike from dividing by
            // zero.
            const double a = pi * (0.55 + 0.4 * i / std::max(1, p.spikes - 1));
            const double bx = cx + std::cos(a) * p.rx * 0.95, by = cy - std::sin(a) * p.ry * 0.95;
            part.fill_polygon({{bx - 1.5, by + 1}, {bx + std::cos(a) * 3.5 - 0.5, by - std::sin(a) * 3.5}, {bx + 1.5, by + 1}}, p.accent);
        }
        pp.finish(img, part, p.accent);
    }
    if (p.type == 2) {  // the shell on the back
        image part = pp.begin();
        part.fill_ellipse(cx - p.rx * 0.45, cy - p.ry * 0.25, p.rx * 0.75, p.ry, p.accent);
        pp.finish(img, part, p.accent);
        img.set(static_cast<int>(cx - p.rx * 0.6), static_cast<int>(cy - p.ry * 0.3), shade(p.accent, -0.45));
        img.set(static_cast<int>(cx - p.rx * 0.3), static_cast<int>(cy + p.ry * 0.2), shade(p.accent, -0.45));
    }
    if (p.type == 7 && p.tail) {  // the flame at the tail's end
        // These offsets follow the tail polygon's tip at cx - rx - 5, cy + ry * 0.5 - 3, so a
        // change to the tail's shape has to be repeated here. The flame jumps a pixel on odd
        // frames.
        const double tx = cx - p.rx - 4.5, ty = cy + p.ry * 0.5 - 4;
        img.fill_ellipse(tx, ty - 1 - (frame % 2), 1.8, 2.8, palette::orange);
        img.fill_ellipse(tx, ty - (frame % 2), 0.9, 1.6, palette::yellow);
    }
    // Legs.
    {
        image part = pp.begin();
        const colour leg = shade(p.body, -0.25);
        // The front foot steps a pixel forward during the strike, while the back foot moves only
        // with the lean.
        const int step = atk && active ? 1 : 0;
        part.fill_rect(static_cast<int>(cx - p.rx * 0.45) - 1, static_cast<int>(feet) - p.leg_len, 3, p.leg_len + 1, leg);
        part.fill_rect(static_cast<int>(cx + p.rx * 0.35) - 1 + step, static_cast<int>(feet) - p.leg_len, 3, p.leg_len + 1, leg);
        pp.finish(img, part, leg);
    }
    // Body, belly.
    {
        image part = pp.begin();
        part.fill_ellipse(cx, cy, p.rx, p.ry, p.body);
        pp.finish(img, part, p.body);
        // The belly is used as a mask, not drawn as a part: it recolours pixels that are already
        // opaque and not outline. Laid on directly, it could cover the dark edge of the body.
        image belly = pp.begin();
        belly.fill_ellipse(cx + p.rx * 0.3, cy + p.ry * 0.3, p.rx * 0.5, p.ry * 0.55, p.belly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (belly.at(x, y) && img.at(x, y) != palette::outline && img.opaque(x, y)) img.set(x, y, p.belly);
    }
    if (p.markings != 0) {  // stripes or spots on the back half of the body
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Marks go on pixels that hold one particular tone of the body ramp, so outline,
                // belly and the other shades of the bevel stay as they are. This needs the body to
                // be bevelled already, and it comes before armour and head so that they cover the
                // marks.
                if (x > cx || img.at(x, y) != make_ramp(p.body)[2]) continue;
                // Stripes take every third row. Spots take one pixel in eleven along a row, and
                // the 7 and 5 move them four columns further on each row: x = 0 in row 0, x = 4 in
                // row 1, x = 8 in row 2. That looks scattered, yet it is the same each time and
                // needs no random draws.
                const bool on = p.markings == 1 ? (y % 3 == 0) : ((x * 7 + y * 5) % 11 == 0);
                if (on) img.set(x, y, p.mark);
            }
    }
    if (p.armour) {
        image part = pp.begin();
        part.fill_ellipse(cx - p.rx * 0.3, cy - p.ry * 0.4, p.rx * 0.45, p.ry * 0.35, p.accent);  // a shoulder guard
        pp.finish(img, part, p.accent);
    }
    // Head.
    double hx = cx + p.rx * 0.35, hy = cy - p.ry * 0.35;
    // Without a head, the face centre stays in the upper front of the body as set above. With one,
    // it moves over the body, low enough for head and body to overlap like a short neck.
    if (p.head_r > 0) {
        hx = cx + p.rx * 0.45;
        hy = cy - p.ry - p.head_r * 0.35;
        image part = pp.begin();
        if (p.type == 8)
            part.fill_round_rect(static_cast<int>(hx - p.head_r), static_cast<int>(hy - p.head_r), static_cast<int>(2 * p.head_r),
                                 static_cast<int>(2 * p.head_r - 1), 2, p.body);
        else part.fill_circle(hx, hy, p.head_r, p.body);
        pp.finish(img, part, p.body);
    }
    // The radius that the headgear and face are scaled by. On a headless creature the body's
    // smaller radius takes its place, so the code below need not ask which case it has.
    const double hr = p.head_r > 0 ? p.head_r : std::min(p.rx, p.ry);
    // Horns or ears, crest, crown.
    if (p.horns > 0) {
        image part = pp.begin();
        // The first horn is the front one; each further horn sits three pixels behind it and is a
        // pixel taller.
        for (int i = 0; i < p.horns; ++i) {
            const double bx = hx - hr * 0.2 - i * 3, by = hy - hr * 0.8;
            part.fill_polygon({{bx - 1.2, by + 1.5}, {bx - 2.5, by - 3.5 - i}, {bx + 1.2, by + 0.5}}, p.accent);
        }
        pp.finish(img, part, p.accent);
    }
    if (p.type == 7 && !died) {  // flame crest
        const double flick = frames > 1 ? (frame % 2) : 0;
        img.fill_ellipse(hx - 1, hy - hr - 1.5 - flick, 2, 3.5, palette::orange);
        img.fill_ellipse(hx - 1, hy - hr - 0.5 - flick, 1.1, 2, palette::yellow);
    }
    if (p.type == 6 && !died) {  // antenna with a spark
        img.line(static_cast<int>(hx - 1), static_cast<int>(hy - hr), static_cast<int>(hx - 2), static_cast<int>(hy - hr - 4), palette::outline);
        spark(img, static_cast<int>(hx - 2), static_cast<int>(hy - hr - 5), 1, frame % 2 ? palette::white : palette::yellow);
    }
    if (p.type == 10) {  // missile pod on the back, its warhead peeking over the shoulder
        image part = pp.begin();
        // The pod's top is fixed as a whole row one pixel above the body, and its height is
        // measured from that row, so the warhead and the two dark marks line up with it after
        // rounding.
        const int top = static_cast<int>(cy - p.ry) - 1;
        part.fill_rect(static_cast<int>(cx - p.rx - 2), top, 5, static_cast<int>(cy + p.ry * 0.4) - top, p.accent);
        pp.finish(img, part, p.accent);
        img.set(static_cast<int>(cx - p.rx), top - 1, palette::red);
        img.set(static_cast<int>(cx - p.rx) - 1, top, shade(p.accent, -0.45));
        img.set(static_cast<int>(cx - p.rx) + 1, top, shade(p.accent, -0.45));
    }
    if (p.type == 5) {  // ice shards on the back
        image part = pp.begin();
        part.fill_polygon({{cx - p.rx * 0.6, cy - p.ry * 0.6}, {cx - p.rx * 0.6 - 2, cy - p.ry - 4}, {cx - p.rx * 0.1, cy - p.ry * 0.8}}, palette::white);
        pp.finish(img, part, palette::white, shade(palette::blue, -0.4));
    }
    if (p.type == 6 && !died) {  // tall pointed ears
        image part = pp.begin();
        for (const double ex : {hx - hr * 0.55, hx + hr * 0.15})
            part.fill_polygon({{ex - 1.5, hy - hr * 0.6}, {ex - 0.5, hy - hr - 4.5}, {ex + 1.5, hy - hr * 0.6}}, p.body);
        pp.finish(img, part, p.body);
        img.set(static_cast<int>(hx - hr * 0.55 - 0.5), static_cast<int>(hy - hr - 3), palette::outline);
        img.set(static_cast<int>(hx + hr * 0.15 - 0.5), static_cast<int>(hy - hr - 3), palette::outline);
    }
    if (p.type == 2) {  // helmet band
        img.fill_rect(static_cast<int>(hx - hr * 0.8), static_cast<int>(hy - hr * 0.55), static_cast<int>(hr * 1.6), 2, p.accent);
    }
    if (p.crown) {
        const int x0 = static_cast<int>(hx - 3), y0 = static_cast<int>(hy - hr - 3);
        img.fill_rect(x0, y0 + 1, 6, 2, palette::gold);
        img.set(x0, y0, palette::gold), img.set(x0 + 2, y0, palette::gold), img.set(x0 + 5, y0, palette::gold);
        img.set(x0 + 3, y0 + 1, palette::red);
    }
    if (p.type == 9 && p.grade >= 5 && !died) img.ring(hx - 1, hy - hr - 2, 3, 1, palette::yellow);
    if (p.grade == 1 && !died) {  // a hatchling still wears the top of its egg
        image part = pp.begin();
        // The cap is at least 4 pixels in half-width. Most hatchlings need that floor: a body
        // radius of about 4.8 would give only 3.6.
        const double sx = cx - 1, sy = cy - p.ry + 1.5, srx = std::max(4.0, p.rx * 0.75);
        part.fill_ellipse(sx, sy, srx, 5.5, palette::cream);
        // Clears the lower part of the ellipse and leaves a jagged edge, as the limit moves up a
        // pixel for every second pair of columns. This happens before finish, so the outline
        // follows the teeth instead of the full ellipse.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (y > sy - ((x / 2) % 2)) part.set(x, y, 0);  // the broken rim
        pp.finish(img, part, palette::cream);
        img.set(static_cast<int>(sx) - 1, static_cast<int>(sy) - 2, p.body);  // a spot of the egg
    }
    // Face: the eye at the front, a bigger one on a young creature.
    const int esize = p.grade <= 1 ? 3 : 2;
    // The eye closes on the last frame of a resting loop. With fewer than four frames the blink
    // would take up too much of the loop, so it is left out.
    const bool blink = !atk && !died && frames >= 4 && frame == frames - 1;
    if (p.type == 8) {
        img.fill_rect(static_cast<int>(hx), static_cast<int>(hy - 1), static_cast<int>(hr) + 1, 3, palette::outline);
        img.fill_rect(static_cast<int>(hx + 1), static_cast<int>(hy), static_cast<int>(hr) - 1, 1, died ? palette::steel : p.accent);
    } else {
        draw_eye(img, static_cast<int>(hx + hr * 0.25), static_cast<int>(hy - esize * 0.7), esize, blink, died);
    }
    if (p.old) {  // white brow and beard
        img.fill_rect(static_cast<int>(hx + hr * 0.1), static_cast<int>(hy - esize - 1), 4, 1, palette::white);
        img.fill_rect(static_cast<int>(hx + hr * 0.4), static_cast<int>(hy + hr * 0.5), 3, 3, palette::white);
        // A walking stick in front of the body, from the middle of the body down to the ground.
        // Its foot does not bob.
        img.line(static_cast<int>(cx + p.rx + 3), static_cast<int>(cy), static_cast<int>(cx + p.rx + 3), static_cast<int>(feet), palette::brown);
        img.set(static_cast<int>(cx + p.rx + 2), static_cast<int>(cy), palette::brown);
    } else if (p.grade >= 2) {
        img.set(static_cast<int>(hx + hr * 0.7), static_cast<int>(hy + hr * 0.45), palette::outline);  // mouth
    }
    // The tool sits at the front of the body, low enough to leave the face clear.
    // A hatchling carries nothing yet; it only shows its effect when it attacks.
    if (p.grade == 1 && !died) {
        // The hatchling's effect is placed just in front of the body, not over it as for the
        // others. Dead creatures reach neither branch and hold no tool. Without a separate head
        // the tool sits lower, at 0.45 of ry instead of 0.15, because the eye is then on the body.
        if (active) draw_tool(img, p, static_cast<int>(cx + p.rx + 1), static_cast<int>(cy + p.ry * 0.3), true, false, progress);
    } else if (!died) draw_tool(img, p, static_cast<int>(cx + p.rx * 0.55), static_cast<int>(cy + p.ry * (p.head_r > 0 ? 0.15 : 0.45)), active, empty, progress);
}

// A hero: a small space explorer in a suit.
void draw_hero(image& img, const unit_identity& u, colour suit, colour trim, const std::string& pose, int frame,
               int frames, double progress) {
    picture_random r("hero:" + u.kind);
    const part_painter pp(img.width(), img.height());
    const bool atk = pose.rfind("atk", 0) == 0;
    const bool active = atk && progress >= 0.3 && progress < 0.8;
    const int bob = (!atk && frames > 1 && frame * 2 >= frames) ? 1 : 0;
    const colour skin = std::array<colour, 4>{palette::cream, palette::tan, palette::brown, rgb(0xf0c8a0)}[r.range(0, 3)];
    const colour hair = std::array<colour, 5>{palette::brown, palette::yellow, palette::ink, palette::red, palette::white}[r.range(0, 4)];
    const int feet = img.height() - 1;
    // The strike moves the whole figure a pixel forward, since the other parts are placed from x.
    // The legs leave out bob and stay on the ground while torso, head and arm sink.
    const int x = 13 + (active ? 1 : 0);
    {
        image part = pp.begin();  // legs and boots
        part.fill_rect(x, feet - 6, 3, 6, shade(suit, -0.3));
        part.fill_rect(x + 4, feet - 6, 3, 6, shade(suit, -0.3));
        pp.finish(img, part, shade(suit, -0.3));
        img.fill_rect(x, feet - 1, 3, 2, palette::ink);
        img.fill_rect(x + 4, feet - 1, 4, 2, palette::ink);
    }
    {
        image part = pp.begin();  // torso
        part.fill_round_rect(x - 1, feet - 14 + bob, 9, 9, 2, suit);
        pp.finish(img, part, suit);
        img.fill_rect(x - 1, feet - 8 + bob, 9, 1, trim);
        img.set(x + 5, feet - 11 + bob, trim);
    }
    {
        image part = pp.begin();  // head
        part.fill_circle(x + 3.5, feet - 18.5 + bob, 4.6, skin);
        pp.finish(img, part, skin);
        image hp = pp.begin();
        hp.fill_ellipse(x + 2.5, feet - 21 + bob, 4.8, 2.8, hair);
        hp.fill_rect(x - 1, feet - 21 + bob, 3, 5, hair);
        pp.finish(img, hp, hair);
        draw_eye(img, x + 5, feet - 20 + bob, 2, !atk && frames >= 4 && frame == frames - 1, pose == "died");
    }
    {
        image part = pp.begin();  // arm and blaster
        // Sleeve and barrel share one layer, so a single outline runs round both and no dark line
        // separates hand and weapon.
        part.fill_rect(x + 4, feet - 11 + bob, 6, 3, suit);
        part.fill_rect(x + 9, feet - 12 + bob, 5, 3, palette::steel);
        pp.finish(img, part, suit);
        if (active) {
            img.fill_circle(x + 16, feet - 10.5 + bob, 2.5, palette::yellow);
            img.fill_circle(x + 16, feet - 10.5 + bob, 1.2, palette::white);
        }
    }
}

// ---- ships ---------------------------------------------------------------------------

struct theme_look {
    colour hull, trim, glow;
};

theme_look look_of_theme(char theme) {
    switch (theme) {
    case 'a': return {palette::crimson, palette::silver, palette::orange};
    case 'b': return {palette::blue, palette::ice, palette::sky};
    case 'c': return {palette::olive, palette::tan, palette::lime};
    case 'd': return {palette::purple, palette::pink, palette::pink};
    default: return {palette::steel, palette::silver, palette::yellow};
    }
}

// A symmetric ship facing down (+y), drawn in the box of the image: engines at the top, nose
// at the bottom. The design is seeded by the kind, so every pose shows the same ship.
void draw_ship(image& img, const std::string& kind, colour hull, colour trim, colour glow, int frame, int frames,
               double progress, const std::string& pose, bool boss) {
    picture_random r("ship:" + kind);
    const int w = img.width(), h = img.height();
    // Measurements are given for a picture 32 pixels wide and scaled by s: at a width of 64, s is
    // 2 and a 3-unit offset becomes 6 pixels. Some small margins, such as the nose's 1.5, stay in
    // real pixels.
    const double cx = w / 2.0, s = w / 32.0;
    const part_painter pp(w, h);
    // Any pose other than these three counts as an attack, so a new resting pose has to be added
    // here or it will show the charge glow.
    const bool atk = pose != "idle" && pose != "died" && pose != "nobul";
    // Finds a word anywhere in the kind, so one kind can collect several features, and a short
    // word such as "2s" also matches inside a longer one.
    auto has = [&](const char* k) { return kind.find(k) != std::string::npos; };
    using poly = std::vector<std::pair<double, double>>;
    // Both halves of a left-side polygon given by its x offsets from the centre.
    auto mirrored = [&](image& part, const poly& left, colour c) {
        poly l, rr;
        for (const auto& [x, y] : left) l.emplace_back(cx + x, y), rr.emplace_back(cx - x, y);
        part.fill_polygon(l, c);
        part.fill_polygon(rr, c);
    };

    const double top = 5 * s, nose_y = h - 1.5;
    const bool wide = has("b1s") || has("bomb") || has("2s") || has("turret") || boss;
    // The draws from here to twin settle the ship's shape. wide changes the range of a draw but
    // not the number of draws, and twin, the one that may be skipped, comes last, so the values
    // before it do not shift.
    double fw = r.real(2.6, 3.6) * s * (wide ? 1.35 : 1.0);
    if (boss) fw *= 1.3;
    const double span = (wide ? r.real(11.5, 14.5) : r.real(9.5, 13.5)) * s;
    const double root0 = top + r.real(2, 6) * s, root1 = root0 + r.real(7, 12) * s;
    const double sweep = r.real(-3, 6) * s, tip = r.real(2, 4) * s;
    const bool canards = r.chance(0.5), fins = r.chance(0.6), twin = wide && r.chance(0.5);
    // Drones have bodies of their own and skip the flames, wings, fuselage and wing lights. A kind
    // that matches several of these words takes the first shape in the chain below.
    const bool drone = has("shield") || has("hurdle") || has("turret") || has("mine") || has("suicide");

    // Exhaust flames behind the engines (upward), flickering.
    const double flick = frames > 1 ? (frame % 2 ? 1.0 : 0.0) : 0.5;
    std::vector<double> engines = twin ? std::vector<double>{-fw - 2 * s, fw + 2 * s} : std::vector<double>{-fw * 0.5, fw * 0.5};
    if (boss) engines = {-fw * 1.2, 0.0, fw * 1.2};
    if (!drone)
        for (const double ex : engines) {
            img.fill_ellipse(cx + ex, top - 0.5, 1.6 * s, (2.4 + flick) * s, with_alpha(glow, 230));
            img.fill_ellipse(cx + ex, top, 0.8 * s, (1.3 + flick * 0.5) * s, palette::white);
        }

    image wings = pp.begin();
    image body = pp.begin();
    const colour plate = mix(hull, trim, 0.35);
    if (drone) {
        if (has("turret")) {
            body.fill_circle(cx, h / 2.0 - 2 * s, 10 * s, hull);
            body.fill_rect(static_cast<int>(cx - 2 * s), static_cast<int>(h / 2.0), static_cast<int>(4 * s), static_cast<int>(h / 2.0 - 2), trim);
        } else if (has("hurdle")) {
            body.fill_round_rect(static_cast<int>(cx - 5 * s), static_cast<int>(3 * s), static_cast<int>(10 * s), static_cast<int>(h - 6 * s), static_cast<int>(4 * s), hull);
            body.fill_rect(static_cast<int>(cx - 7 * s), static_cast<int>(h / 2.0 - 3 * s), static_cast<int>(14 * s), static_cast<int>(6 * s), trim);
        } else if (has("shield")) {
            poly hex;
            for (int i = 0; i < 6; ++i) hex.emplace_back(cx + std::cos(i * pi / 3) * 13 * s, h / 2.0 + std::sin(i * pi / 3) * 11 * s);
            body.fill_polygon(hex, trim);
            body.fill_circle(cx, h / 2.0, 6 * s, hull);
        } else {  // mines and divers: a core with spikes
            for (int i = 0; i < 8; ++i) {
                // The spikes turn 11.25 degrees a frame and stand 45 degrees apart, so after four
                // frames each has reached its neighbour's place and the shape repeats.
                const double a = i * pi / 4 + (frames > 1 ? frame * pi / 16 : 0);
                wings.fill_polygon({{cx + std::cos(a - 0.3) * 7 * s, h / 2.0 + std::sin(a - 0.3) * 7 * s},
                                    {cx + std::cos(a) * 14 * s, h / 2.0 + std::sin(a) * 14 * s},
                                    {cx + std::cos(a + 0.3) * 7 * s, h / 2.0 + std::sin(a + 0.3) * 7 * s}}, trim);
            }
            body.fill_circle(cx, h / 2.0, 8.5 * s, hull);
        }
    } else {
        // Wings, with an accent stripe near the tips.
        mirrored(wings, {{-fw + 0.5, root0}, {-span, root0 + sweep}, {-span, root0 + sweep + tip}, {-fw + 0.5, root1}}, trim);
        if (canards) mirrored(wings, {{-fw + 0.5, root1 + 2 * s}, {-fw - 4 * s, root1 + 4 * s}, {-fw + 0.5, root1 + 6 * s}}, trim);
        if (fins) mirrored(wings, {{-fw + 0.5, top + 1 * s}, {-fw - 3 * s, top - 2 * s}, {-fw + 0.5, top + 5 * s}}, hull);
        if (twin)
            for (const int side : {-1, 1})
                wings.fill_round_rect(static_cast<int>(cx + side * (fw + 2 * s) - 2 * s), static_cast<int>(top), static_cast<int>(4 * s),
                                      static_cast<int>(root1 - top + 4 * s), static_cast<int>(2 * s), hull);
        // The fuselage: widest near the wings, a pointed nose.
        const double mid = root0 + (root1 - root0) * 0.4;
        // Half an outline, from the engines along the side to the nose; mirrored supplies the
        // other half. Both halves include the centre line, so they meet without a gap. The nose
        // ends 1.6 units from the centre, or 0.8 on laser ships, which makes theirs sharper.
        mirrored(body, {{0, top}, {-fw * 0.8, top}, {-fw, mid}, {-fw * 0.75, root1 + 3 * s}, {-(has("laser") ? 0.8 : 1.6) * s, nose_y}, {0, nose_y}}, hull);
        if (boss)  // armour plates on the shoulders
            mirrored(body, {{-fw * 0.9, root0 - 1 * s}, {-fw - 5 * s, root0 + 2 * s}, {-fw - 4 * s, root1 - 1 * s}, {-fw * 0.9, root1 + 1 * s}}, plate);
        if (has("drill")) body.fill_polygon({{cx - 4 * s, h - 9 * s}, {cx + 4 * s, h - 9 * s}, {cx, h - 0.5}}, palette::silver);
        if (has("claw"))
            for (const int side : {-1, 1})
                body.fill_polygon({{cx + side * 3 * s, h - 10 * s}, {cx + side * 8 * s, h - 5 * s}, {cx + side * 4 * s, h - 0.5}, {cx + side * 5 * s, h - 5 * s}}, trim);
        if (has("missle")) body.fill_rect(static_cast<int>(cx - 1.5 * s), static_cast<int>(root1), static_cast<int>(3 * s), static_cast<int>(nose_y - root1), palette::silver);
    }
    // Each layer is bevelled once for each colour it may hold and outlined once at the end. Pieces
    // of one layer therefore merge without lines between them, while the body's own outline sets
    // it off from the wings beneath.
    wings.shade_bevel(trim, make_ramp(trim));
    wings.shade_bevel(hull, make_ramp(hull));
    wings.outline(palette::outline);
    body.shade_bevel(hull, make_ramp(hull));
    body.shade_bevel(trim, make_ramp(trim));
    body.shade_bevel(palette::silver, make_ramp(palette::silver));
    body.shade_bevel(plate, make_ramp(plate));
    body.outline(palette::outline);
    img.draw(wings, 0, 0);
    img.draw(body, 0, 0);
    // Wing stripes and panel lights, mirrored.
    if (!drone) {
        // The stripe's column is tested on the left wing and copied to the right. The mirror of
        // column sx is 2 * cx - 1 - sx: at a width of 32, column 5 pairs with 26. Empty pixels,
        // outline and the pixel right above an outline are passed over, so the stripe stays within
        // the wing.
        const int sx = static_cast<int>(cx - span * 0.72);
        for (int y = static_cast<int>(root0); y < static_cast<int>(root1 + sweep); ++y)
            if (img.at(sx, y) != 0 && img.at(sx, y) != palette::outline && img.at(sx, y + 1) != palette::outline) {
                img.set(sx, y, plate);
                img.set(static_cast<int>(2 * cx) - 1 - sx, y, plate);
            }
        const int lx = static_cast<int>(cx - span + 1.5 * s), ly = static_cast<int>(root0 + sweep + tip * 0.5);
        // The light is placed by calculation, and on a narrow or strongly swept wing that point
        // may miss the wing. Testing for ink first keeps a light from hanging in empty space.
        if (img.at(lx, ly) != palette::outline && img.at(lx, ly) != 0) {
            const colour light = frames > 1 && frame % 2 ? palette::white : glow;
            img.set(lx, ly, light);
            img.set(static_cast<int>(2 * cx) - 1 - lx, ly, light);
        }
        // A spine stripe down the hull.
        for (int y = static_cast<int>(top + 2); y < static_cast<int>(root1); ++y)
            for (const int x : {static_cast<int>(cx) - 1, static_cast<int>(cx)})
                if (body.opaque(x, y) && body.at(x, y) != palette::outline && body.at(x, y - 1) != palette::outline) img.set(x, y, shade(hull, 0.35));
    }
    // Canopy toward the nose.
    const double ky = drone ? h / 2.0 : root1 + (nose_y - root1) * 0.15;
    image cock = pp.begin();
    cock.fill_ellipse(cx, ky, (boss ? 2.6 : 1.9) * s, (boss ? 3.6 : 2.8) * s, palette::sky);
    if (has("hurdle") || has("turret")) cock.fill_circle(cx, ky, 3 * s, glow);
    cock.shade_bevel(palette::sky, make_ramp(palette::sky));
    cock.outline(palette::outline);
    img.draw(cock, 0, 0);
    img.set(static_cast<int>(cx - 1 * s), static_cast<int>(ky - 1.2 * s), palette::white);
    if (has("bomb") && pose != "nobul") {  // the bomb held at the nose, gone once dropped
        image bomb = pp.begin();
        // The bomb hangs seven units below the wing roots, but on a short ship it is moved up so
        // that its middle stays four units short of the nose.
        const double by = std::min(nose_y - 4 * s, root1 + 7 * s);
        bomb.fill_rect(static_cast<int>(cx - 2.5 * s), static_cast<int>(by - 5 * s), static_cast<int>(5 * s), static_cast<int>(2 * s), palette::yellow);
        bomb.fill_ellipse(cx, by, 2.6 * s, 3.8 * s, palette::red);
        bomb.shade_bevel(palette::red, make_ramp(palette::red));
        bomb.outline(palette::outline);
        img.draw(bomb, 0, 0);
        img.set(static_cast<int>(cx - 1 * s), static_cast<int>(by - 1 * s), palette::cream);
    }
    if (boss) {  // a row of lights that chase
        for (int i = 0; i < 5; ++i) {
            const int lx = static_cast<int>(cx + (i - 2) * 3 * s);
            // Every third light is lit, and the pattern moves one place left each frame: lights 0
            // and 3, then 2, then 1 and 4. A still picture lights 0, 2 and 4 instead.
            const bool lit = frames > 1 ? (i + frame) % 3 == 0 : i % 2 == 0;
            if (img.at(lx, static_cast<int>(root0)) != 0) img.fill_rect(lx, static_cast<int>(root0), 2, 2, lit ? palette::white : glow);
        }
    }
    if (has("saber")) {  // the blade held at the right
        const double swing = atk ? progress * 60 : 0;
        image blade = pp.begin();
        blade.fill_rect(static_cast<int>(cx + 9 * s), static_cast<int>(root1 - 2 * s), std::max(2, static_cast<int>(2 * s)), static_cast<int>(h - root1), palette::ice);
        // The blade turns about a point near its upper end, up to 60 degrees over the attack. It
        // is outlined after the turn, so the edge is drawn round the pixels in their final place.
        blade = blade.rotated(swing, cx + 10 * s, root1);
        blade.outline(with_alpha(palette::sky, 200));
        img.draw(blade, 0, 0);
    }
    if (atk) {  // a charge glows at the nose
        // The glow swells and shrinks within the attack: t is 0 at the start, 1 halfway and back
        // to 0 at the end, taking the outer radius from 1.5 to 3.5 units and back.
        const double t = std::sin(progress * pi);
        img.fill_circle(cx, h - 2.5, (1.5 + 2 * t) * s, with_alpha(glow, 230));
        img.fill_circle(cx, h - 2.5, (0.7 + t) * s, palette::white);
    }
}

// The asteroid: a lumpy rock with craters, a different look per frame.
void draw_rock(image& img, uint64_t seed, colour base) {
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0, cy = h / 2.0, rr = std::min(w, h) / 2.0 - 1.5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, a = std::atan2(dy, dx);
            // The angle is mapped to 0 to 6 and the noise is given the same 6 as its period, so
            // the rock's edge meets itself where the angle jumps from pi to -pi. The 1.5 pixels
            // taken off rr leave room for the outline.
            const double lump = 0.82 + 0.18 * wrapped_noise(seed, (a + pi) / (2 * pi) * 6, 0, 6);
            if (std::hypot(dx, dy) <= rr * lump) img.set(x, y, base);
        }
    picture_random r(seed);
    for (int i = 0; i < 3; ++i) {
        // Craters recolour pixels that still have the plain base colour. So they stay inside the
        // rock, and where two overlap the shade does not deepen. The bevel has to wait until they
        // are done, because it changes the colour this test looks for.
        const double kx = cx + r.real(-rr * 0.5, rr * 0.4), ky = cy + r.real(-rr * 0.5, rr * 0.4), kr = r.real(1.2, rr * 0.3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (img.at(x, y) == base && std::hypot(x + 0.5 - kx, y + 0.5 - ky) < kr) img.set(x, y, shade(base, -0.2));
    }
    img.shade_bevel(base, make_ramp(base));
    img.outline(palette::outline);
}

// Bosses of one family share colours: a word of the kind picks them.
theme_look look_of_boss(const unit_identity& u) {
    struct word_look {
        const char* word;
        theme_look look;
    };
    // The first match wins, so a longer word must stand before one it contains: "dinorobo" comes
    // ahead of "dino", or it would never be reached.
    static const word_look words[] = {
        {"arc_white", {palette::white, palette::sky, palette::sky}},
        {"arc_black", {palette::ink, palette::purple, palette::pink}},
        {"arc_ai", {palette::teal, palette::ice, palette::lime}},
        {"dinorobo", {palette::steel, palette::green, palette::red}},
        {"dino", {palette::green, palette::olive, palette::orange}},
        {"uman", {palette::tan, palette::brown, palette::yellow}},
        {"blonde", {palette::gold, palette::cream, palette::pink}},
        {"droidsilver", {palette::silver, palette::steel, palette::sky}},
        {"droidgold", {palette::gold, palette::yellow, palette::orange}},
        {"guard", {palette::steel, palette::sky, palette::sky}},
        {"boss_ra", {palette::orange, palette::gold, palette::yellow}},
        {"bobofat", {palette::pink, palette::crimson, palette::yellow}},
        {"bobothin", {palette::crimson, palette::pink, palette::yellow}},
        {"emperor", {palette::violet, palette::gold, palette::orange}},
        {"general", {palette::crimson, palette::gold, palette::orange}},
        {"oracle", {palette::purple, palette::ice, palette::sky}},
        {"sis", {palette::lime, palette::tan, palette::lime}},
    };
    for (const word_look& w : words)
        if (u.kind.find(w.word) != std::string::npos) return w.look;
    return look_of_theme(u.theme);
}

}  // namespace

// Draws each frame from scratch according to who the unit is: asteroid, enemy ship, hero or crew
// creature. The design is worked out again per frame from the same seeds, so only the frame number
// and progress make a difference. The death effect is then applied to the finished frame.
void style_unit(style_context& c) {
    const unit_identity u = identify(c.row);
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        const double t = c.progress(f);
        if (u.enemy) {
            if (u.kind.find("asteroid") != std::string::npos) {
                // Adding the frame number to the seed gives each frame its own rock. The continue
                // also skips the death effect, so an asteroid never greys or fades.
                draw_rock(img, name_hash(c.row.name) + f, c.a(palette::brown));
                continue;
            }
            const theme_look th = look_of_boss(u);
            draw_ship(img, u.kind, c.a(th.hull), c.b(th.trim), th.glow, f, c.count(), t, u.pose, false);
        } else if (u.hero) {
            // Created inside the loop on purpose of the seed: each frame starts the sequence anew
            // and picks the same suit. Moved outside, the suit would change from frame to frame.
            picture_random r("hero:" + u.kind);
            const colour suits[] = {palette::blue, palette::red, palette::green, palette::purple, palette::orange, palette::teal};
            draw_hero(img, u, c.a(suits[r.range(0, 5)]), c.b(palette::gold), u.pose, f, c.count(), t);
        } else {
            const type_look& lk = look_of_type(u.type);
            const creature_plan p = plan_creature(u, c.a(lk.body), c.b(lk.accent));
            draw_creature(img, p, u.pose, f, c.count(), t);
        }
        if (u.pose == "died") {
            // A crew member topples backwards onto the floor; a ship just greys and fades.
            image turned = img;
            if (!u.enemy) {
                // The fall starts at 22.5 degrees, has reached 63 halfway, and lies flat from
                // about 0.83 of the progress on, so the body rests on the floor for the final
                // part.
                const double angle = 90 * std::min(1.0, 0.25 + t * 0.9);
                turned = img.rotated(angle, c.width() / 2.0, c.height() * 0.6);
                const image::box b = turned.ink_bounds();
                // Turning lifts the figure off the ground and to one side, so it is centred again
                // and dropped until its lowest pixel touches the bottom row. At a height of 32, a
                // figure covering rows 10 to 21 moves down by 10. An empty picture has no box to
                // measure and stays as it is.
                if (b.w > 0) turned = turned.shifted((c.width() - b.w) / 2 - b.x, c.height() - 1 - (b.y + b.h - 1));
            }
            const double grey = 0.35 + 0.5 * t;
            for (int y = 0; y < c.height(); ++y)
                for (int x = 0; x < c.width(); ++x) {
                    const colour p = turned.at(x, y);
                    // Transparent pixels are skipped. The grey share rises from 0.35 to 0.85, so a
                    // trace of the colour remains; enemy ships also fade to 0.4 of their opacity.
                    if (p >> 24) turned.set(x, y, desaturate(p, grey));
                }
            if (u.enemy) turned.fade(1 - 0.6 * t);
            img = turned;
        }
    }
}

void style_egg(style_context& c) {
    const bool grave = c.params().text("kind") == "grave" || c.row.name.find("p_g_egg") != std::string::npos;
    // A type of 0 means none was given, and the number is then read from the name after "_p_":
    // "_p_3" gives 3. std::atoi stops at the first non-digit and returns 0 when there is none,
    // which the clamp below turns into type 1.
    int type = c.params().number("type", 0);
    if (type == 0) {
        const std::string& n = c.row.name;
        const size_t at = n.find("_p_");
        if (at != std::string::npos) type = std::atoi(n.c_str() + at + 3);
    }
    const type_look& lk = look_of_type(std::clamp(type, 1, 10));
    const colour shell = c.a(grave ? palette::silver : palette::cream), spots = c.b(lk.body);
    const int w = c.width(), h = c.height();
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        const double wobble = c.count() > 1 ? std::sin(f * 2 * pi / c.count()) : 0;
        if (grave) {
            // In a 32 by 32 picture the stone is 18 wide and starts at column 7, row 10. A corner
            // radius of half the width rounds its top into an arch; the rounding at the foot is
            // covered by the strip of earth.
            const int gw = w / 2 + 2, gh = h / 2 + 4, x = (w - gw) / 2, y = h - gh - 2;
            img.fill_round_rect(x, y, gw, gh + 2, gw / 2, shell);
            img.fill_rect(x - 2, h - 3, gw + 4, 3, palette::brown);
            img.shade_bevel(shell, make_ramp(shell));
            img.shade_bevel(palette::brown, make_ramp(palette::brown));
            img.outline(palette::outline);
            img.fill_rect(w / 2 - 1, y + 4, 2, 8, shade(shell, -0.5));
            img.fill_rect(w / 2 - 3, y + 6, 6, 2, shade(shell, -0.5));
            if (f % 2 == 1) img.set(x + gw - 3, y + 2, palette::white);
            continue;
        }
        image egg(w, h);
        const double rx = w * 0.3, ry = h * 0.38, cx = w / 2.0, cy = h - ry - 1;
        egg.fill_where([&](double x, double y) {
            // Below the centre this is a plain ellipse. Above it the width shrinks steadily, to
            // 0.89 halfway up and 0.78 at the top, which gives the narrower upper end of an egg.
            const double dy = (y - cy) / ry, k = dy < 0 ? 1 - 0.22 * -dy : 1.0;
            const double dx = (x - cx) / (rx * k);
            return dx * dx + dy * dy <= 1;
        }, shell);
        // Seeding inside the loop puts the spots in the same places on each frame, so they seem to
        // belong to one egg.
        picture_random r("egg:" + c.row.name);
        for (int i = 0; i < 5; ++i) {
            const double sx = cx + r.real(-rx * 0.7, rx * 0.7), sy = cy + r.real(-ry * 0.7, ry * 0.7);
            // Each spot is drawn on its own layer and copied only where the egg still shows plain
            // shell, which cuts it off at the egg's edge. The comparison needs the flat shell
            // colour, so the bevels come afterwards.
            image spot(w, h);
            spot.fill_circle(sx, sy, r.real(1.2, 2.6), spots);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (spot.at(x, y) && egg.at(x, y) == shell) egg.set(x, y, spots);
        }
        egg.shade_bevel(shell, make_ramp(shell));
        egg.shade_bevel(spots, make_ramp(spots));
        egg.outline(palette::outline);
        if (c.count() >= 4 && f == c.count() - 1) {  // a crack shows on the last frame
            egg.line(static_cast<int>(cx - 3), static_cast<int>(cy - 2), static_cast<int>(cx - 1), static_cast<int>(cy), palette::outline);
            egg.line(static_cast<int>(cx - 1), static_cast<int>(cy), static_cast<int>(cx + 2), static_cast<int>(cy - 3), palette::outline);
        }
        // The egg rocks about the middle of its base. With four frames the wobble runs 0, 1, 0,
        // -1, so the egg stands, tips 8 degrees, stands and tips back. The crack is drawn before
        // the turn and tilts along with it.
        img = std::abs(wobble) > 0.5 ? egg.rotated(wobble > 0 ? 8 : -8, cx, h - 1.0) : egg;
    }
}

// The type picks one of four tints. Without a param it is read from the digits after "p_g_"; text
// without digits gives 0, which is clamped to the first tint.
void style_ghost(style_context& c) {
    int type = c.params().number("type", 0);
    if (type == 0) {
        const size_t at = c.row.name.find("p_g_");
        if (at != std::string::npos) type = std::atoi(c.row.name.c_str() + at + 4);
    }
    const colour tints[] = {palette::ice, palette::lime, palette::pink, palette::purple};
    const colour body = c.a(tints[std::clamp(type, 1, 4) - 1]);
    const int w = c.width(), h = c.height();
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        const double ph = c.phase(f) * 2 * pi;
        // Top and base move by the same sine, so the ghost floats up and down by 1.5 pixels
        // without changing its height.
        const double cx = w / 2.0, top = h * 0.25 + std::sin(ph) * 1.5, r = w * 0.28;
        const double base = h - 3 + std::sin(ph) * 1.5;
        img.fill_where([&](double x, double y) {
            const double dx = (x - cx) / r, dy = (y - (top + r)) / r;
            // The upper part is half a circle. Below its middle the sides run down and draw in by
            // 15 percent at the base, ending in a wavy hem. The hem takes ph twice, so its ripple
            // passes two cycles for each float of the body and still fits a loop.
            if (y < top + r) return dx * dx + dy * dy <= 1;
            const double hem = base - 2 + 2 * std::sin((x - cx) * 1.2 + ph * 2);
            return std::abs(x - cx) <= r * (1 - 0.15 * (y - top - r) / (base - top - r)) && y <= hem;
        }, body);
        img.shade_bevel(body, make_ramp(body));
        img.outline(shade(body, -0.6));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (img.at(x, y) >> 24) img.set(x, y, with_alpha(img.at(x, y), 200));
        const int ey = static_cast<int>(top + r);
        img.fill_rect(static_cast<int>(cx + 1), ey - 1, 2, 3, palette::outline);
        img.fill_rect(static_cast<int>(cx + 5), ey - 1, 2, 3, palette::outline);
        img.fill_rect(static_cast<int>(cx + 3), ey + 3, 2, 1 + (f % 2), palette::outline);
    }
}

// Bosses use the same ship drawing with the boss flag set, which widens the hull and adds a third
// engine, shoulder plates and lights. A dying boss fades to 0.4 of its opacity and keeps its
// colours, unlike the ships in style_unit, which also turn grey.
void style_boss(style_context& c) {
    const unit_identity u = identify(c.row);
    const theme_look th = look_of_boss(u);
    for (int f = 0; f < c.count(); ++f) {
        std::string pose = u.pose;
        draw_ship(c.frames[f], u.kind, c.a(th.hull), c.b(th.trim), th.glow, f, c.count(), c.progress(f), pose, true);
        if (pose == "died") c.frames[f].fade(1 - 0.6 * c.progress(f));
    }
}

}  // namespace assets
