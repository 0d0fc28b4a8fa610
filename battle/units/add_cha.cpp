/*
 * Builds a unit in stages on an instance of type "empty". Side and kind are stored first, because
 * the statistics, pictures and state types are all chosen from them; then come the starting
 * fields, the change to the idle type and that type's setup handler. Names without their own
 * picture or type fall back to the idle picture or to the side's generic type.
 */
#include "battle/units/add_cha.hpp"

#include "battle/units/cha_parent.hpp"
#include "crew/crew_records.hpp"
#include "crew/stat_derivation.hpp"

namespace battle {

namespace {

const platform::object_type* unit_type(platform::engine& e, const std::string& name) {
    const platform::object_type* t = e.types.find(name);
    // Types of another family count as missing, so a unit is not turned into a type with different
    // data.
    return t && std::string(t->family()) == unit::family_name ? t : nullptr;
}

}  // namespace

void add_cha_set_spr_list(platform::engine& e, unit& u) {
    const std::string base = "spr_cha_" + u.cha_prefix;
    u.my_spr_idle = e.sprites.find(base + "_idle");
    auto or_idle = [&](const std::string& suffix) {
        const int s = e.sprites.find(base + suffix);
        // A negative index means not found. If the idle picture is missing too, that negative
        // index is what stays.
        return s >= 0 ? s : u.my_spr_idle;
    };
    u.my_spr_nobul = or_idle("_nobul");
    u.my_spr_atk = or_idle("_atk");
    u.my_spr_died = or_idle("_died");
}

void add_cha_set_obj_list(platform::engine& e, unit& u) {
    const std::string base = "cha_" + u.cha_prefix;
    const bool ally = u.my_side == "ally";
    auto or_generic = [&](const std::string& suffix, const char* crew, const char* enemy) {
        const platform::object_type* t = unit_type(e, base + suffix);
        // An ally of kind "abc" tries "cha_abc_idle" and then "cha_p_gen_idle".
        return t ? t : unit_type(e, ally ? crew : enemy);
    };
    u.my_obj_idle = or_generic("_idle", "cha_p_gen_idle", "cha_e_gen_idle");
    u.my_obj_atk = or_generic("_atk", "cha_p_gen_atk", "cha_e_gen_atk");
    // The two extra attack types have no generic version and stay null when absent.
    u.my_obj_atk1 = unit_type(e, base + "_atk1");
    u.my_obj_atk2 = unit_type(e, base + "_atk2");
    u.my_obj_died = or_generic("_died", "cha_p_gen_died", "cha_e_gen_died");
}

unit& add_cha(platform::engine& e, double x, double y, const std::string& kind, const std::string& side, double lvl,
              int crew_i) {
    auto& u = e.create("empty", x, y).as<unit>();
    u.my_side = side;
    u.cha_prefix = kind;
    const bool ally = side == "ally";
    if (ally) {
        // Must come before the statistics, whose cabin offsets are read from the unit after this
        // call.
        crew::cha_plug_data(e, u, crew_i);
        crew::cha_plug_stat(e, u, kind, lvl, u.stat_hp_cabin_offset, u.stat_atk_cabin_offset,
                            u.stat_def_cabin_offset);
    } else {
        crew::cha_plug_stat(e, u, kind, lvl, 0, 0, 0);
    }
    add_cha_set_spr_list(e, u);
    add_cha_set_obj_list(e, u);
    u.image_xscale = u.image_yscale = 2;
    if (kind.find("p_g_") != std::string::npos) {
        u.is_ghost = 1;
        // A ghost lasts 120 to 180 times 30 frames, so 3600 to 5400; the timer then runs the death
        // routine.
        u.set_timer(timer_ghost, static_cast<double>((120 + e.rng.irandom_range(0, 60)) * 30));
    } else {
        u.is_ghost = 0;
    }
    u.blink_counter = u.show_hp = u.dmg_value = 0;
    u.hit_value = 1;
    u.move_lerp_complete = 1;
    u.pat_timer = 0;
    u.max_bullet = u.bullet_left = 1;
    u.atk_speed_count = 0;
    u.atk_speed_count_target = 900;
    u.atk_rdy = 0;
    u.image_speed_idle = 0.1;
    u.my_ba_controller = platform::none;
    if (ally) {
        // While this is negative, a death marks no crew record as injured.
        u.my_crew_i = -4;
        u.formation_x = x;
        u.formation_y = y;
    } else {
        u.my_team_list_list = platform::none;
        // -4 means no team, and the team clean-up on death returns at once for it.
        u.my_team_mem_list = -4;
        u.pat_state.reset();
        u.pat_form_pos = -4;
        u.pat_scr = "e_pat_none";
        u.pat_fn = nullptr;
    }
    // Done once the fields are filled, so the setup handler called next belongs to the idle type.
    // Without an idle type the unit stays "empty".
    if (u.my_obj_idle) e.change_type(u, u.my_obj_idle);
    u.type->user(e, u, user_setup);
    return u;
}

}  // namespace battle
