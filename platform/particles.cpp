/*
 * Runs particles from birth to removal: bursts and streams append to a system's list, step ages
 * and moves the entries, and draw paints one list as plain quads. Each particle carries a copy of
 * its type, so the type map matters only at emission. Callers get the world from
 * particles(engine), which also hooks step into the frame, while each system registers with the
 * engine as a drawer. Systems, types and emitters are named by ids that are not reused, and a
 * stale id is ignored or answered with null, -1 or an empty list.
 */
#include "platform/particles.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr double deg = std::numbers::pi / 180;

// Callers keep t within 0..1, so a channel stays between its two ends and the cast cannot wrap: 10
// to 20 at 0.25 gives 12.5, rounded to 13.
colour mix(colour a, colour b, double t) {
    auto ch = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (static_cast<double>(y) - x) * t));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

// Two straight ramps that meet at v[1] when t is 0.5: {0, 1, 0} at 0.75 gives 1 - 0.25 * 2 = 0.5.
double three_stage(const double v[3], double t) {
    return t < 0.5 ? v[0] + (v[1] - v[0]) * t * 2 : v[1] + (v[2] - v[1]) * (t - 0.5) * 2;
}

struct particle_hook {
    bool hooked = false;
};

// Lets particles_of return a reference even when the system is missing.
const std::vector<particle> no_particles;
}  // namespace

// ---------------------------------------------------------------- a particle

colour particle::colour_now() const {
    const double t = std::clamp(life_fraction(), 0.0, 1.0);
    switch (look.colour_stages) {
        case 2:
            return mix(look.colours[0], look.colours[1], t);
        case 3:
            return t < 0.5 ? mix(look.colours[0], look.colours[1], t * 2)
                           : mix(look.colours[1], look.colours[2], (t - 0.5) * 2);
        default:
            return look.colours[0];
    }
}

double particle::alpha_now() const {
    // The outer clamp is for types whose own alpha values lie outside 0..1.
    return std::clamp(three_stage(look.alpha, std::clamp(life_fraction(), 0.0, 1.0)), 0.0, 1.0);
}

// ---------------------------------------------------------------- the world

particle_world& particles(engine& e) {
    // The world and the hook flag both live in the engine's state, so the step is hooked once
    // however often this is called. The hook itself comes back through here and finds the flag
    // set.
    particle_world& w = e.state<particle_world>();
    w.engine_ = &e;
    particle_hook& h = e.state<particle_hook>();
    if (!h.hooked) {
        h.hooked = true;
        e.add_frame_hook([](engine& eng) { particles(eng).step(); });
    }
    return w;
}

int particle_world::create_system(double depth) {
    auto s = std::make_unique<system>();
    s->world = this;
    s->id = next_system_++;
    s->depth = depth;
    // The engine gets a raw pointer, which stays good because the map owns the system through a
    // unique_ptr. A world without an engine still steps, but nothing draws it.
    if (engine_) engine_->add_drawer(s.get());
    const int id = s->id;
    systems_.emplace(id, std::move(s));
    return id;
}

void particle_world::destroy_system(int sys) {
    const auto it = systems_.find(sys);
    if (it == systems_.end()) return;
    // Unregister before the erase frees the system, or the engine would keep a dangling drawer.
    if (engine_) engine_->remove_drawer(it->second.get());
    systems_.erase(it);
    std::erase_if(emitters_, [sys](const auto& kv) { return kv.second.sys == sys; });
}

void particle_world::set_depth(int sys, double depth) {
    const auto it = systems_.find(sys);
    if (it != systems_.end()) it->second->depth = depth;
}

const std::vector<particle>& particle_world::particles_of(int sys) const {
    const auto it = systems_.find(sys);
    return it == systems_.end() ? no_particles : it->second->parts;
}

int particle_world::create_type(const particle_type& t) {
    const int id = next_type_++;
    types_.emplace(id, std::make_unique<particle_type>(t));
    return id;
}

// The pointer lasts until destroy_type. Edits through it reach only particles emitted afterwards.
particle_type* particle_world::type(int t) {
    const auto it = types_.find(t);
    return it == types_.end() ? nullptr : it->second.get();
}

void particle_world::destroy_type(int t) { types_.erase(t); }

int particle_world::create_emitter(int sys) {
    if (!system_exists(sys)) return -1;
    const int id = next_emitter_++;
    emitters_[id].sys = sys;
    return id;
}

void particle_world::destroy_emitter(int em) { emitters_.erase(em); }

void particle_world::set_region(int em, double x1, double y1, double x2, double y2,
                                emitter_shape shape, emitter_distribution distribution) {
    const auto it = emitters_.find(em);
    if (it == emitters_.end()) return;
    emitter& e = it->second;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.shape = shape;
    e.distribution = distribution;
}

void particle_world::burst(int em, int t, int count) {
    const auto it = emitters_.find(em);
    const particle_type* pt = type(t);
    if (it == emitters_.end() || !pt) return;
    emit(it->second, *pt, count);
}

// Only records the request; step emits. An emitter holds one stream, so a second call replaces the
// first, and the type is looked up anew each frame.
void particle_world::stream(int em, int t, int count) {
    const auto it = emitters_.find(em);
    if (it == emitters_.end()) return;
    it->second.stream_type = t;
    it->second.stream_count = count;
}

double particle_world::spread(emitter_distribution d) {
    if (d == emitter_distribution::linear) return rng_.random_range(-1, 1);
    // The mean of three even draws: a bell that still stays inside the region.
    return (rng_.random_range(-1, 1) + rng_.random_range(-1, 1) + rng_.random_range(-1, 1)) / 3;
}

void particle_world::emit(const emitter& em, const particle_type& t, int count) {
    const auto sit = systems_.find(em.sys);
    if (sit == systems_.end() || count <= 0) return;
    std::vector<particle>& parts = sit->second->parts;
    // Centre and half extents turn a spread of -1..1 into a position: x from 100 to 300 with u =
    // -0.5 gives 200 - 50 = 150.
    const double cx = (em.x1 + em.x2) / 2, cy = (em.y1 + em.y2) / 2;
    const double hw = (em.x2 - em.x1) / 2, hh = (em.y2 - em.y1) / 2;
    for (int k = 0; k < count; ++k) {
        particle p;
        double u = spread(em.distribution), v = 0;
        switch (em.shape) {
            case emitter_shape::line:
                // Both coordinates share one u, which keeps the point on the line; u = 0.5 lies
                // 0.75 of the way along.
                p.x = em.x1 + (u + 1) / 2 * (em.x2 - em.x1);
                p.y = em.y1 + (u + 1) / 2 * (em.y2 - em.y1);
                break;
            case emitter_shape::ellipse:
                v = spread(em.distribution);
                // Draw the pair again until it falls inside the unit circle. Pulling outside
                // points in to the edge would crowd the rim.
                while (u * u + v * v > 1) {
                    u = spread(em.distribution);
                    v = spread(em.distribution);
                }
                p.x = cx + u * hw;
                p.y = cy + v * hh;
                break;
            case emitter_shape::rectangle:
                v = spread(em.distribution);
                p.x = cx + u * hw;
                p.y = cy + v * hh;
                break;
        }
        p.look = t;
        p.size = rng_.random_range(t.size_min, t.size_max);
        p.speed = rng_.random_range(t.speed_min, t.speed_max);
        p.direction = rng_.random_range(t.direction_min, t.direction_max);
        p.orientation = rng_.random_range(t.orientation_min, t.orientation_max);
        // A life of at least 1 keeps the range valid for types that give 0 or less.
        p.life = static_cast<int>(rng_.irandom_range(std::max(1, t.life_min), std::max(1, t.life_max)));
        parts.push_back(p);
    }
}

void particle_world::step_particle(particle& p) {
    const particle_type& t = p.look;
    // The move uses this frame's speed and direction before they change, so the first move is at
    // the birth values. Y is subtracted because it grows downward: direction 90 goes up.
    if (p.speed != 0) {
        p.x += p.speed * std::cos(p.direction * deg);
        p.y -= p.speed * std::sin(p.direction * deg);
    }
    // Speed and size stop at 0 rather than turning round.
    p.speed = std::max(0.0, p.speed + t.speed_change);
    p.size = std::max(0.0, p.size + t.size_change);
    p.direction += t.direction_change;
    // The wobble adds to the stored direction, so it builds up as a random walk instead of
    // swinging around the birth direction.
    if (t.direction_wobble != 0) p.direction += rng_.random_range(-t.direction_wobble, t.direction_wobble);
    p.orientation += t.orientation_change;
}

void particle_world::step() {
    // Streams go first, so their new particles age in the same step: with life 10 one is left at
    // ages 1 to 9 and removed by the tenth step.
    for (auto& [id, em] : emitters_) {
        if (em.stream_count <= 0) continue;
        if (const particle_type* t = type(em.stream_type)) emit(em, *t, em.stream_count);
    }
    for (auto& [id, s] : systems_) {
        std::vector<particle>& parts = s->parts;
        for (particle& p : parts) {
            ++p.age;
            if (p.age < p.life) step_particle(p);
        }
        // Removal waits until the loop is over, since erasing would upset the iteration. Survivors
        // keep their order, so older particles are drawn beneath newer ones.
        std::erase_if(parts, [](const particle& p) { return p.age >= p.life; });
    }
}

void particle_world::draw(int sys, canvas& c) const {
    const std::vector<particle>& parts = particles_of(sys);
    if (parts.empty()) return;
    const view_rect& v = c.view();
    // Tracks the canvas's blend mode so that it is switched only when neighbouring particles
    // differ.
    blend_mode blend = blend_mode::normal;
    c.set_blend(blend);
    for (const particle& p : parts) {
        const double w = p.size * particle_size_pixels * std::fabs(p.look.xscale);
        const double h = p.size * particle_size_pixels * std::fabs(p.look.yscale);
        const double alpha = p.alpha_now();
        if (w <= 0 || h <= 0 || alpha <= 0) continue;
        // Half the diagonal covers the quad at any angle, so the view test needs no rotation; a 64
        // by 64 particle gets about 45.3.
        const double r = 0.5 * std::hypot(w, h);
        if (p.x + r < v.x || p.x - r > v.x + v.w || p.y + r < v.y || p.y - r > v.y + v.h) continue;
        const blend_mode want = p.look.additive ? blend_mode::additive : blend_mode::normal;
        if (want != blend) c.set_blend(blend = want);
        const colour col = p.colour_now();
        // fmod keeps the sign, so negative angles are lifted by a full turn: -90 becomes 270.
        double a = std::fmod(p.angle(), 360.0);
        if (a < 0) a += 360;
        // Right angles need no trigonometry, only width and height swapped at 90 and 270: 64 by 32
        // at 90 has half extents 16 and 32.
        if (std::fmod(a, 90.0) == 0) {
            const bool turned = a == 90 || a == 270;
            const double hw = (turned ? h : w) / 2, hh = (turned ? w : h) / 2;
            c.fill_rect(p.x - hw, p.y - hh, p.x + hw, p.y + hh, col, alpha);
            continue;
        }
        // Corners turned anticlockwise on the screen (y grows downward).
        const double cs = std::cos(a * deg), sn = std::sin(a * deg);
        auto corner = [&](double dx, double dy) {
            return point{p.x + dx * cs + dy * sn, p.y - dx * sn + dy * cs};
        };
        const point c1 = corner(-w / 2, -h / 2), c2 = corner(w / 2, -h / 2), c3 = corner(w / 2, h / 2),
                    c4 = corner(-w / 2, h / 2);
        // The fan starts at the centre and repeats c1 to close the fourth triangle.
        c.triangle_fan({{p.x, p.y}, c1, c2, c3, c4, c1}, col, alpha);
    }
    // Put normal blending back so that an additive last particle does not affect what is drawn
    // next.
    c.set_blend(blend_mode::normal);
}

}  // namespace platform
