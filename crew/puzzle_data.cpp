/*
 * Picks the shape of reward blocks, records acquired blocks and books the bonuses of solved bases,
 * all in the global puzzle lists. The acquisition history steers the draw: each block gained
 * raises its shape's share, and shapes at 22% or more are passed over. Only acquiring a block
 * saves here; booking a bonus leaves that to the caller.
 */
#include "crew/puzzle_data.hpp"

#include <numeric>
#include <string>

#include "core/globals.hpp"
#include "core/saving.hpp"
#include "platform/engine.hpp"

namespace crew {

namespace {

// A history too short to hold the shape counts as zero.
double count_of(const std::vector<double>& history, int shape) {
    return shape >= 0 && shape < static_cast<int>(history.size()) ? history[static_cast<size_t>(shape)] : 0;
}

}  // namespace

int puzzle_determine_drop_shape(platform::engine& e) {
    const std::vector<double>& history = core::g(e).puz_block_history_list();
    const double total = std::accumulate(history.begin(), history.end(), 0.0);
    int r = static_cast<int>(e.rng.irandom_range(0, puzzle_shape_count - 1));
    // With nothing acquired there are no shares, and the division below would be by zero.
    if (total == 0) return r;
    // Five shares of 22% or more would exceed the whole, so five steps always reach one.
    for (int step = 0; step < puzzle_shape_count; ++step) {
        // Steps before testing, so the drawn shape itself is tried last. With counts 5, 1, 2, 1, 1
        // and a draw of 4, shape 0 fails at 50% and shape 1 is taken at 10%.
        r = (r + 1) % puzzle_shape_count;
        e.log("redo random puz block");
        if (count_of(history, r) / total < 0.22) break;
    }
    return r;
}

void player_acquire_puzzle_block(platform::engine& e, int shape) {
    auto& gl = core::g(e);
    if (shape == -1) shape = static_cast<int>(e.rng.irandom_range(0, puzzle_shape_count - 1));
    if (shape < 0 || shape >= puzzle_shape_count) {
        e.log("[player_acquire_puzzle_block] no block shape " + std::to_string(shape));
        return;
    }
    auto& history = gl.puz_block_history_list();
    if (history.size() < puzzle_shape_count) history.resize(puzzle_shape_count, 0);
    history[static_cast<size_t>(shape)] += 1;
    core::puzzle_block_record b;
    b.block_shape = shape;
    // Appended at the end, so the indices of existing blocks stay valid.
    gl.puz_block_data_map_list().push_back(b);
    e.log("player acquired new puz block");
    core::save_one(e, core::puzzle_save_file, std::string("GAME SAVED PARTIAL:") + core::puzzle_save_file);
}

void puzzle_base_add_bonus(platform::engine& e, int base_i, const std::vector<double>& counts) {
    auto& gl = core::g(e);
    auto& per_base = gl.puz_base_bonus_list_list();
    if (base_i < 0 || base_i >= static_cast<int>(per_base.size())) {
        e.log("[puzzle] no base " + std::to_string(base_i));
        return;
    }
    // Replaces the base's entry while the totals below accumulate, so a second call for one base
    // would count twice in the totals.
    per_base[static_cast<size_t>(base_i)] = counts;
    auto& totals = gl.puz_base_bonus_total_list();
    if (totals.size() < counts.size()) totals.resize(counts.size(), 0);
    for (size_t k = 0; k < counts.size(); ++k) totals[k] += counts[k];
}

}  // namespace crew
