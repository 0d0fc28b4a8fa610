#pragma once
// The battle of every mission but the asteroid field: the mission's theme, enemy kinds and
// bosses, all teams built at once and parked out of sight, one team dispatched at a time, bosses
// once the enemies in play fall below 70 %, hazards from the top, the two bars, and the end of
// the battle (a loss first), followed 45 frames later by the result screen.
#include <string>
#include <vector>

#include "battle/controllers/ba_controller_parent.hpp"

namespace battle {

struct ba_normal_mi_data : ba_controller_data {
    std::string my_mi_theme = "a";
    std::vector<std::string> boss_list;
    std::vector<std::string> mi_e_type_list, mi_e_type_shield_list, mi_e_type_other_list;
    double enemy_other_type_total = 0;
    std::string dump_fields() const override;
};

class ba_controller_normal_mi : public ba_controller_parent {
public:
    std::unique_ptr<platform::instance> make() const override { return std::make_unique<ba_normal_mi_data>(); }
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;

private:
    static void dispatch(platform::engine& e, ba_normal_mi_data& c);
    static void spawn_boss(platform::engine& e, ba_normal_mi_data& c);
    static void drop_hazard(platform::engine& e, ba_normal_mi_data& c);
    static void end_check(platform::engine& e, ba_normal_mi_data& c);
};

// The mission's boss queue, theme and music by its code.
void ba_setup_boss_list(platform::engine& e, ba_normal_mi_data& c);
// The theme kinds: team kinds, the shield kind and hazard kinds, in order ("none" where a theme
// has no kind in that place).
struct theme_kinds {
    std::vector<std::string> teams, shield, hazards;
};
const theme_kinds& kinds_of_theme(const std::string& theme);

// Makes the result screen once per battle.
void ba_show_result(platform::engine& e);

// Decides the battle: `game_over` 1, the result, the end check again 45 frames later, the music
// fading out over 2 s and the line logged; `slow` adds the end's slow motion.
void ba_decide(platform::engine& e, ba_controller_data& c, const char* result, const char* line, bool slow);
// The progress bar filled by `progress` (0 to 1) and the morale bar of the crew in play.
void ba_draw_bars(platform::engine& e, const ba_controller_data& c, platform::canvas& canvas, double progress);

void install_ba_controller_normal_mi(platform::engine& e);

}  // namespace battle
