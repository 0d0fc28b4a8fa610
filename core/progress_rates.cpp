/*
 * Computes the two progress percentages from the live world grid and the crew map, stores them in
 * the player data, and posts scores from those stored values.
 */
#include "core/progress_rates.hpp"

#include "core/globals.hpp"
#include "platform/engine.hpp"
#include "platform/text_layout.hpp"

namespace core {

namespace {

std::string rate_line(const char* what, double rate, double count, double total) {
    return std::string(what) + platform::format_number(rate) + "%:" + platform::format_number(count) + "/" +
           platform::format_number(total);
}

}  // namespace

// Counts the cells whose state is 3: in a 10 by 20 grid with 50 such cells the rate is 25. A grid
// without cells gives 0 instead of dividing by zero.
double update_domination_rate(platform::engine& e) {
    globals& gl = g(e);
    const platform::ds_grid& grid = gl.wmg_mi_state;
    double count = 0;
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (grid.get(x, y).number() == 3) ++count;
    const double total = static_cast<double>(grid.width()) * grid.height();
    const double rate = total > 0 ? count / total * 100 : 0;
    gl.p_data_map.total_cleared_block = count;
    gl.p_data_map.domination_rate = rate;
    e.log(rate_line("domination:", rate, count, total));
    return rate;
}

double update_crew_discovery(platform::engine& e) {
    globals& gl = g(e);
    double count = 0;
    for (const auto& [kind, found] : gl.crew_unlocked_map())
        if (found == 1) ++count;
    const double total = static_cast<double>(gl.crew_unlocked_map().size());
    const double rate = total > 0 ? count / total * 100 : 0;
    gl.p_data_map.crew_discovery = rate;
    e.log(rate_line("crew discovery:", rate, count, total));
    return rate;
}

void post_highscore(platform::engine& e) {
    // Both rates are refreshed before the network check, so they are up to date even when nothing
    // can be posted.
    update_domination_rate(e);
    update_crew_discovery(e);
    if (!e.svc.network) return;
    const p_data_map& d = g(e).p_data_map;
    const settings& s = e.state<settings>();
    // The factor 100 keeps two decimals of the percentage: 12.34 is posted as 1234. `team_exp`
    // goes out unscaled.
    if (d.domination_rate > 0) e.svc.leaderboard_post(s.board_domination, d.domination_rate * 100);
    if (d.crew_discovery > 0) e.svc.leaderboard_post(s.board_crew_discovery, d.crew_discovery * 100);
    if (d.team_exp > 0) e.svc.leaderboard_post(s.board_total_exp, d.team_exp);
    e.log("posting highscore");
}

}  // namespace core
