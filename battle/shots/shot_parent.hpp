#pragma once
// The shot base: the contact rule by which a shot damages each unit or shield of the other side
// once (once in all for a "single" shot), reflects off the diamond shield, shoots down
// destructible projectiles and hands its status payload on; riding on its maker; leaving the
// view. The kinds stand under `shot_parent` (and `shot_destructible` for the missiles).
#include <string>
#include <vector>

#include "battle/units/damage.hpp"
#include "platform/engine.hpp"

namespace battle {

struct shot : platform::instance, attack_values {
    static constexpr const char* family_name = "shot";
    std::string my_shot_type = "single";  // "multiple" pierces
    std::vector<platform::instance_id> my_attacked_list;
    std::string my_side;
    double follow_creator = 0;
    double my_shot_x = 0, my_shot_y = 0;
    std::string add_stat_type = "none";
    double add_stat_time = 0, add_stat_value = 0;
    // Kept for the kinds: a count, a limit and a scratch value.
    double shot_count = 0, shot_limit = 0, shot_scratch = 0;
    // The kinds' own fields (each kind sets the ones it uses in its creation).
    double max_speed = 0, max_hit = 0, total_pt = 0, total_shot = 0, activated = 0;
    double split_n = 0, ori_y = 0, decay_factor = 0, init_x = 0;
    double Orbit = 0, Angle = 0, Speed = 0, Center_X = 0, Center_Y = 0, center_speed = 0;
    double life_span = 0, size_change = 0, r_angle = 0, a_incr = 0;
    double spread_count = 0, total_spread = 0, fire_ball_num = 0, radius = 0;
    std::vector<double> ball_x, ball_y;                   // a flame's fire-ball offsets
    double row_angle = 0, row_length = 0, row_count = 0;  // a bolt's drawn lightning
    platform::instance_id my_target = platform::none, last_target = platform::none;
    double blink_counter = 0;
    std::string dump_fields() const override;
};

class shot_parent : public platform::typed<shot> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
    void outside_view(platform::engine& e, platform::instance& self) const override;
    std::vector<std::string> collides_with() const override { return {"cha_parent", "shot_destructible"}; }
    void collision(platform::engine& e, platform::instance& self, platform::instance& other) const override;

protected:
    // The shot base's rules, for kinds that add to them.
    static void hit_unit(platform::engine& e, shot& s, platform::instance& target);
    static void hit_destructible(platform::engine& e, shot& s, shot& target);
    // Rides on the maker; false when the shot destroyed itself because the maker is gone.
    static bool ride(platform::engine& e, shot& s);
};

class shot_destructible : public shot_parent {};

// Makes a shot of `kind` at (x, y) in `maker`'s scope (a unit, a shield or a shot), with the
// maker's side and attack values; stored in the maker's `my_shot` when the maker is a unit.
// Null, logged once, when the kind is not registered.
shot* cha_create_shot(platform::engine& e, platform::instance& maker, double x, double y, const std::string& kind,
                      double direction);

// The muzzle flash at a new shot: picture 120 at its place, one depth nearer, at its direction.
void muzzle_flash(platform::engine& e, const shot& s, double xscale = 2, double yscale = 2);

// The status payload a shot gives every target it damages.
void shot_add_stat(shot& s, const std::string& name, double time, double value);

void install_shot_parent(platform::engine& e);

}  // namespace battle
