#pragma once
// The two progress rates of the player's game and the leaderboard posts made from them.
namespace platform {
class engine;
}

namespace core {

// The share of world-map cells cleared, 0 to 100 (not rounded); stores it as "domination_rate"
// with the count as "total_cleared_block". Does not save.
double update_domination_rate(platform::engine& e);
// The share of the keys of `crew_unlocked_map` discovered, 0 to 100 (0 for an empty map);
// stores it as "crew_discovery". Does not save.
double update_crew_discovery(platform::engine& e);
// Refreshes both rates, then, when the network is reachable, posts each score above 0: the
// domination and discovery rates × 100 and "team_exp".
void post_highscore(platform::engine& e);

}  // namespace core
