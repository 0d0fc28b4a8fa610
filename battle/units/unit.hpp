#pragma once
// The data of every object under `cha_parent` (crew, enemies, hazards, bosses, shields) and of
// `empty`, in which `add_cha` makes a unit. Fields survive every change of state type.
#include <optional>
#include <string>
#include <vector>

#include "crew/cha_fields.hpp"
#include "platform/engine.hpp"

namespace battle {

struct unit;
// A movement pattern: run once a frame in an enemy's scope by its idle state.
using pattern_fn = void (*)(platform::engine&, unit&);

// Values of `cha_state`.
inline constexpr int cha_state_idle = 0;
inline constexpr int cha_state_attacking = 1;
inline constexpr int cha_state_dying = 6;

struct unit : platform::instance, crew::cha_fields {
    static constexpr const char* family_name = "unit";

    std::string my_side;  // "ally" or "enemy"
    double is_ghost = 0;
    int cha_state = cha_state_idle;

    // Pictures and state types, found by name from the kind (-1 / null: none).
    int my_spr_idle = -1, my_spr_nobul = -1, my_spr_atk = -1, my_spr_died = -1;
    const platform::object_type* my_obj_idle = nullptr;
    const platform::object_type* my_obj_atk = nullptr;
    const platform::object_type* my_obj_atk1 = nullptr;  // bosses with two attacks
    const platform::object_type* my_obj_atk2 = nullptr;
    const platform::object_type* my_obj_died = nullptr;

    // Hits.
    double blink_counter = 0;  // frames of hit flash left
    double show_hp = 0;        // frames of HP bar left
    double dmg_value = 0;      // what the next run of user handler 15 takes
    double hit_value = 1;      // 2 critical, 0 not; only shots write it
    double dmg_scale = 1;      // shields: the damage factor of their shots

    // Attack charge and ammunition.
    double max_bullet = 1, bullet_left = 1;
    double atk_speed_count = 0, atk_speed_count_target = 900;
    double atk_rdy = 0;
    double image_speed_idle = 0.1;
    double life_span = 0;   // frames left while dying
    double total_shot = 0;  // attack steps still to come, the attack's own
    int atk_step = 0, atk_frame = 0;  // a timeline attack: the next step and the frame it is at
    double ori_image_speed = 0;  // an attack's animation rate to restore
    platform::instance_id my_shot = platform::none;

    // Crew.
    int my_crew_i = -4;
    double formation_x = 0, formation_y = 0;

    // Enemies: the dispatching controller, the team store's team id, the pattern.
    platform::instance_id my_ba_controller = platform::none;
    platform::instance_id my_team_list_list = platform::none;  // the controller whose team list holds the team
    int my_team_mem_list = -4;                                  // team id, -4: none
    std::optional<int> pat_state;                               // empty: parked
    std::string pat_scr = "e_pat_none";
    pattern_fn pat_fn = nullptr;  // the function registered under `pat_scr`
    std::vector<std::string> pat_list;
    int pat_r = 0;
    int pat_form_pos = -4;
    double pat_timer = 0;
    // Scratch values of the patterns.
    double pat_init_x = 0, pat_init_y = 0, pat_hdir = 0, pat_vdir = 0;
    double pat_init_dir = 0, pat_increment = 0, speed_decay = 0;
    double pat_check_x = 0, pat_check_y = 0, pat_x_check = 0, pat_y_check = 0;
    double pat_check_x_min = 0, pat_check_x_max = 0, pat_x_check_min = 0, pat_x_check_max = 0;
    double pat_y_check_min = 0, pat_y_check_max = 0;
    double pat_bounce_num = 0, pat_eva = 0;
    // Enemy kinds: the other post of a beam pair; the unit class whose touch sets off a diver.
    platform::instance_id my_twin = platform::none;
    std::string col_target;

    // Bosses: the stronger attack's level, the place a moving attack returns to, its steps and
    // the unit it goes for.
    double my_v2_lvl = 0;
    double pre_x = 0, pre_y = 0;
    int pat_atk = 0, pat_atk_step = 0, atk_phase = 0;
    platform::instance_id my_target = platform::none;

    // Escorts: the boss keeps its last escort; a guard's number, the speed an escort resumes, the
    // guard's volley counter, the orbit of ra's guards and the height the gold droid hops from.
    platform::instance_id my_sidekick = platform::none;
    int my_sidekick_i = 0;
    double pre_speed = 0;
    double shot_pattern = 0;
    double Orbit = 64, Angle = 90, Center_X = 0, Center_Y = 0;
    double y_pre_jump = 0;

    // The enemies' death flight.
    double decay_factor = 0.9, frame_count = 0, dir_incr = 0;

    // Shields: where a wing was made, an apple's wait after it stops.
    double shield_start_x = 0;
    double shield_wait = 0;

    // Hazards: the cruising speed, the asteroid's splits still to come, the EMP mine's sign blinks.
    double my_norm_speed = 1;
    double split_round = 0;
    double sign_blink_count = 0;

    std::string dump_fields() const override;
};

}  // namespace battle
