#pragma once
// Shields: hit like units (they stand under `cha_parent`), with HP from their maker's defence;
// they give their maker its bullet back and burst into six shards when destroyed. Eight kinds.
#include <string>

#include "battle/units/cha_parent.hpp"

namespace battle {

class shield_parent : public cha_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void destroy(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;

protected:
    static void take_shield_damage(platform::engine& e, unit& s);
};

// How a kind sets its HP in user handler 0: `def_factor` × the maker's DEF, or `fixed_hp` when
// it is above 0; neither keeps the maker's HP.
struct shield_row {
    double def_factor = 0;
    double fixed_hp = 0;
};

class shield_kind : public shield_parent {
public:
    explicit shield_kind(shield_row r) : row_(r) {}
    void user(platform::engine& e, platform::instance& self, int n) const override;

private:
    const shield_row row_;
};

// Five spikes at every hit.
class shield_shell_spike : public shield_kind {
public:
    using shield_kind::shield_kind;
    void user(platform::engine& e, platform::instance& self, int n) const override;
};

// Patrols 64 pixels either side of where it was made.
class shield_shell_wing : public shield_kind {
public:
    using shield_kind::shield_kind;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void step(platform::engine& e, platform::instance& self) const override;
};

// Slides away, slows, and 15 frames after stopping is gone.
class shield_apple : public shield_kind {
public:
    using shield_kind::shield_kind;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Grows and fades; five frames in it wipes out every shot of the other side.
class shield_ring_expand : public shield_kind {
public:
    using shield_kind::shield_kind;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Destroys itself after 150 frames; fires a shot whenever it is destroyed.
class shield_azaline : public shield_kind {
public:
    using shield_kind::shield_kind;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void destroy(platform::engine& e, platform::instance& self) const override;
};

struct shield_shard_data : platform::instance {
    static constexpr const char* family_name = "shield_broken_pt";
    int part_left = 0, part_top = 0, part_w = 0, part_h = 0;
    double decay = 0.5, spin = 0;
};

class shield_broken_pt : public platform::typed<shield_shard_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// Raises a shield of `kind` at (x, y) in `maker`'s scope, with its side and statistics; the
// kind sets its HP. The maker spends its bullet itself.
unit& cha_create_shield(platform::engine& e, unit& maker, double x, double y, const std::string& kind,
                        double direction);

void install_shields(platform::engine& e);

}  // namespace battle
