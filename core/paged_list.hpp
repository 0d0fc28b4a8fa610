#pragma once
// Paged lists (team selection, the puzzle's block box): pages 480 px apart, a slide that covers
// half the remaining distance each frame, and back and next tabs disabled at the ends.
#include <cmath>

#include "platform/engine.hpp"

namespace core {

inline constexpr double page_width = 480;

// The next x of a list's first entry sliding toward `target`.
inline double paged_slide(double x, double target) {
    x += (target - x) * 0.5;
    return std::abs(target - x) < 1 ? target : x;
}

// Whether the back and next tabs are enabled: both disabled with at most one page.
struct paged_tabs {
    bool back = false, next = false;
};
inline paged_tabs paged_tab_states(double page, double total) {
    if (total <= 1) return {};
    return {page > 1, page < total};
}

// Draws a paged box: its own picture, the "pg." count above it and its caption.
void draw_paged_box(platform::engine& e, platform::canvas& c, const platform::instance& box, double page,
                    double total, int caption);

}  // namespace core
