#pragma once
// A booted game in the battle scene with a test controller derived from the battle controller
// base, so that units, shots and shields run through the real frame loop. Whatever controller
// the scene router makes for `rm_ba` is removed first, so the test controller alone runs it.
#include <string>
#include <vector>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/add_cha.hpp"
#include "battle/units/ba_text.hpp"
#include "battle/units/cha_parent.hpp"
#include "battle/units/crew_states.hpp"
#include "core/effects_fixture.hpp"
#include "core/data_tables.hpp"
#include "core/globals.hpp"

namespace test {

class ba_test_controller : public battle::ba_controller_parent {};

// A plain shot for the tests: the bullet picture, moving at `speed` in its direction.
struct test_bullet : battle::shot_parent {
    void create(platform::engine& e, platform::instance& self) const override {
        shot_parent::create(e, self);
        self.sprite_index = e.sprites.find("spr_shot_bullet");
        self.image_xscale = self.image_yscale = 2;
    }
};
struct test_missile : battle::shot_destructible {
    void create(platform::engine& e, platform::instance& self) const override {
        shot_parent::create(e, self);
        self.sprite_index = e.sprites.find("spr_shot_missle");
        self.image_xscale = self.image_yscale = 2;
    }
};

// An attack that recoils 10 px down at 0.7 and arms its return `frames` later.
struct probe_attack : battle::cha_p_gen_atk {
    int frames = 5;
    void create(platform::engine& e, platform::instance& self) const override {
        cha_p_gen_atk::create(e, self);
        battle::atk_recoil(self.as<battle::unit>());
        self.set_timer(battle::timer_return, frames);
    }
};

// Records the filled fans (the charge pie) beside everything else.
class battle_canvas : public recording_canvas {
public:
    using recording_canvas::recording_canvas;
    std::vector<std::vector<platform::point>> fans;
    void triangle_fan(const std::vector<platform::point>& pts, platform::colour, double) override {
        fans.push_back(pts);
    }
};

struct battle_scene {
    save_folder dir;
    platform::engine e;
    battle::ba_controller_data* controller = nullptr;
    battle_canvas* canvas = nullptr;

    // `crew` false takes every member out of the formation first (in memory).
    explicit battle_scene(const std::string& name, double mi_lvl = 1, bool crew = true) : dir(name) {
        boot(e, game_options(dir.path));
        auto c = std::make_unique<battle_canvas>(e);
        canvas = c.get();
        e.set_canvas(std::move(c));
        for (const char* t : {"ba_test_controller"})
            if (!e.types.find(t)) e.types.add<ba_test_controller>(t, "ba_controller_parent");
        if (!e.types.find("shot_test_bullet")) e.types.add<test_bullet>("shot_test_bullet", "shot_parent");
        if (!e.types.find("shot_test_missle")) e.types.add<test_missile>("shot_test_missle", "shot_destructible");
        if (!e.types.find("probe_attack")) e.types.add<probe_attack>("probe_attack", "cha_p_gen_atk");
        core::globals& gl = core::g(e);
        gl.mi_lvl = mi_lvl;
        gl.mi_code = "test";
        if (!crew)
            for (auto& r : gl.crew_data_map_list()) r->formation_pos = -4;
        core::room_change_p(e, "rm_ba", -1);
        for (platform::instance* i : e.all_instances())
            if (!i->persistent) e.destroy(*i);
        controller = &e.create("ba_test_controller", 0, 0).as<battle::ba_controller_data>();
    }

    void frames(int n) { run_frames(e, n); }
    battle::ba_globals& b() { return battle::ba(e); }

    battle::unit& enemy(const std::string& kind, double x, double y, double lvl = 1) {
        battle::unit& u = battle::add_cha(e, x, y, kind, "enemy", lvl, -4);
        b().enemy_inplay_list.push_back(u.id);
        return u;
    }
    // An enemy kind without state types of its own: the third theme's first shooter's numbers
    // and idle picture under another name.
    std::string stateless_kind() {
        const std::string kind = "e_x_plain";
        auto& stats = e.state<core::data_tables>().base_stat_map;
        if (!stats.find(kind)) stats.records[kind] = *stats.find("e_c_1s");
        if (e.sprites.find("spr_cha_" + kind + "_idle") < 0) {
            platform::sprite pic = *e.sprites.get(e.sprites.find("spr_cha_e_c_1s_idle"));
            pic.name = "spr_cha_" + kind + "_idle";
            pic.number = -1;
            e.sprites.add(pic);
        }
        return kind;
    }
    // The crew unit made from record `crew_i`, or null.
    battle::unit* crew(int crew_i) {
        for (platform::instance_id id : b().cha_inplay_list)
            if (auto* u = e.find<battle::unit>(id); u && u->my_crew_i == crew_i) return u;
        return nullptr;
    }
    // Sets a unit's statistics for a damage test.
    static void stats(battle::unit& u, double hp, double atk, double def, double lvl, double crit = 0) {
        u.max_hp = u.current_hp = u.stat_hp = hp;
        u.stat_atk = atk;
        u.stat_def = def;
        u.stat_lvl = lvl;
        u.stat_crit = crit;
    }
    // Hits `u` as a damage source that is not a shot does.
    void hit(battle::unit& u, double dmg) {
        u.dmg_value = dmg;
        u.type->user(e, u, battle::user_damage);
    }
    battle::shot& bullet(platform::instance& maker, double x, double y, double dir, double speed) {
        battle::shot* s = battle::cha_create_shot(e, maker, x, y, "shot_test_bullet", dir);
        s->set_speed(speed);
        return *s;
    }
    std::vector<battle::ba_text_data*> texts() {
        std::vector<battle::ba_text_data*> v;
        for (platform::instance* i : e.all_instances())
            if (i->type->name() == "ba_text") v.push_back(&i->as<battle::ba_text_data>());
        return v;
    }
    int count(const std::string& type) { return e.count(type); }
};

}  // namespace test
