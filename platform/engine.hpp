#pragma once
// The runtime: object types and instances, the frame loop, scenes and the view, input, and the
// services every object reaches through the engine. It knows nothing of the game.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/clock.hpp"
#include "platform/instance.hpp"
#include "platform/object_type.hpp"
#include "platform/random.hpp"
#include "platform/services.hpp"
#include "platform/sprite.hpp"

namespace platform {

class audio;

class type_registry {
public:
    // Registers a type under a name, below an already registered parent (empty: none).
    const object_type* add(const std::string& name, std::unique_ptr<object_type> t,
                           const std::string& parent = "");
    template <class T, class... A>
    const object_type* add(const std::string& name, const std::string& parent, A&&... args) {
        return add(name, std::make_unique<T>(std::forward<A>(args)...), parent);
    }
    const object_type* find(const std::string& name) const;  // null when missing
    const object_type* at(int index) const { return types_[index].get(); }
    int size() const { return static_cast<int>(types_.size()); }
    void clear();

private:
    std::vector<std::unique_ptr<object_type>> types_;
    std::unordered_map<std::string, int> by_name_;
};

struct background_layer {
    int sprite = -1;
    std::string sprite_name;
    double x = 0, y = 0;
    double hspeed = 0, vspeed = 0;
    bool htiled = false, vtiled = false;
    bool visible = true;
};

struct placed_instance {
    std::string type;
    double x = 0, y = 0;
};

struct scene_def {
    std::string name;
    double width = 480, height = 854;
    background_layer layers[2];
    std::vector<placed_instance> placed;
};

// View and port: what part of the scene is shown, and where on the display.
struct view_port {
    view_rect view;
    double port_x = 0, port_y = 0, port_w = 480, port_h = 854;
};

// The portrait fit: 480 wide, floor(dh / dw × 480) high, centred in a scene `scene_h` high.
view_port portrait_view(double dw, double dh, double scene_h = 854);

struct pointer_event {
    pointer_edge edge;
    double x, y;  // scene coordinates
};

// Something drawn among the instances at a depth (the particle systems).
class depth_drawer {
public:
    virtual ~depth_drawer() = default;
    virtual double draw_depth() const = 0;
    virtual void draw(engine& e, canvas& c) = 0;
};

class engine {
public:
    engine();
    ~engine();
    engine(const engine&) = delete;
    engine& operator=(const engine&) = delete;

    // ---- types and scenes
    type_registry types;
    void add_scene(scene_def s);
    const scene_def* find_scene(const std::string& name) const;
    // Functions that fill the registries; run again by restart().
    void add_installer(std::function<void(engine&)> f) { installers_.push_back(std::move(f)); }

    // ---- instances
    instance& create(const object_type* t, double x, double y);
    instance& create(const std::string& type_name, double x, double y);  // asserts the name exists
    // Runs the destruction handler now; the instance is dead for every query from this moment.
    void destroy(instance& i);
    void destroy(instance_id id);
    // Keeps id, fields and timers: old destruction handler, swap, new creation handler.
    void change_type(instance& i, const object_type* t);
    void change_type(instance& i, const std::string& type_name);

    bool exists(instance_id id) const;  // frozen ones exist too
    instance* get(instance_id id);      // null when destroyed; frozen ones are returned
    template <class T>
    T* find(instance_id id) {
        return static_cast<T*>(get(id));
    }
    // Active instances of a type or its children (frozen ones are not counted).
    int count(const object_type* t) const;
    int count(const std::string& type_name) const;
    bool any(const std::string& type_name) const { return count(type_name) > 0; }
    // The first active instance of a type (lowest id), or null.
    instance* first(const std::string& type_name);
    // Runs f on a snapshot of the active instances of a type; skips those gone or frozen since.
    void with_each(const object_type* t, const std::function<void(instance&)>& f);
    void with_each(const std::string& type_name, const std::function<void(instance&)>& f);
    std::vector<instance_id> snapshot(const object_type* t) const;
    instance* nearest(const std::string& type_name, double x, double y);

    // ---- freeze and thaw
    void freeze(instance& i);
    void thaw(instance& i);
    void freeze_all(instance_id except = none);
    void thaw_all();
    // Every instance whose box lies inside (inside = true) or touches the rectangle.
    void freeze_region(double x1, double y1, double x2, double y2, bool inside = false);
    void thaw_region(double x1, double y1, double x2, double y2, bool inside = false);

    // ---- shapes
    rect_d bbox(const instance& i) const;  // world box of the mask; a point without one
    bool point_in(const instance& i, double px, double py) const;
    bool rect_overlaps(const instance& i, double x1, double y1, double x2, double y2) const;
    bool overlaps(const instance& a, const instance& b) const;
    instance* collision_point(double px, double py, const std::string& type_name);
    std::vector<instance*> instances_at(double px, double py, const std::string& type_name);

    // ---- scenes
    // Carried out when the asking handler returns; the view, when given, applies from the entry.
    void goto_scene(const std::string& name, std::optional<view_port> v = std::nullopt);
    const std::string& scene() const { return scene_name_; }
    const scene_def* scene_definition() const { return scene_; }
    background_layer& layer(int k) { return layers_[k]; }
    view_port view;
    // The display in pixels (a phone's screen; the window on the desktop).
    double display_w = 480, display_h = 747;
    void quit() { quit_ = true; }
    bool quitting() const { return quit_; }
    void restart();  // at the end of the frame: everything removed, rm_start again

    // ---- running
    // Enters the first scene. Runs the installers first.
    void start(const std::string& first_scene = "rm_start");
    void run_frame();
    uint64_t frame() const { return frame_; }
    double frame_rate = 30;
    // The collision phase looks for pairs through a grid of boxes; off, it tests every pair.
    bool collision_broad_phase = true;

    // ---- input
    void push_pointer(pointer_edge edge, double x, double y);
    void move_pointer(double x, double y);
    void press_key(const std::string& key) { keys_.push_back(key); }
    double pointer_x() const { return pointer_x_; }
    double pointer_y() const { return pointer_y_; }
    bool pointer_down() const { return pointer_down_; }
    struct touch_point {
        bool down = false;
        double x = 0, y = 0;
    };
    touch_point touch[2];
    double tilt = 0;  // sideways tilt, -1 .. 1

    // ---- world of the game
    services svc;
    random rng;
    platform::clock clock;
    sprite_bank sprites;
    canvas* canvas_ptr() { return canvas_; }
    void set_canvas(canvas* c);
    void set_canvas(std::unique_ptr<canvas> c) {
        owned_canvas_ = std::move(c);
        set_canvas(owned_canvas_.get());
    }
    audio* sound() { return audio_; }
    void set_audio(audio* a) { audio_ = a; }
    void set_audio(std::unique_ptr<audio> a);
    void add_drawer(depth_drawer* d) { drawers_.push_back(d); }
    void remove_drawer(depth_drawer* d);
    // Runs after motion each frame (particles).
    void add_frame_hook(std::function<void(engine&)> f) { frame_hooks_.push_back(std::move(f)); }
    // Runs when a frame ends, after drawing; also at the end of start() (the start-up counts as a
    // frame) and of finish(). Work asked for during a frame and done once for it goes here.
    void add_end_step(std::function<void(engine&)> f) { end_steps_.push_back(std::move(f)); }
    // The run is over (quit, a closed window): runs the end steps once more, for anything still
    // pending from outside a frame.
    void finish() { run_end_steps(); }

    // State of a subsystem, made on first use and released by restart().
    template <class T>
    T& state() {
        auto& slot = states_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Where saves go and where shipped data is read.
    std::string save_dir;
    std::string data_dir;
    // Where work that can be made again is kept between runs (the pictures); empty: nowhere.
    std::string cache_dir;

    // Debug log and the platform's own debug overlay.
    void log(const std::string& line);
    const std::vector<std::string>& log_lines() const { return log_; }
    bool log_to_stderr = false;
    bool debug_overlay = false;

    // Set when a handler breaks an engine rule (asserted in debug builds).
    void fail(const std::string& why);
    bool failed() const { return failed_; }

    // Sections the replay tool's dump shows under "saves": name -> JSON text.
    std::map<std::string, std::function<std::string(engine&)>> dump_saves;

    // Every live instance, in id order (frozen ones included).
    std::vector<instance*> all_instances();

private:
    template <class F>
    void run_handler(F&& f) {
        ++depth_;
        f();
        --depth_;
        if (depth_ == 0 && !switching_ && pending_scene_) perform_switches();
    }
    const std::vector<int>& collide_targets(const object_type* t);
    bool dispatchable(const instance& i) const;
    std::vector<instance*> phase_snapshot() const;
    std::vector<instance*> phase_snapshot_all() const;
    void phase_timers();
    void phase_input();
    void phase_step();
    void phase_motion();
    void phase_collisions();
    bool collide_one(instance* self, const object_type* st, instance* other);
    void phase_animation();
    void phase_draw();
    void perform_switches();
    void run_end_steps();
    void enter_scene(const std::string& name);
    void reclaim();
    void do_restart();
    bool switch_pending() const { return pending_scene_.has_value(); }

    std::vector<std::unique_ptr<instance>> instances_;  // id order; dead ones until frame end
    std::vector<std::function<void(engine&)>> installers_;
    std::map<std::string, scene_def> scenes_;
    const scene_def* scene_ = nullptr;
    std::string scene_name_;
    background_layer layers_[2];
    std::optional<std::string> pending_scene_;
    std::optional<view_port> pending_view_;
    bool restart_pending_ = false;
    bool quit_ = false;
    bool switching_ = false;
    uint64_t switch_generation_ = 0;
    int depth_ = 0;  // handler nesting
    instance_id next_id_ = 100000;
    uint64_t frame_ = 0;
    bool in_timer_phase_ = false;
    std::string first_scene_ = "rm_start";

    std::deque<pointer_event> pointer_queue_;
    std::vector<std::string> keys_;
    double pointer_x_ = 0, pointer_y_ = 0;
    bool pointer_down_ = false;

    canvas* canvas_ = nullptr;
    std::unique_ptr<canvas> null_canvas_;
    std::unique_ptr<canvas> owned_canvas_;
    audio* audio_ = nullptr;
    std::unique_ptr<audio> owned_audio_;
    std::vector<depth_drawer*> drawers_;
    std::vector<std::function<void(engine&)>> frame_hooks_;
    std::vector<std::function<void(engine&)>> end_steps_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
    std::vector<std::string> log_;
    std::vector<std::vector<int>> collide_cache_;  // by type index
    std::vector<std::pair<int64_t, int>> grid_cells_;  // (cell, index into the phase's list), sorted
    std::vector<int> grid_big_;                       // boxes too large for the grid
    std::vector<int> grid_found_;
    int collide_cache_types_ = -1;
    bool failed_ = false;
    friend struct instance;
};

}  // namespace platform
