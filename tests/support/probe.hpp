/*
 * Lets a test watch or drive engine events with lambdas instead of writing a new object type for
 * each case. The engine calls the virtual methods of a registered probe, and these pass the same
 * arguments on to whatever functions the test has stored in its fields. A test usually registers a
 * probe with add_probe, fills in the returned reference, and starts a bare scene with start_empty.
 * The picture helpers build sprites in memory, compute their masks and return what the sprite bank
 * gives for them, so collision tests need no asset files.
 */
#pragma once
// A type whose handlers are set by the test, and small helpers to build engines and pictures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace test {

using platform::engine;
using platform::instance;

// The handlers belong to the type, not to an instance: all instances of one probe share them and
// are told apart by the instance argument. They are looked up at each call, so a test may replace
// one while the engine runs.
struct probe : platform::object_type {
    using fn = std::function<void(engine&, instance&)>;
    fn on_create, on_destroy, on_step, on_press, on_release, on_hold, on_global_press,
        on_global_release, on_animation_end, on_outside_view, on_outside_scene, on_scene_start,
        on_scene_end;
    std::function<void(engine&, instance&, int)> on_timer, on_user;
    std::function<void(engine&, instance&, instance&)> on_collision;
    std::function<void(engine&, instance&, platform::canvas&)> on_draw;
    // Returned by collides_with; setting on_collision alone names no type to collide with.
    std::vector<std::string> targets;
    std::string service_name;
    std::function<void(engine&, instance&, const platform::service_report&)> on_service;

    // Calling an empty std::function throws, so an event without a handler is dropped here.
    // Handlers with further arguments make the same check themselves.
    static void call(const fn& f, engine& e, instance& i) {
        if (f) f(e, i);
    }
    void create(engine& e, instance& i) const override { call(on_create, e, i); }
    void destroy(engine& e, instance& i) const override { call(on_destroy, e, i); }
    void step(engine& e, instance& i) const override { call(on_step, e, i); }
    void timer(engine& e, instance& i, int k) const override {
        if (on_timer) on_timer(e, i, k);
    }
    void user(engine& e, instance& i, int n) const override {
        if (on_user) on_user(e, i, n);
    }
    void press(engine& e, instance& i) const override { call(on_press, e, i); }
    void release(engine& e, instance& i) const override { call(on_release, e, i); }
    void hold(engine& e, instance& i) const override { call(on_hold, e, i); }
    void global_press(engine& e, instance& i) const override { call(on_global_press, e, i); }
    void global_release(engine& e, instance& i) const override { call(on_global_release, e, i); }
    void animation_end(engine& e, instance& i) const override { call(on_animation_end, e, i); }
    void outside_view(engine& e, instance& i) const override { call(on_outside_view, e, i); }
    void outside_scene(engine& e, instance& i) const override { call(on_outside_scene, e, i); }
    void scene_start(engine& e, instance& i) const override { call(on_scene_start, e, i); }
    void scene_end(engine& e, instance& i) const override { call(on_scene_end, e, i); }
    void collision(engine& e, instance& s, instance& o) const override {
        if (on_collision) on_collision(e, s, o);
    }
    std::vector<std::string> collides_with() const override { return targets; }
    void draw(engine& e, instance& i, platform::canvas& c) const override {
        if (on_draw) on_draw(e, i, c);
    }
    // The emptiness check keeps a probe with no service_name from claiming a report whose service
    // is also an empty string.
    bool handles_service(const std::string& s) const override { return !service_name.empty() && s == service_name; }
    void service(engine& e, instance& i, const platform::service_report& r) const override {
        if (on_service) on_service(e, i, r);
    }
};

// Registers a probe type and returns it for the test to fill in.
inline probe& add_probe(engine& e, const std::string& name, const std::string& parent = "") {
    auto p = std::make_unique<probe>();
    // Taken before the move, which leaves p null. The object itself stays where it is, so the
    // reference is good for as long as the engine keeps the type.
    probe* raw = p.get();
    e.types.add(name, std::move(p), parent);
    return *raw;
}

// A one-scene engine, started, with nothing placed.
inline void start_empty(engine& e, const std::string& scene = "rm_test") {
    platform::scene_def s;
    s.name = scene;
    e.add_scene(s);
    e.start(scene);
}

// A picture from rows of '#' (solid) and '.' (clear).
inline int add_picture(engine& e, const std::string& name, const std::vector<std::string>& rows, int xo,
                       int yo, platform::mask_kind mask = platform::mask_kind::precise) {
    platform::sprite s;
    s.name = name;
    s.height = static_cast<int>(rows.size());
    // The first row sets the width, so there must be at least one row and all must be equally
    // long: "##." and "#.." give a 3 by 2 picture of six pixels.
    s.width = static_cast<int>(rows[0].size());
    s.xorigin = xo;
    s.yorigin = yo;
    s.mask = mask;
    platform::sprite_frame f;
    for (const auto& r : rows)
        for (char c : r) f.pixels.push_back(c == '#' ? 0xFFFFFFFFu : 0u);
    s.frames.push_back(f);
    // Comes after the frame is added, since the masks are worked out from its pixels, and before
    // the sprite is moved into the bank.
    s.compute_masks();
    return e.sprites.add(std::move(s));
}

inline int add_box_picture(engine& e, const std::string& name, int w, int h, int xo, int yo, int frames = 1) {
    platform::sprite s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.xorigin = xo;
    s.yorigin = yo;
    s.mask = platform::mask_kind::bbox;
    // Every frame is the same solid block, 12 white pixels for 4 by 3, so a longer animation never
    // changes the shape that collides.
    for (int k = 0; k < frames; ++k) s.frames.push_back({std::vector<uint32_t>(size_t(w) * h, 0xFFFFFFFFu), {}, {}});
    s.compute_masks();
    return e.sprites.add(std::move(s));
}

}  // namespace test
