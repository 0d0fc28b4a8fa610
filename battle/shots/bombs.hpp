#pragma once
// Thrown bombs: they touch nothing on their way, swell from their scale by 3 and back over 20
// frames, and burst at frame 20: into an explosion (the nuke's sets targets on fire), a ring of
// ice shards or a pair of missiles.
#include "battle/shots/shot_parent.hpp"

namespace battle {

struct bomb_row {
    double blast_scale = 1.5;
    bool turned = false;  // drawn at its direction (else upright)
    bool nuke = false;    // the blast sets targets on fire and leaves a mushroom cloud
};

class shot_bomb_kind : public shot_parent {
public:
    explicit shot_bomb_kind(bomb_row r = {}) : row_(r) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    std::vector<std::string> collides_with() const override { return {}; }
    void outside_view(platform::engine&, platform::instance&) const override {}

protected:
    // What happens at frame 20; the bomb is gone after it.
    virtual void burst(platform::engine& e, shot& s) const;
    const bomb_row row_;
};

// Bursts into `total_shot` ice shards that lower defence.
class shot_bullet_ice_dropburst : public shot_bomb_kind {
public:
    using shot_bomb_kind::shot_bomb_kind;
    void create(platform::engine& e, platform::instance& self) const override;

protected:
    void burst(platform::engine& e, shot& s) const override;
};

// Bursts into `total_shot` missiles.
class shot_metal_ball : public shot_bomb_kind {
public:
    using shot_bomb_kind::shot_bomb_kind;
    void create(platform::engine& e, platform::instance& self) const override;

protected:
    void burst(platform::engine& e, shot& s) const override;
};

void install_bombs(platform::engine& e);

}  // namespace battle
