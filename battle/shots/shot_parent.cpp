/*
 * Makes shots and settles what happens when they touch something. cha_create_shot copies the
 * maker's side and attack values into the new shot, fills in defaults and then runs the kind's
 * setup handler. On contact, collision sends other shots to hit_destructible and the rest to
 * hit_unit, which writes the damage into the target and calls its damage handler. The list of ids
 * already hit, kept in each shot, stops a shot that overlaps a target for several frames from
 * hurting it again.
 */
#include "battle/shots/shot_parent.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/ba_globals.hpp"
#include "battle/units/cha_parent.hpp"
#include "battle/units/status_effects.hpp"
#include "core/effects_splash.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_reflect = 47;
constexpr double shot_depth = 9000;
constexpr int muzzle_sprite = 120;

// The maker's side and attack values, as they are now.
template <class M>
void copy_attack(shot& s, const M& m) {
    // Copied once at creation, so a later change to the maker does not reach a shot in flight.
    s.my_side = m.my_side;
    s.stat_lvl = m.stat_lvl;
    s.stat_atk = m.stat_atk;
    s.stat_crit = m.stat_crit;
    s.bonus_stat_atk = m.bonus_stat_atk;
}

// Kind names already reported, kept in the engine's state so that a repeated request does not fill
// the log.
struct missing_kinds {
    std::vector<std::string> logged;
};

}  // namespace

std::string shot::dump_fields() const {
    return nlohmann::json{{"my_side", my_side},
                          {"my_shot_type", my_shot_type},
                          {"my_creator", my_creator},
                          {"hits", my_attacked_list.size()},
                          {"stat_atk", stat_atk},
                          {"dmg_scale", dmg_scale},
                          {"image_alpha", image_alpha},
                          {"add_stat_type", add_stat_type}}
        .dump();
}

void shot_parent::create(platform::engine&, platform::instance& self) const {
    auto& s = self.as<shot>();
    s.my_shot_type = "single";
    s.my_attacked_list.clear();
    s.depth = shot_depth;
}

bool shot_parent::ride(platform::engine& e, shot& s) {
    platform::instance* maker = e.get(s.my_creator);
    if (!maker) {
        // A riding shot cannot outlive its maker. After false the caller must stop using the shot,
        // as draw does.
        e.destroy(s);
        return false;
    }
    s.x = maker->x + s.my_shot_x;
    s.y = maker->y + s.my_shot_y;
    return true;
}

void shot_parent::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& s = self.as<shot>();
    // Riding happens while drawing, so the shot takes its maker's position just before its picture
    // is placed.
    if (s.follow_creator == 1 && !ride(e, s)) return;
    c.draw_sprite(s.sprite_index, s.image_index, s.x, s.y, s.image_xscale, s.image_yscale, s.image_angle,
                  s.image_blend, s.image_alpha);
}

void shot_parent::outside_view(platform::engine& e, platform::instance& self) const { e.destroy(self); }

void shot_parent::hit_unit(platform::engine& e, shot& s, platform::instance& other) {
    auto& t = other.as<unit>();
    // Own side, dead units and ghosts are passed through: the shot is neither spent nor marked as
    // having hit them.
    if (t.my_side == s.my_side || is_died(e, t) || t.is_ghost == 1) return;
    if (t.type->name() == "shield_diamond" && s.my_shot_type == "single") {
        // Turned back as a shot of the shield's side, with its maker's attack values.
        core::sfx(e, snd_reflect, 2);
        // A heading of 30 becomes 210. With the side changed as well, the next contact with this
        // shield ends at the side test above, and the shot can now hit its former side. Shots of
        // another type skip this branch and damage the shield normally.
        s.set_direction(s.direction() + 180);
        s.my_side = t.my_side;
        t.dmg_value = cal_dmg(s, t);
        t.type->user(e, t, user_damage);
        return;
    }
    if (!list_has(s.my_attacked_list, t.id)) {
        t.dmg_value = cal_dmg(s, t);
        t.hit_value = cal_hit(e, s);
        // The id is taken before the damage handler runs, since that handler can kill the target
        // and change its type; the status is then given by id.
        const platform::instance_id target = t.id;
        t.type->user(e, t, user_damage);
        if (s.add_stat_type != "none") cha_add_stat(e, target, s.add_stat_type, s.add_stat_time, s.add_stat_value);
        s.my_attacked_list.push_back(target);
    }
    // Outside the id test, so a single shot is spent even on a target it has already hit.
    if (s.my_shot_type == "single") e.destroy(s);
}

void shot_parent::hit_destructible(platform::engine& e, shot& s, shot& p) {
    if (p.my_side == s.my_side) return;
    if (!list_has(s.my_attacked_list, p.id)) {
        // The explosion is made before p is destroyed, because it takes its position, side and
        // attack values from p. It therefore belongs to the side of the projectile that was shot
        // down.
        if (shot* ex = cha_create_shot(e, p, p.x, p.y, "shot_explosion_top", 0)) ex->image_xscale = ex->image_yscale = 1.5;
        s.my_attacked_list.push_back(p.id);
        e.destroy(p);
    }
    if (s.my_shot_type == "single") e.destroy(s);
}

void shot_parent::collision(platform::engine& e, platform::instance& self, platform::instance& other) const {
    auto& s = self.as<shot>();
    // The family decides which cast is valid: only instances of the shot family may be read as a
    // shot.
    if (std::string(other.type->family()) == shot::family_name)
        hit_destructible(e, s, other.as<shot>());
    else
        hit_unit(e, s, other);
}

shot* cha_create_shot(platform::engine& e, platform::instance& maker, double x, double y, const std::string& kind,
                      double direction) {
    const platform::object_type* t = e.types.find(kind);
    // The family is tested as well as the name, because the new instance is used as a shot below.
    if (!t || std::string(t->family()) != shot::family_name) {
        auto& m = e.state<missing_kinds>();
        if (std::find(m.logged.begin(), m.logged.end(), kind) == m.logged.end()) {
            m.logged.push_back(kind);
            e.log("[cha_create_shot] no shot kind " + kind);
        }
        return nullptr;
    }
    auto& s = e.create(t, x, y).as<shot>();
    s.depth = shot_depth;
    s.set_direction(direction);
    s.image_angle = s.direction();
    s.my_creator = maker.id;
    // A shot can be a maker too, which passes the attack values along a chain such as missile to
    // explosion. A maker of neither family copies nothing.
    if (std::string(maker.type->family()) == shot::family_name) {
        copy_attack(s, maker.as<shot>());
    } else if (std::string(maker.type->family()) == unit::family_name) {
        copy_attack(s, maker.as<unit>());
        maker.as<unit>().my_shot = s.id;
    }
    s.dmg_scale = 1;
    s.follow_creator = 0;
    // The offset that ride adds back: a maker at (100, 200) and a shot at (110, 180) give (10,
    // -20).
    s.my_shot_x = x - maker.x;
    s.my_shot_y = y - maker.y;
    s.add_stat_type = "none";
    s.add_stat_time = s.add_stat_value = 0;
    // The setup handler runs last so that a kind can replace the defaults above. It may also
    // destroy the shot, so the result is looked up again by id and can be null.
    const platform::instance_id id = s.id;
    s.type->user(e, s, user_setup);
    return e.find<shot>(id);
}

void muzzle_flash(platform::engine& e, const shot& s, double xscale, double yscale) {
    core::efx_gfx(e, e.sprites.find_number(muzzle_sprite), s.x, s.y, s.depth - 1, s.direction(), xscale, yscale);
}

void shot_add_stat(shot& s, const std::string& name, double time, double value) {
    // A shot holds one payload; a second call replaces the first.
    s.add_stat_type = name;
    s.add_stat_time = time;
    s.add_stat_value = value;
}

void install_shot_parent(platform::engine& e) {
    e.types.add<shot_parent>("shot_parent", "");
    e.types.add<shot_destructible>("shot_destructible", "shot_parent");
}

}  // namespace battle
