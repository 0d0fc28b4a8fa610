#pragma once
// A test maker: a crew unit (or enemy) whose timer 1 runs a callback in its scope, so that shots
// are made inside a frame as real makers make them; and helpers to find the shots of a kind.
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_fixture.hpp"

namespace test {

struct maker_script {
    std::function<void(platform::engine&, battle::unit&)> fire;
};

struct shot_maker_type : battle::cha_parent {
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        if (k == 1 && e.state<maker_script>().fire) e.state<maker_script>().fire(e, self.as<battle::unit>());
        cha_parent::timer(e, self, k);
    }
};

struct shot_scene {
    battle_scene s;
    explicit shot_scene(const std::string& name) : s(name, 1, false) {
        if (!s.e.types.find("test_shot_maker")) s.e.types.add<shot_maker_type>("test_shot_maker", "cha_player_parent");
    }
    // A maker of `side` at (x, y) with ATK `atk`; it stays where it stands.
    battle::unit& maker(double x, double y, const std::string& side = "ally", double atk = 100) {
        battle::unit& u = battle::add_cha(s.e, x, y, side == "ally" ? "p_1_1" : "e_a_1s", side, 1, -4);
        battle_scene::stats(u, 1000, atk, 0, 1);
        s.e.change_type(u, "test_shot_maker");
        return u;
    }
    // Runs `fire` in `m`'s scope in the next frame's timer phase, then returns after that frame.
    void fire_next_frame(battle::unit& m, std::function<void(platform::engine&, battle::unit&)> fire) {
        s.e.state<maker_script>().fire = std::move(fire);
        m.set_timer(1, 1);
        s.frames(1);
        s.e.state<maker_script>().fire = nullptr;
    }
    battle::shot* make(battle::unit& m, double x, double y, const std::string& kind, double dir) {
        platform::instance_id id = platform::none;
        fire_next_frame(m, [&](platform::engine& e, battle::unit& u) {
            if (battle::shot* sh = battle::cha_create_shot(e, u, x, y, kind, dir)) id = sh->id;
        });
        return s.e.find<battle::shot>(id);
    }
    battle::unit& foe(double x, double y, double hp = 100000) {
        battle::unit& u = s.enemy("e_a_1s", x, y);
        battle_scene::stats(u, hp, 1, 0, 1);
        return u;
    }
    std::vector<battle::shot*> shots(const std::string& kind) {
        std::vector<battle::shot*> v;
        for (platform::instance* i : s.e.all_instances())
            if (i->type->name() == kind) v.push_back(&i->as<battle::shot>());
        return v;
    }
    int count(const std::string& kind) { return static_cast<int>(shots(kind).size()); }
};

}  // namespace test
