/*
 * Gives the shot kinds their shared effects and searches: particle bursts, follow-up explosions
 * and the nearest unit of a side. Both fire bursts go through one helper, which moves a shared
 * emitter before firing it. Explosions are made through cha_create_shot, so they take side and
 * attack values from their maker, and its null result is passed on to the caller.
 */
#include "battle/shots/shot_kind.hpp"

#include <cmath>

#include "battle/units/cha_parent.hpp"
#include "core/particles_controller.hpp"
#include "platform/particles.hpp"

namespace battle {

namespace {

// The region is set on every call because the emitter is shared: w = 16 at x = 100 spans 92 to
// 108. A missing emitter means no particles.
void burst(platform::engine& e, int emitter, int type, double x, double y, double w, double h) {
    platform::particle_world& pw = platform::particles(e);
    if (!pw.emitter_exists(emitter)) return;
    pw.set_region(emitter, x - w / 2, y - h / 2, x + w / 2, y + h / 2, platform::emitter_shape::ellipse,
                  platform::emitter_distribution::gaussian);
    pw.burst(emitter, type, 5);
}

}  // namespace

void own_picture(platform::engine& e, platform::instance& self) {
    self.sprite_index = e.sprites.find("spr_" + self.type->name());
}

void fire_trail_burst(platform::engine& e, double x, double y, double w, double h) {
    const core::particle_globals& pg = core::part_globals(e);
    burst(e, pg.part_emitter_fire_trail, pg.part_fire_trail, x, y, w, h);
}

void fire_ball_burst(platform::engine& e, double x, double y, double w, double h) {
    const core::particle_globals& pg = core::part_globals(e);
    burst(e, pg.part_emitter_fire_ball, pg.part_fire_ball, x, y, w, h);
}

shot* explode(platform::engine& e, platform::instance& maker, double x, double y, double scale) {
    // When the maker is a unit, its my_shot now holds the explosion's id.
    shot* ex = cha_create_shot(e, maker, x, y, "shot_explosion_top", 0);
    if (ex) ex->image_xscale = ex->image_yscale = scale;
    return ex;
}

shot* nuke_blast(platform::engine& e, platform::instance& maker, double x, double y) {
    shot* ex = explode(e, maker, x, y, 3);
    if (!ex) return nullptr;
    // Added after creation, because cha_create_shot resets the payload to "none". The value is
    // rounded down: an attack of 130 gives 6.
    shot_add_stat(*ex, "fire", 90, std::floor(ex->stat_atk * 0.05));
    auto& cloud = e.create("efx_explosion_mushroom", x, y);
    cloud.image_xscale = cloud.image_yscale = 3;
    cloud.image_speed = 0.5;
    cloud.depth = ex->depth - 1;
    return ex;
}

unit* nearest_enemy(platform::engine& e, double x, double y, platform::instance_id except) {
    return nearest_unit(e, "cha_enemy_parent", x, y, except);
}

unit* nearest_foe_of(platform::engine& e, const std::string& side, double x, double y) {
    // Any side other than "ally" searches the crew.
    return nearest_unit(e, side == "ally" ? "cha_enemy_parent" : "cha_player_parent", x, y);
}

double view_top(platform::engine& e) { return e.view.view.y; }
double view_bottom(platform::engine& e) { return e.view.view.y + e.view.view.h; }

}  // namespace battle
