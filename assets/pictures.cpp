/*
 * Turns the rows of sprites.csv into finished sprites and puts them in the bank. load_pictures
 * parses the rows and drops bad or repeated ones, then has generate_picture draw each remaining
 * row, spreading the unlabelled ones over several threads. generate_picture looks up the row's
 * style, lets that function paint the frames, and then derives masks and boxes from the pixels.
 * Sprites reach the bank only after the threads have joined, in row order, so the result does not
 * depend on thread timing.
 */
#include "assets/pictures.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "assets/picture_styles.hpp"
#include "platform/data_files.hpp"

namespace assets {

style_function find_style(std::string_view style) {
    struct entry {
        std::string_view name;
        style_function f;
    };
    // A new style needs an entry here as well as its declaration; a name missing from this table
    // is never drawn.
    static constexpr entry styles[] = {
        {"unit", style_unit},       {"egg", style_egg},       {"ghost", style_ghost},
        {"boss", style_boss},       {"shot", style_shot},     {"beam", style_beam},
        {"shield", style_shield},   {"fx", style_fx},         {"ring", style_ring},
        {"icon", style_icon},       {"button", style_button}, {"panel", style_panel},
        {"tile", style_tile},       {"bar", style_bar},       {"glyphs", style_glyphs},
        {"puzzle_block", style_puzzle_block}, {"puzzle_base", style_puzzle_base},
        {"room", style_room},       {"planet", style_planet}, {"star", style_star},
        {"text", style_text},       {"solid", style_solid},   {"blank", style_blank},
        {"machine", style_machine},
        {"story_bg", style_story_bg}, {"portrait", style_portrait}, {"figure", style_figure},
    };
    for (const entry& e : styles)
        if (e.name == style) return e.f;
    return nullptr;
}

namespace {

// A crew member's idle box reaches at least 16 px above its feet, where the touch and the
// neighbour search look for it (32 px at the battle's scale 2).
void cover_crew_centre(platform::sprite& s) {
    // Both the prefix and the suffix must match, and the sprite must use a box mask that is not
    // empty.
    const std::string_view name = s.name;
    if (s.mask != platform::mask_kind::bbox || name.rfind("spr_cha_p_", 0) != 0 ||
        name.size() < 5 || name.substr(name.size() - 5) != "_idle" || s.bbox.empty())
        return;
    // Boxes share the frame's pixel coordinates. With yorigin 40, cy is 24, so a box with top 30
    // grows up to 24 while its bottom stays put.
    const int cx = s.xorigin, cy = s.yorigin - 16;
    auto cover = [&](platform::rect_i& b) {
        // A blank frame keeps its empty box instead of gaining a hit area.
        if (b.empty()) return;
        b.left = std::min(b.left, cx);
        b.right = std::max(b.right, cx);
        b.top = std::min(b.top, cy);
        b.bottom = std::max(b.bottom, cy);
    };
    cover(s.bbox);
    for (platform::sprite_frame& f : s.frames) cover(f.bbox);
}

}  // namespace

platform::sprite generate_picture(const picture_row& row, picture_labels& labels) {
    std::vector<image> frames(static_cast<size_t>(row.frames), image(row.width, row.height));
    picture_random rng(row.name);
    style_context ctx{row, rng, labels, frames};
    // An unknown style is not an error: the frames stay as they were constructed.
    if (const style_function f = find_style(row.style)) f(ctx);

    platform::sprite s;
    s.name = row.name;
    s.number = row.number;
    s.width = row.width;
    s.height = row.height;
    s.xorigin = row.xorigin;
    s.yorigin = row.yorigin;
    s.mask = row.mask;
    s.frames.resize(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) s.frames[i].pixels = frames[i].take_pixels();
    // The pixels must be in place before this call, and the crew adjustment must follow it,
    // because it widens the boxes computed here.
    s.compute_masks();
    cover_crew_centre(s);
    return s;
}

int load_pictures(platform::sprite_bank& bank, const std::string& data_dir,
                  std::function<void(const std::string&)> log) {
    const std::string file = "sprites.csv";
    const auto lines = platform::read_data_lines(data_dir, file);
    if (!lines) {
        if (log) log("[pictures] cannot read " + platform::data_path(data_dir, file));
        return 0;
    }
    std::vector<picture_row> rows;
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < lines->size(); ++i) {
        std::string error;
        auto row = parse_picture_row((*lines)[i], error);
        // A name is claimed by the first row that parses, so a malformed row does not block a
        // later good one.
        if (row && !seen.insert(row->name).second) {
            row.reset();
            error = "duplicate name";
        }
        if (!row) {
            if (log) log("[pictures] " + file + ":" + std::to_string(i + 1) + ": " + error + "; row skipped");
            continue;
        }
        rows.push_back(std::move(*row));
    }

    // Every picture depends on its own row only, so they are drawn side by side; pictures with
    // labels use the fonts, which stay on this thread.
    picture_labels labels(data_dir, log);
    // Sized up front so that threads write to separate slots and the vector never reallocates
    // under them; no lock is needed.
    std::vector<platform::sprite> made(rows.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        picture_labels no_labels(data_dir, {});
        // The atomic increment gives each index to one thread, and a thread stops once its index
        // passes the end.
        for (size_t k; (k = next++) < rows.size();)
            if (!rows[k].params.has("label")) made[k] = generate_picture(rows[k], no_labels);
    };
    // hardware_concurrency may return 0, which becomes 1 and so no helpers. With 16 cores the
    // result is 7 helpers, plus this thread.
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].params.has("label")) made[k] = generate_picture(rows[k], labels);
    for (auto& s : made) bank.add(std::move(s));
    return static_cast<int>(rows.size());
}

}  // namespace assets
