#pragma once
// What a settled mission does to the campaign: the steps after a win (the sun, the cells that
// waited for the mission, the closing story, the puzzle rewards, heroes, eggs and feeds, the tip
// offer) and the reset of the mission globals after every result.
namespace platform {
class engine;
struct instance;
}  // namespace platform

namespace campaign {

void after_m_sun(platform::engine& e);
void after_m_unlock_next(platform::engine& e);
void after_m_check_story(platform::engine& e);
// The reward popups belong to `caller`.
void after_m_asteroid_droid_dinorob(platform::engine& e, platform::instance& caller, int first_cleared);
void after_m_special_mi(platform::engine& e, int first_cleared);
void after_m_dnatip(platform::engine& e);
void after_m_reset_mi_info(platform::engine& e);

// A won mission, in order: the cell cleared with its neighbours readied, the sun, the next
// unlock, the code marked won, the story, the rewards and the tip. Nothing when no mission code
// is set (a debug battle).
void after_mission_win(platform::engine& e, platform::instance& caller, int first_cleared);

}  // namespace campaign
