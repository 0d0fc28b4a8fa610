/*
 * Plays a paid draw as an animation and delivers its egg. A release on the armed dial spins it,
 * makes the balls hop and sets a timer, whose handler creates the rolling capsule. When the roll
 * ends, the capsule is replaced by two halves and a reveal that holds the drawn kind, and a press
 * on the reveal passes that kind to gacha_collect. No single variable holds the progress;
 * gacha_stage works it out from the objects that exist and the dial's state.
 */
#include "crew/shops/gacha_machine.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/sound.hpp"
#include "crew/shops/gacha_controller.hpp"

namespace crew {

namespace {

constexpr int dial_sound = 68;
constexpr int reward_sound = 17;
constexpr int roll_frames = 45;
constexpr double half_life = 30;

gacha_machine_top_data* top_of(platform::engine& e) {
    sc_gacha_controller_data* c = gacha_current(e);
    return c ? e.find<gacha_machine_top_data>(c->machine_top) : nullptr;
}

void make_halves(platform::engine& e, const platform::instance& capsule) {
    for (int k = 0; k < 2; ++k) {
        auto& h = e.create(k == 0 ? "gacha_ball_a" : "gacha_ball_b", capsule.x, capsule.y).as<gacha_ball_half_data>();
        h.sprite_index = e.sprites.find(k == 0 ? "spr_gacha_ball_a" : "spr_gacha_ball_b");
        // The first half keeps the capsule's frame, so it matches the ball that rolled out; the
        // second takes one of four at random.
        h.image_index = k == 0 ? capsule.image_index : static_cast<double>(e.rng.irandom_range(0, 3));
        h.image_speed = 0;
        h.image_xscale = h.image_yscale = 2;
        h.depth = capsule.depth - 1;
        const double spread = static_cast<double>(e.rng.irandom_range(10, 45));
        // The halves leave on opposite sides of 90 degrees, each with its own random spread: 100
        // to 135 for the first, 80 down to 45 for the second. Gravity then pulls at 270, against
        // the throw.
        h.motion_set(k == 0 ? 90 + spread : 90 - spread, 10);
        h.gravity = 1;
        h.gravity_direction = 270;
    }
}

void reveal(platform::engine& e, double x, double y, int kind) {
    core::sfx(e, reward_sound, 1);
    auto& r = e.create("gacha_egg_reveal", x, y + 18).as<gacha_egg_reveal_data>();
    r.egg_i = kind;
    r.sprite_index = gacha_egg_sprite(e, kind);
    r.image_speed = 0.1;
    r.image_xscale = r.image_yscale = 2;
    r.depth = 9000;
    auto& glow = e.create("efx_ray_glow", r.x, r.y - 16);
    glow.depth = r.depth + 1;
    // The glow is a separate object, so the reveal keeps its id to remove it when the egg is
    // taken.
    r.glow = glow.id;
}

}  // namespace

// Kinds count from 0 but the sprite names from 1, so kind 0 uses spr_cha_p_1_egg_idle.
int gacha_egg_sprite(platform::engine& e, int kind) {
    return e.sprites.find("spr_cha_p_" + std::to_string(kind + 1) + "_egg_idle");
}

std::string gacha_dail_data::dump_fields() const {
    return nlohmann::json{{"flag_coin_inserted", flag_coin_inserted}, {"spinning", spinning}}.dump();
}

std::string gacha_egg_reveal_data::dump_fields() const { return nlohmann::json{{"egg_i", egg_i}}.dump(); }

// The latest stage is tested first. A turn lasts from the dial's release until the capsule opens,
// so the spin, the pending timer and the capsule each count as stage 2. The spin alone would not
// do: it ends after 13 steps, while the capsule rolls for 45.
int gacha_stage(platform::engine& e) {
    if (e.any("gacha_egg_reveal")) return 3;
    gacha_machine_top_data* top = top_of(e);
    const auto* d = top ? e.find<gacha_dail_data>(top->dail) : nullptr;
    if (e.any("gacha_ball_spit") || (d && (d->spinning == 1 || d->timer(0) >= 0))) return 2;
    if (d && d->flag_coin_inserted == 1) return 1;
    return 0;
}

int gacha_cut_turn(platform::engine& e) {
    if (gacha_machine_top_data* top = top_of(e))
        if (auto* d = e.find<gacha_dail_data>(top->dail)) {
            d->set_timer(0, 0);
            d->spinning = 0;
            d->image_angle = 0;
        }
    e.with_each("gacha_ball_spit", [&](platform::instance& i) { e.destroy(i); });
    // A capsule carries no kind while it rolls, so one is drawn here from the same weighted pool.
    return gacha_draw_kind(e);
}

void gacha_machine_top::create(platform::engine& e, platform::instance& self) const {
    auto& t = self.as<gacha_machine_top_data>();
    t.sprite_index = e.sprites.find("spr_gacha_machine_top");
    t.image_xscale = t.image_yscale = 2;
    t.depth = 10000;
    const double h = e.scene_definition() ? e.scene_definition()->height : 854;
    auto& d = e.create("gacha_dail", t.x + 26, t.y - 90);
    d.sprite_index = e.sprites.find("spr_gacha_dail");
    d.image_xscale = d.image_yscale = 2;
    d.depth = t.depth + 1;
    t.dail = d.id;
    auto& hint = e.create("gacha_dail_box", d.x, d.y);
    hint.sprite_index = e.sprites.find("spr_gacha_dail_box");
    hint.image_speed = 0.1;
    hint.image_xscale = hint.image_yscale = 2;
    hint.depth = t.depth - 1;
    // Hidden until a coin goes in; the dial's release hides it again.
    hint.visible = false;
    t.dail_box = hint.id;
    for (int k = 0; k < 25; ++k) {
        // Balls lie six to a row with up to 10 of random shift, the 25th alone in a fifth row. The
        // clamp keeps them inside the case: the last column is centred on 218, so the shift could
        // carry it to 228, but it stops at 212.
        const double bx = std::clamp(68 + 30 * (k % 6) + static_cast<double>(e.rng.irandom_range(-10, 10)), 68.0, 212.0);
        const double by = h / 2 - 68 - 18 * (k / 6) + static_cast<double>(e.rng.irandom_range(-10, 10));
        auto& b = e.create("gacha_ball", bx, by).as<gacha_ball_data>();
        b.sprite_index = e.sprites.find("spr_gacha_ball");
        b.image_index = static_cast<double>(e.rng.irandom_range(0, 3));
        b.image_speed = 0;
        b.image_xscale = b.image_yscale = 2;
        b.depth = t.depth + 100 + static_cast<double>(e.rng.irandom_range(-3, 3));
        // The hop starts from this height and ends on it, so the pile keeps its shape after each
        // turn.
        b.rest_y = by;
        t.balls.push_back(b.id);
    }
}

void gacha_dail::release(platform::engine& e, platform::instance& self) const {
    auto& d = self.as<gacha_dail_data>();
    if (core::popup_exists(e) || d.flag_coin_inserted != 1) return;
    core::sfx(e, dial_sound, 1);
    // The coin is spent at once, so a second release does nothing until another one is paid.
    d.flag_coin_inserted = -1;
    d.spinning = 1;
    d.set_timer(0, 5);
    gacha_machine_top_data* top = top_of(e);
    if (!top) return;
    if (platform::instance* hint = e.get(top->dail_box)) hint->visible = false;
    for (platform::instance_id id : top->balls)
        if (auto* b = e.find<gacha_ball_data>(id)) {
            b->jumping = 1;
            b->jump_v = static_cast<double>(e.rng.irandom_range(5, 12));
        }
}

// The angle falls by 30 a step. The test is strict, so -360 on the twelfth step passes and the
// thirteenth, at -390, sets the dial upright and stops it.
void gacha_dail::step(platform::engine&, platform::instance& self) const {
    auto& d = self.as<gacha_dail_data>();
    if (d.spinning != 1) return;
    d.image_angle -= 30;
    if (d.image_angle < -360) {
        d.image_angle = 0;
        d.spinning = 0;
    }
}

void gacha_dail::timer(platform::engine& e, platform::instance&, int k) const {
    if (k != 0) return;
    gacha_machine_top_data* top = top_of(e);
    if (!top) return;
    e.create("gacha_ball_spit", top->x + 30, top->y - 18);
}

// A ball with speed v rises v + (v - 1) + ... + 1, so speeds of 5 to 12 give hops of 15 to 78.
// With speed 5 it is back at rest_y on the eleventh step. Setting y to rest_y there keeps repeated
// hops from shifting the pile.
void gacha_ball::step(platform::engine&, platform::instance& self) const {
    auto& b = self.as<gacha_ball_data>();
    if (b.jumping != 1) return;
    b.y -= b.jump_v;
    b.jump_v -= 1;
    if (b.y >= b.rest_y) {
        b.y = b.rest_y;
        b.jumping = 0;
    }
}

void gacha_ball_spit::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_gacha_ball_spit");
    self.image_index = static_cast<double>(e.rng.irandom_range(0, 3));
    self.image_speed = 0;
    self.image_xscale = self.image_yscale = 2;
    self.depth = 10500;  // between the case and the base, seen through the chute
}

void gacha_ball_spit::step(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<gacha_ball_spit_data>();
    s.roll_n += 1;
    // The turn shrinks from 45 on the first step to 1 on the last, so the roll slows down. It adds
    // up to 1035 degrees and, at a sixth of that, 172.5 to the right.
    const double turn = 46 - s.roll_n;
    s.image_angle -= turn;
    s.x += turn / 6;
    if (s.roll_n < roll_frames) return;
    make_halves(e, s);
    // The kind is decided only now, as the capsule opens. The position is read before the capsule
    // is destroyed.
    reveal(e, s.x, s.y, gacha_draw_kind(e));
    e.destroy(s);
}

void gacha_ball_half::step(platform::engine& e, platform::instance& self) const {
    auto& h = self.as<gacha_ball_half_data>();
    h.life += 1;
    // From life 22 on the half shows on odd counts only, so it blinks until it is removed at 30.
    if (h.life > half_life - 9) h.visible = static_cast<int>(h.life) % 2 == 1;
    if (h.life >= half_life) e.destroy(h);
}

// The kind and the glow's id are read before the reveal is destroyed. The exit button calls this
// handler too, so it must work without a real tap.
void gacha_egg_reveal::press(platform::engine& e, platform::instance& self) const {
    auto& r = self.as<gacha_egg_reveal_data>();
    const int kind = static_cast<int>(r.egg_i);
    if (platform::instance* g = e.get(r.glow)) e.destroy(*g);
    e.destroy(r);
    gacha_collect(e, kind);
}

void gacha_egg_reveal::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& r = self.as<gacha_egg_reveal_data>();
    c.draw_sprite(r.sprite_index, r.image_index, r.x, r.y, r.image_xscale, r.image_yscale);
    // The pointer shares the egg's frame index, so both animate in step.
    c.draw_sprite(e.sprites.find("spr_gacha_pointer"), r.image_index, r.x, r.y - 40, 2, 2);
}

void install_gacha_machine(platform::engine& e) {
    e.types.add<gacha_machine_top>("gacha_machine_top", "");
    e.types.add<gacha_dail>("gacha_dail", "");
    e.types.add<platform::object_type>("gacha_dail_box", "");
    e.types.add<gacha_ball>("gacha_ball", "");
    e.types.add<gacha_ball_spit>("gacha_ball_spit", "");
    // Both halves share one class; make_halves gives them their different sprites and directions.
    e.types.add<gacha_ball_half>("gacha_ball_a", "");
    e.types.add<gacha_ball_half>("gacha_ball_b", "");
    e.types.add<gacha_egg_reveal>("gacha_egg_reveal", "");
}

}  // namespace crew
