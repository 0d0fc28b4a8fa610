/*
 * Makes lightning that strikes at its own position and draws a row of pieces from there to its
 * source. The setup event stores the row's angle and piece count, and drawing reads them. Direct
 * and top-down bolts then simply time out, while the chain bolt moves itself to a new enemy on
 * each timer firing and stores a new row as it goes. The electric charge has no row and lives by
 * timers alone.
 */
#include "battle/shots/bolts.hpp"

#include <cmath>

#include "battle/shots/shot_kind.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/sound.hpp"
#include "platform/geometry.hpp"

namespace battle {

namespace {

constexpr int snd_lightning = 55;
constexpr double piece_gap = 32;
constexpr int timer_end = 0, timer_jump = 1, timer_clear = 2;

// The row towards (tx, ty): its angle, length and piece count.
void aim_row(shot& s, double tx, double ty) {
    s.row_angle = platform::point_direction(s.x, s.y, tx, ty);
    s.row_length = platform::point_distance(s.x, s.y, tx, ty);
    // The count keeps its fraction, and the drawing loop rounds it up: a length of 100 gives
    // 3.125, so pieces are drawn at 0, 32, 64 and 96.
    s.row_count = s.row_length / piece_gap;
}

// A piece frame that flickers from frame to frame without touching the game's random numbers.
int piece_frame(uint64_t frame, platform::instance_id id, int i) {
    uint64_t h = frame * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(id) * 0xBF58476D1CE4E5B9ull) ^ (i * 0x94D049BB133111EBull);
    // The remainder below looks only at the lowest two bits, so higher bits are folded into them
    // first.
    h ^= h >> 31;
    return static_cast<int>(h % 4);
}

}  // namespace

void shot_bolt::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.my_shot_type = "multiple";
    s.image_xscale = s.image_yscale = 2;
    if (row_ == bolt_row::chain) {
        s.total_shot = 10;
        s.my_target = platform::none;
        s.set_timer(timer_jump, 4);
    } else {
        s.set_timer(timer_end, 4);
    }
}

void shot_bolt::user(platform::engine& e, platform::instance& self, int n) const {
    shot_parent::user(e, self, n);
    if (n != user_setup) return;
    auto& s = self.as<shot>();
    s.image_angle = 0;
    if (row_ == bolt_row::top_down) {
        s.row_angle = 90;
        // The extra piece carries the row past y = 0: at y = 100 there are 4 pieces, at 100, 68,
        // 36 and 4, with a length of 128.
        s.row_count = std::floor(s.y / piece_gap) + 1;
        s.row_length = s.row_count * piece_gap;
    } else if (platform::instance* maker = e.get(s.my_creator)) {
        // The row aims 64 above the maker's position. If the maker is gone by now, the row is left
        // as it was.
        aim_row(s, maker->x, maker->y - 64);
    }
}

void shot_bolt::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_end && row_ != bolt_row::chain)
        e.destroy(self);
    else if (k == timer_jump && row_ == bolt_row::chain)
        jump(e, self.as<shot>());
}

// The bolt makes ten jumps, and the eleventh call ends it. Attack drops by 5 % before each strike,
// so the first jump lands at 95 % and the tenth at about 60 %. Emptying the hit list lets a unit
// struck earlier be struck again; only the latest target is passed over, so two enemies can be hit
// in turn.
void shot_bolt::jump(platform::engine& e, shot& s) const {
    core::sfx(e, snd_lightning, 1);
    s.stat_atk *= 0.95;
    s.my_attacked_list.clear();
    if (s.total_shot <= 0) {
        e.destroy(s);
        return;
    }
    // The unit just struck cannot be chosen.
    s.last_target = s.my_target;
    unit* next = nearest_enemy(e, s.x, s.y, s.last_target);
    if (!next) {
        s.my_target = platform::none;
        e.destroy(s);
        return;
    }
    s.my_target = next->id;
    const double tx = next->x, ty = next->y - 32;
    // The row runs from the new target back to the old position, so it must be worked out before x
    // and y are overwritten; afterwards its length would be 0.
    s.row_angle = platform::point_direction(tx, ty, s.x, s.y);
    s.row_length = platform::point_distance(tx, ty, s.x, s.y);
    s.row_count = s.row_length / piece_gap;
    s.x = tx;
    s.y = ty;
    s.total_shot -= 1;
    s.set_timer(timer_jump, 4);
}

void shot_bolt::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    shot_parent::draw(e, self, c);
    // The base draw comes first, and the row is skipped if the bolt is no longer alive after it.
    if (!self.alive()) return;
    const auto& s = self.as<shot>();
    const int piece = e.sprites.find("spr_shot_bolt_piece");
    const double angle = row_ == bolt_row::top_down ? 90 : s.row_angle;
    for (int i = 0; i < s.row_count; ++i) {
        const double px = s.x + platform::lengthdir_x(i * piece_gap, angle);
        const double py = s.y + platform::lengthdir_y(i * piece_gap, angle);
        c.draw_sprite(piece, piece_frame(e.frame(), s.id, i), px, py, s.image_xscale, s.image_xscale, angle,
                      platform::colour::white(), 1);
    }
}

void shot_elec_charge::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.my_shot_type = "multiple";
    s.image_xscale = s.image_yscale = 3;
    s.set_timer(timer_jump, 4);
    s.set_timer(timer_clear, 10);
}

void shot_elec_charge::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_jump) {
        // The charge uses `timer_jump` as its lifetime: it ends 4 frames after creation and does
        // not move on.
        e.destroy(self);
    } else if (k == timer_clear) {
        self.as<shot>().my_attacked_list.clear();
        self.set_timer(timer_clear, 10);
    }
}

void install_bolts(platform::engine& e) {
    e.types.add<shot_bolt>("shot_bolt_direct", "shot_parent", bolt_row::direct);
    e.types.add<shot_bolt>("shot_bolt_top_down", "shot_parent", bolt_row::top_down);
    e.types.add<shot_bolt>("shot_bolt_chain", "shot_parent", bolt_row::chain);
    e.types.add<shot_elec_charge>("shot_elec_charge", "shot_parent");
}

}  // namespace battle
