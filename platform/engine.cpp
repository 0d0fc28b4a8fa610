/*
 * Runs the game world: a registry of object types, the instances made from them, scenes, and a
 * frame of fixed phases that call the types' handlers. Instances sit in one list in id order;
 * destroying one clears its alive flag, and reclaim frees it at the end of the frame, so pointers
 * taken during a phase stay valid. Handlers may create, destroy, freeze or switch scene at will,
 * so the phases walk snapshots and test the flags again before a call. A scene switch raises
 * switch_generation_, which tells running loops to stop. Overlap tests share the masks read by
 * mask_of.
 */
#include "platform/engine.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "platform/audio.hpp"
#include "platform/geometry.hpp"

namespace platform {

// ---------------------------------------------------------------- registry

const object_type* type_registry::add(const std::string& name, std::unique_ptr<object_type> t,
                                      const std::string& parent) {
    // A name registered before keeps its first type: the new object is dropped and the old pointer
    // returned.
    if (auto it = by_name_.find(name); it != by_name_.end()) return types_[it->second].get();
    const object_type* p = nullptr;
    if (!parent.empty()) {
        p = find(parent);
        assert(p && "parent type must be registered first");
    }
    t->name_ = name;
    t->index_ = static_cast<int>(types_.size());
    t->parent_ = p;
    // One flag per type index up to its own, so ancestry is a lookup and not a walk. With a = 0, b
    // = 1 under a, and c = 2 under a, the flags of c are true, false, true. A parent is registered
    // earlier, so its flags fit inside the new table.
    t->ancestors_.assign(types_.size() + 1, false);
    t->ancestors_[t->index_] = true;
    if (p) {
        for (size_t k = 0; k < p->ancestors_.size(); ++k)
            if (p->ancestors_[k]) t->ancestors_[k] = true;
        // A child shares its parent's family, unless the parent belongs to the general "instance"
        // family.
        assert(std::string(p->family()) == t->family() ||
               std::string(p->family()) == "instance");
    }
    by_name_[name] = t->index_;
    types_.push_back(std::move(t));
    return types_.back().get();
}

const object_type* type_registry::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : types_[it->second].get();
}

// Frees the types, so no instance may still point at one; do_restart reclaims the instances first.
void type_registry::clear() {
    types_.clear();
    by_name_.clear();
}

// The view is 480 wide and its height follows the display's shape, centred on the scene's height.
// A 480 by 720 display and a scene of 854 give a height of 720 and y = 67; with a height of 960, y
// is -53 and the view reaches past the scene at both ends. dw must not be 0.
view_port portrait_view(double dw, double dh, double scene_h) {
    view_port vp;
    vp.view.w = 480;
    vp.view.h = std::floor(dh / dw * 480);
    vp.view.x = 0;
    vp.view.y = std::floor((scene_h - vp.view.h) / 2);
    vp.port_x = 0;
    vp.port_y = 0;
    vp.port_w = dw;
    vp.port_h = dh;
    return vp;
}

// ---------------------------------------------------------------- engine

engine::engine() : null_canvas_(std::make_unique<canvas>()) {
    // The base canvas draws nothing, so phase_draw can run without a window and without testing
    // for null; set_canvas(nullptr) comes back to it.
    canvas_ = null_canvas_.get();
    view = portrait_view(480, 747);
}

engine::~engine() = default;

// The engine takes ownership, and the audio it owned before is destroyed here.
void engine::set_audio(std::unique_ptr<audio> a) {
    owned_audio_ = std::move(a);
    audio_ = owned_audio_.get();
}

void engine::set_canvas(canvas* c) { canvas_ = c ? c : null_canvas_.get(); }

void engine::remove_drawer(depth_drawer* d) {
    drawers_.erase(std::remove(drawers_.begin(), drawers_.end(), d), drawers_.end());
}

void engine::log(const std::string& line) {
    log_.push_back(line);
    if (log_to_stderr) std::cerr << line << "\n";
}

// Records the failure and returns; the caller still has to leave or throw by itself.
void engine::fail(const std::string& why) {
    failed_ = true;
    log("engine failure: " + why);
    std::cerr << "engine failure: " << why << "\n";
}

void engine::add_scene(scene_def s) {
    // The name is copied first, so the key does not depend on the scene that is moved from. A
    // scene of the same name is replaced.
    const std::string name = s.name;
    scenes_[name] = std::move(s);
}

const scene_def* engine::find_scene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

// Lists the indices of the types that t names as collision targets; a name that is not registered
// is skipped until a later rebuild finds it. The reference holds until the next rebuild.
const std::vector<int>& engine::collide_targets(const object_type* t) {
    // Types may be added at any time; the cache is rebuilt when their number changes.
    if (collide_cache_types_ != types.size()) {
        collide_cache_.assign(types.size(), {});
        for (int k = 0; k < types.size(); ++k)
            for (const auto& n : types.at(k)->collides_with())
                if (const object_type* target = types.find(n)) collide_cache_[k].push_back(target->index());
        collide_cache_types_ = types.size();
    }
    return collide_cache_[t->index()];
}

// ---------------------------------------------------------------- instances

instance& engine::create(const object_type* t, double x, double y) {
    assert(t);
    auto owned = t->make();
    instance& i = *owned;
    // Ids grow and new instances go to the end, which keeps instances_ sorted by id; the binary
    // search in get depends on that.
    i.id = next_id_++;
    i.type = t;
    i.x = i.xprevious = i.xstart = x;
    i.y = i.yprevious = i.ystart = y;
    i.engine_ = this;
    // Keeps the new instance out of phase_snapshot until the next frame.
    i.created_frame_ = frame_;
    // Stored before the create handler runs, so the handler can already find the instance by id.
    // The reference returned stays valid until reclaim, even if the handler destroys the instance.
    instances_.push_back(std::move(owned));
    run_handler([&] { t->create(*this, i); });
    return i;
}

instance& engine::create(const std::string& type_name, double x, double y) {
    const object_type* t = types.find(type_name);
    if (!t) {
        // A programming error: the replay tool's crash guard reports it as a game failure.
        fail("unknown object type " + type_name);
        throw std::logic_error("unknown object type " + type_name);
    }
    return create(t, x, y);
}

void engine::destroy(instance& i) {
    if (!i.alive_) return;
    // Cleared before the handler runs, so a destroy handler that destroys the same instance again
    // returns at once instead of recursing.
    i.alive_ = false;
    run_handler([&] { i.type->destroy(*this, i); });
}

void engine::destroy(instance_id id) {
    if (instance* i = get(id)) destroy(*i);
}

void engine::change_type(instance& i, const object_type* t) {
    if (!t || !i.alive_) return;
    // The object itself is kept and just its type pointer changes, so the new type must work on
    // the same kind of object.
    if (std::string(t->family()) != i.type->family()) {
        fail("change_type between families: " + i.type->name() + " -> " + t->name());
        return;
    }
    run_handler([&] { i.type->destroy(*this, i); });
    // The old type's destroy handler may really destroy the instance; then the new type is not
    // applied. Otherwise id, position and timers carry over to the new type's create handler.
    if (!i.alive_) return;
    i.type = t;
    run_handler([&] { t->create(*this, i); });
}

void engine::change_type(instance& i, const std::string& type_name) {
    const object_type* t = types.find(type_name);
    if (!t) {
        fail("unknown object type " + type_name);
        return;
    }
    change_type(i, t);
}

// Binary search by id. A dead instance counts as missing although its memory is still there; a
// frozen one is returned.
instance* engine::get(instance_id id) {
    auto it = std::lower_bound(instances_.begin(), instances_.end(), id,
                               [](const std::unique_ptr<instance>& p, instance_id v) { return p->id < v; });
    if (it == instances_.end() || (*it)->id != id || !(*it)->alive_) return nullptr;
    return it->get();
}

bool engine::exists(instance_id id) const { return const_cast<engine*>(this)->get(id) != nullptr; }

// Counts instances of t and of types derived from it, leaving out dead and frozen ones.
int engine::count(const object_type* t) const {
    if (!t) return 0;
    int n = 0;
    for (const auto& p : instances_)
        if (p->alive_ && !p->frozen_ && p->type->is_a(t)) ++n;
    return n;
}

int engine::count(const std::string& type_name) const { return count(types.find(type_name)); }

// The list is in id order, so this is the oldest match.
instance* engine::first(const std::string& type_name) {
    const object_type* t = types.find(type_name);
    if (!t) return nullptr;
    for (auto& p : instances_)
        if (p->alive_ && !p->frozen_ && p->type->is_a(t)) return p.get();
    return nullptr;
}

std::vector<instance_id> engine::snapshot(const object_type* t) const {
    std::vector<instance_id> ids;
    if (!t) return ids;
    for (const auto& p : instances_)
        if (p->alive_ && !p->frozen_ && p->type->is_a(t)) ids.push_back(p->id);
    return ids;
}

void engine::with_each(const object_type* t, const std::function<void(instance&)>& f) {
    // Goes by ids taken beforehand: instances that f destroys or freezes are skipped and those it
    // creates are not visited. The type is not tested again, so one whose type f changed is still
    // visited.
    for (instance_id id : snapshot(t)) {
        instance* i = get(id);
        if (i && !i->frozen_) f(*i);
    }
}

void engine::with_each(const std::string& type_name, const std::function<void(instance&)>& f) {
    with_each(types.find(type_name), f);
}

instance* engine::nearest(const std::string& type_name, double x, double y) {
    const object_type* t = types.find(type_name);
    if (!t) return nullptr;
    instance* best = nullptr;
    double best_d = 0;
    for (auto& p : instances_) {
        if (!p->alive_ || p->frozen_ || !p->type->is_a(t)) continue;
        const double d = std::hypot(p->x - x, p->y - y);
        // Distance is to the instance's position, not its mask. The strict comparison leaves the
        // older instance the winner of a tie.
        if (!best || d < best_d) {
            best = p.get();
            best_d = d;
        }
    }
    return best;
}

// Unlike the searches above, this includes frozen instances.
std::vector<instance*> engine::all_instances() {
    std::vector<instance*> v;
    for (auto& p : instances_)
        if (p->alive_) v.push_back(p.get());
    return v;
}

// ---------------------------------------------------------------- freeze and thaw

void engine::freeze(instance& i) { i.frozen_ = true; }
void engine::thaw(instance& i) { i.frozen_ = false; }

// Instances created after this call start unfrozen; `except` keeps whatever state it had.
void engine::freeze_all(instance_id except) {
    for (auto& p : instances_)
        if (p->alive_ && p->id != except) p->frozen_ = true;
}

void engine::thaw_all() {
    for (auto& p : instances_)
        if (p->alive_) p->frozen_ = false;
}

namespace {
bool box_in_region(const rect_d& b, double x1, double y1, double x2, double y2, bool inside) {
    // The corners may come in any order. With `inside` the whole box must lie in the region;
    // without it a shared edge is enough, so a box from 10 to 20 meets a region from 0 to 10.
    const rect_d r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (inside) return b.left >= r.left && b.right <= r.right && b.top >= r.top && b.bottom <= r.bottom;
    return b.intersects(r);
}
}  // namespace

void engine::freeze_region(double x1, double y1, double x2, double y2, bool inside) {
    for (auto& p : instances_)
        if (p->alive_ && box_in_region(bbox(*p), x1, y1, x2, y2, inside)) p->frozen_ = true;
}

void engine::thaw_region(double x1, double y1, double x2, double y2, bool inside) {
    for (auto& p : instances_)
        if (p->alive_ && box_in_region(bbox(*p), x1, y1, x2, y2, inside)) p->frozen_ = false;
}

// ---------------------------------------------------------------- shapes

namespace {
struct mask_view {
    const sprite* spr = nullptr;
    int frame = 0;
};

mask_view mask_of(const sprite_bank& bank, const instance& i) {
    // A mask_index of 0 or more replaces the drawn sprite for collisions. Where there is no usable
    // mask the result has a null sprite, which the callers take as "touches nothing".
    const int idx = i.mask_index >= 0 ? i.mask_index : i.sprite_index;
    const sprite* s = idx >= 0 ? bank.get(idx) : nullptr;
    if (!s || s->mask == mask_kind::none || s->frames.empty() || s->bbox.empty()) return {};
    return {s, s->frame_at(i.image_index)};
}

// Local frame coordinates of a scene point.
void to_local(const instance& i, const sprite& s, double px, double py, double& lx, double& ly) {
    // Undoes the placing of the sprite in reverse: position, rotation, scale, then origin. Angles
    // turn anticlockwise while y grows downward, so at 90 degrees a point 10 above the instance
    // lands 10 to the right of the origin in the frame.
    const double dx = px - i.x, dy = py - i.y;
    const double c = dcos(i.image_angle), sn = dsin(i.image_angle);
    const double sx = dx * c - dy * sn;
    const double sy = dx * sn + dy * c;
    lx = (i.image_xscale != 0 ? sx / i.image_xscale : 1e18) + s.xorigin;
    ly = (i.image_yscale != 0 ? sy / i.image_yscale : 1e18) + s.yorigin;
}

bool local_hit(const sprite& s, int frame, double lx, double ly) {
    // Floor and not a cast, since a cast would turn -0.5 into pixel 0 and widen the mask by a
    // pixel.
    const int px = static_cast<int>(std::floor(lx)), py = static_cast<int>(std::floor(ly));
    return s.hit(frame, px, py);
}
}  // namespace

// The box around the turned and scaled mask, in scene pixels. Without a mask it shrinks to the
// instance's position, so the region and view tests still work on it.
rect_d engine::bbox(const instance& i) const {
    const mask_view m = mask_of(sprites, i);
    if (!m.spr) return {i.x, i.y, i.x, i.y};
    const sprite& s = *m.spr;
    // A precise mask uses the box of the current frame, other masks the box of the whole sprite.
    const rect_i b = s.mask == mask_kind::precise ? s.frames[m.frame].bbox : s.bbox;
    if (b.empty()) return {i.x, i.y, i.x, i.y};
    // right and bottom are the last pixels inside, hence the + 1. Pixels 0 to 31 with an origin of
    // 16 span -16 to 16, so an unscaled, unturned instance at x = 100 covers 84 to 116.
    const double xs[2] = {(b.left - s.xorigin) * i.image_xscale, (b.right + 1 - s.xorigin) * i.image_xscale};
    const double ys[2] = {(b.top - s.yorigin) * i.image_yscale, (b.bottom + 1 - s.yorigin) * i.image_yscale};
    const double c = dcos(i.image_angle), sn = dsin(i.image_angle);
    // Starts inside out, so the first corner sets all four sides. Taking the smallest and largest
    // of the four corners also copes with negative scales, which swap the sides.
    rect_d r{1e300, 1e300, -1e300, -1e300};
    for (double lx : xs)
        for (double ly : ys) {
            const double wx = i.x + lx * c + ly * sn;
            const double wy = i.y - lx * sn + ly * c;
            r.left = std::min(r.left, wx);
            r.right = std::max(r.right, wx);
            r.top = std::min(r.top, wy);
            r.bottom = std::max(r.bottom, wy);
        }
    return r;
}

bool engine::point_in(const instance& i, double px, double py) const {
    const mask_view m = mask_of(sprites, i);
    if (!m.spr) return false;
    double lx, ly;
    to_local(i, *m.spr, px, py, lx, ly);
    return local_hit(*m.spr, m.frame, lx, ly);
}

namespace {
bool axis_aligned(const instance& i) { return wrap_degrees(i.image_angle) == 0; }

// Tests points of r until one hits. The sides of r must be in order, as std::clamp requires; the
// callers make sure by checking that the boxes intersect. A region from 10.2 to 10.4 is sampled at
// 10.4. The work grows with the area.
template <class F>
bool sample_region(const rect_d& r, F&& hit) {
    // Pixel centres of the region, clamped so that a region thinner than a pixel is sampled too.
    const int y0 = static_cast<int>(std::floor(r.top)), y1 = static_cast<int>(std::floor(r.bottom));
    const int x0 = static_cast<int>(std::floor(r.left)), x1 = static_cast<int>(std::floor(r.right));
    for (int y = y0; y <= y1; ++y) {
        const double sy = std::clamp(y + 0.5, r.top, r.bottom);
        for (int x = x0; x <= x1; ++x) {
            const double sx = std::clamp(x + 0.5, r.left, r.right);
            if (hit(sx, sy)) return true;
        }
    }
    return false;
}
}  // namespace

bool engine::rect_overlaps(const instance& i, double x1, double y1, double x2, double y2) const {
    const mask_view m = mask_of(sprites, i);
    if (!m.spr) return false;
    const rect_d q{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const rect_d b = bbox(i);
    if (!b.intersects(q)) return false;
    // An unturned box mask fills its bounding box, so the box test above already gives the answer;
    // a shared edge counts here.
    if (m.spr->mask == mask_kind::bbox && axis_aligned(i)) return true;
    const rect_d r{std::max(b.left, q.left), std::max(b.top, q.top), std::min(b.right, q.right),
                   std::min(b.bottom, q.bottom)};
    // Other shapes are sampled, and just in the part where box and rectangle meet.
    return sample_region(r, [&](double x, double y) { return point_in(i, x, y); });
}

bool engine::overlaps(const instance& a, const instance& b) const {
    const mask_view ma = mask_of(sprites, a), mb = mask_of(sprites, b);
    // An instance without a mask overlaps nothing, although bbox gives it a point.
    if (!ma.spr || !mb.spr) return false;
    const rect_d ba = bbox(a), bb = bbox(b);
    if (!ba.intersects(bb)) return false;
    if (ma.spr->mask == mask_kind::bbox && mb.spr->mask == mask_kind::bbox && axis_aligned(a) &&
        axis_aligned(b)) {
        // Touching edges of half-open boxes do not overlap.
        return ba.left < bb.right && bb.left < ba.right && ba.top < bb.bottom && bb.top < ba.bottom;
    }
    const rect_d r{std::max(ba.left, bb.left), std::max(ba.top, bb.top), std::min(ba.right, bb.right),
                   std::min(ba.bottom, bb.bottom)};
    // One scene point must hit both masks. This path also serves box masks that are turned, since
    // their bounding boxes are larger than the masks.
    return sample_region(r, [&](double x, double y) { return point_in(a, x, y) && point_in(b, x, y); });
}

instance* engine::collision_point(double px, double py, const std::string& type_name) {
    const object_type* t = types.find(type_name);
    if (!t) return nullptr;
    // Returns the match with the lowest id, whatever its depth; instances_at gives the full list
    // in id order.
    for (auto& p : instances_)
        if (p->alive_ && !p->frozen_ && p->type->is_a(t) && point_in(*p, px, py)) return p.get();
    return nullptr;
}

std::vector<instance*> engine::instances_at(double px, double py, const std::string& type_name) {
    std::vector<instance*> v;
    const object_type* t = types.find(type_name);
    if (!t) return v;
    for (auto& p : instances_)
        if (p->alive_ && !p->frozen_ && p->type->is_a(t) && point_in(*p, px, py)) v.push_back(p.get());
    return v;
}

// ---------------------------------------------------------------- scenes

void engine::goto_scene(const std::string& name, std::optional<view_port> v) {
    // A later request replaces an earlier one that has not run yet, together with its view.
    pending_scene_ = name;
    pending_view_ = v;
    // Switches at once when depth_ is 0 and no switch is running; otherwise the request stays
    // pending. During a switch the loop in perform_switches picks it up.
    if (depth_ == 0 && !switching_) perform_switches();
}

// Sets just a flag; run_frame acts on it after its last phase, when the instance list can be torn
// down.
void engine::restart() { restart_pending_ = true; }

// Carries out the pending switch and those its handlers ask for, one after another, until none is
// left.
void engine::perform_switches() {
    switching_ = true;
    int chain = 0;
    while (pending_scene_) {
        // Two scenes that keep sending to one another would loop forever; the 65th switch in a row
        // is refused and reported.
        if (++chain > 64) {
            fail("scene switches do not settle");
            pending_scene_.reset();
            break;
        }
        // Copied out before the reset, so a request made by a handler from here on is told apart
        // from this one.
        const std::string target = *pending_scene_;
        const std::optional<view_port> v = pending_view_;
        pending_scene_.reset();
        pending_view_.reset();
        // Phase loops compare this with the value they started with and stop when it differs. It
        // goes up before scene_end runs.
        ++switch_generation_;
        if (scene_) {
            for (instance* i : phase_snapshot_all()) {
                if (!i->alive_ || i->frozen_) continue;
                run_handler([&] { i->type->scene_end(*this, *i); });
            }
            pending_scene_.reset();  // nothing of the old scene may redirect the switch
            for (auto& p : instances_)
                if (p->alive_ && !p->persistent) p->alive_ = false;  // vanish without destroy
        }
        // Set before the scene is entered, so create and scene_start handlers see the new view.
        // Without one, the current view stays.
        if (v) view = *v;
        enter_scene(target);
    }
    switching_ = false;
}

// Includes instances created in this frame, which phase_snapshot leaves out; scene events and
// service reports must reach those as well.
std::vector<instance*> engine::phase_snapshot_all() const {
    std::vector<instance*> v;
    v.reserve(instances_.size());
    for (const auto& p : instances_)
        if (p->alive_ && !p->frozen_) v.push_back(p.get());
    return v;
}

void engine::enter_scene(const std::string& name) {
    const scene_def* def = find_scene(name);
    if (!def) {
        fail("unknown scene " + name);
        return;
    }
    scene_ = def;
    scene_name_ = name;
    // The layers are copied, so the scrolling in phase_animation does not change the scene's
    // definition and a later visit starts afresh.
    layers_[0] = def->layers[0];
    layers_[1] = def->layers[1];
    for (auto& l : layers_)
        if (l.sprite < 0 && !l.sprite_name.empty()) l.sprite = sprites.find(l.sprite_name);
    for (const placed_instance& pi : def->placed) {
        const object_type* t = types.find(pi.type);
        if (!t) {
            log("scene " + name + ": unknown placed type " + pi.type);
            continue;
        }
        create(t, pi.x, pi.y);
        if (pending_scene_) return;  // a chained switch: nothing more of this scene runs
    }
    // Taken once the placed instances exist, so a scene_start handler can find its neighbours.
    // Persistent instances from the previous scene hear it too; instances created by these
    // handlers do not.
    const std::vector<instance*> hearers = phase_snapshot_all();
    for (instance* i : hearers) {
        if (!i->alive_ || i->frozen_) continue;
        run_handler([&] { i->type->scene_start(*this, *i); });
        if (pending_scene_) return;
    }
}

void engine::start(const std::string& first_scene) {
    first_scene_ = first_scene;
    // Installers run in order before the first scene is entered, and run again after a restart,
    // which clears the types and scenes.
    for (auto& f : installers_) f(*this);
    goto_scene(first_scene_);
}

void engine::do_restart() {
    restart_pending_ = false;
    // Everything vanishes without a destroy handler, persistent and frozen instances included.
    // They are reclaimed before types.clear(), as they point at their types.
    for (auto& p : instances_) p->alive_ = false;
    reclaim();
    drawers_.clear();
    frame_hooks_.clear();
    states_.clear();
    scenes_.clear();
    types.clear();
    // The new types may reach the same number as the old ones, which the size check in
    // collide_targets would take for no change.
    collide_cache_types_ = -1;
    // With no current scene, the switch in start() sends no scene_end. The frame number and the
    // next id are not reset, so both go on rising.
    scene_ = nullptr;
    scene_name_.clear();
    pending_scene_.reset();
    pointer_queue_.clear();
    keys_.clear();
    pointer_down_ = false;
    frame_rate = 30;
    start(first_scene_);
}

void engine::reclaim() {
    // remove_if keeps the order of those that stay, so the list remains sorted by id. Run this
    // when no loop holds pointers from a snapshot.
    instances_.erase(std::remove_if(instances_.begin(), instances_.end(),
                                    [](const std::unique_ptr<instance>& p) { return !p->alive_; }),
                     instances_.end());
}

// ---------------------------------------------------------------- the frame

bool engine::dispatchable(const instance& i) const {
    // An instance made in frame 10 gets its first timer, input, step and collision calls in frame
    // 11. Motion and drawing do not ask this, so it can move and show in frame 10.
    return i.alive_ && !i.frozen_ && i.created_frame_ < frame_;
}

std::vector<instance*> engine::phase_snapshot() const {
    std::vector<instance*> v;
    v.reserve(instances_.size());
    for (const auto& p : instances_)
        if (dispatchable(*p)) v.push_back(p.get());
    return v;
}

void engine::run_frame() {
    // Raised first, so instances created between two frames take part in the coming one.
    ++frame_;
    svc.frame = frame_;
    phase_timers();
    phase_input();
    phase_step();
    phase_motion();
    for (auto& h : frame_hooks_) h(*this);
    // Comes after motion, so contacts are judged at the new positions, and before drawing, so what
    // the handlers change shows in the same frame.
    phase_collisions();
    phase_animation();
    phase_draw();
    reclaim();
    if (restart_pending_) do_restart();
}

void engine::phase_timers() {
    in_timer_phase_ = true;
    const uint64_t gen = switch_generation_;
    for (instance* i : phase_snapshot()) {
        if (gen != switch_generation_) break;
        if (!i->alive_ || i->frozen_) continue;
        // The twelve timers count down before a handler runs. One marked fresh in this frame waits
        // until the next. A timer at 3 goes 2, 1, 0 and fires on the third count.
        for (int k = 0; k < 12; ++k)
            if (i->timers_[k] > 0 && i->timer_fresh_[k] != frame_) --i->timers_[k];
        for (int k = 0; k < 12; ++k) {
            if (!i->alive_ || i->frozen_ || gen != switch_generation_) break;
            if (i->timers_[k] != 0) continue;
            // -1 means idle. It is set before the call, so the handler can start the same timer
            // again without its value being overwritten.
            i->timers_[k] = -1;
            run_handler([&] { i->type->timer(*this, *i, k); });
        }
    }
    in_timer_phase_ = false;
}

void engine::push_pointer(pointer_edge edge, double x, double y) {
    pointer_queue_.push_back({edge, x, y});
}

void engine::move_pointer(double x, double y) {
    pointer_x_ = x;
    pointer_y_ = y;
    // The position follows the pointer at once, but the touch moves with it just while it is down.
    if (touch[0].down || pointer_down_) {
        touch[0].x = x;
        touch[0].y = y;
    }
}

void engine::phase_input() {
    const uint64_t gen = switch_generation_;
    auto each = [&](const std::function<void(instance&)>& f) {
        for (instance* i : phase_snapshot()) {
            if (gen != switch_generation_) return;
            if (!i->alive_ || i->frozen_) continue;
            run_handler([&] { f(*i); });
        }
    };
    // Takes one event a frame. A press and a release queued together land in two frames, so the
    // hold handlers below get a chance to run in the first.
    if (!pointer_queue_.empty()) {
        const pointer_event ev = pointer_queue_.front();
        pointer_queue_.pop_front();
        pointer_x_ = ev.x;
        pointer_y_ = ev.y;
        const bool press = ev.edge == pointer_edge::press;
        pointer_down_ = press;
        touch[0] = {press, ev.x, ev.y};
        // Who is under the pointer is decided before any handler runs.
        std::vector<instance_id> under;
        for (instance* i : phase_snapshot())
            if (point_in(*i, ev.x, ev.y)) under.push_back(i->id);
        // The ids are looked up again, so an instance that an earlier handler destroyed or froze
        // gets no call.
        for (instance_id id : under) {
            if (gen != switch_generation_) return;
            instance* i = get(id);
            if (!i || i->frozen_) continue;
            run_handler([&] { press ? i->type->press(*this, *i) : i->type->release(*this, *i); });
        }
        // The global handlers come after those of the instances under the pointer, and reach
        // instances wherever they are.
        each([&](instance& i) { press ? i.type->global_press(*this, i) : i.type->global_release(*this, i); });
    }
    if (gen != switch_generation_) return;
    // Runs in the frame of the press as well. Here the hit is tested when an instance's turn
    // comes, so one moved by an earlier handler is judged at its new place.
    if (pointer_down_) {
        for (instance* i : phase_snapshot()) {
            if (gen != switch_generation_) return;
            if (!i->alive_ || i->frozen_ || !point_in(*i, pointer_x_, pointer_y_)) continue;
            run_handler([&] { i->type->hold(*this, *i); });
        }
    }
    // The keys are taken out first, so one added by a handler waits for the next frame. The clear
    // puts the moved-from list in a known state.
    const std::vector<std::string> keys = std::move(keys_);
    keys_.clear();
    for (const std::string& k : keys) each([&](instance& i) { i.type->key_press(*this, i, k); });
    if (gen != switch_generation_) return;

    // Service reports: to the instances that take them; wait while those are all frozen.
    std::deque<service_report> waiting;
    while (!svc.reports.empty()) {
        const service_report r = svc.reports.front();
        svc.reports.pop_front();
        bool any_active = false, any_frozen = false;
        for (auto& p : instances_) {
            if (!p->alive_ || !p->type->handles_service(r.service)) continue;
            (p->frozen_ ? any_frozen : any_active) = true;
        }
        // With no active taker a report waits if a frozen one exists and is dropped if none does.
        if (!any_active) {
            if (any_frozen) waiting.push_back(r);
            continue;
        }
        for (instance* i : phase_snapshot_all()) {
            if (gen != switch_generation_) break;
            if (!i->alive_ || i->frozen_ || !i->type->handles_service(r.service)) continue;
            run_handler([&] { i->type->service(*this, *i, r); });
        }
    }
    // Put back after the loop; doing so inside it would keep the queue from emptying.
    for (auto& r : waiting) svc.reports.push_back(r);
}

void engine::phase_step() {
    const uint64_t gen = switch_generation_;
    for (instance* i : phase_snapshot()) {
        if (gen != switch_generation_) break;
        if (!i->alive_ || i->frozen_) continue;
        run_handler([&] { i->type->step(*this, *i); });
    }
}

void engine::phase_motion() {
    // No handlers run here, so the list cannot change and is walked directly.
    for (auto& p : instances_) {
        instance& i = *p;
        if (!i.alive_ || i.frozen_) continue;
        i.xprevious = i.x;
        i.yprevious = i.y;
        // Gravity changes speed and direction first, friction then shortens the speed, and the
        // result moves the instance in the same frame. The minus sign is there because y grows
        // downward while angles turn anticlockwise.
        if (i.gravity != 0)
            i.set_components(i.hspeed() + i.gravity * dcos(i.gravity_direction),
                             i.vspeed() - i.gravity * dsin(i.gravity_direction));
        // Friction pulls the speed toward 0 from either side and stops there: a speed of 0.3 with
        // a friction of 0.5 becomes 0, not -0.2.
        if (i.friction != 0) {
            if (i.speed_ > 0)
                i.speed_ = std::max(0.0, i.speed_ - i.friction);
            else if (i.speed_ < 0)
                i.speed_ = std::min(0.0, i.speed_ + i.friction);
        }
        if (i.speed_ != 0) {
            i.x += i.speed_ * i.dir_cos_;
            i.y -= i.speed_ * i.dir_sin_;
        }
    }
}

namespace {
constexpr double grid_cell = 64;
constexpr int grid_max_span = 16;  // cells a side; larger boxes are tested against everything

// Column in the upper 32 bits, row in the lower. Without the mask a negative row would spread its
// sign bits over the column.
int64_t cell_key(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xffffffff); }
// Floor keeps the cells even across zero: 10 is in cell 0 and -10 in cell -1.
int64_t cell_of(double v) { return static_cast<int64_t>(std::floor(v / grid_cell)); }
}  // namespace

// Runs the collision handler of `self` with `other` when `other` is one of its target types and
// their masks overlap; false when the scene switched or `self` can take no further contact.
bool engine::collide_one(instance* self, const object_type* st, instance* other) {
    if (other == self || !other->alive_ || other->frozen_) return true;
    bool match = false;
    // Types derived from a target match as well.
    for (int t : collide_targets(st)) match = match || other->type->is_a(types.at(t));
    if (!match || !overlaps(*self, *other)) return true;
    const uint64_t gen = switch_generation_;
    run_handler([&] { st->collision(*this, *self, *other); });
    // A handler that changed self's type ends its turn, since the remaining candidates were being
    // tested against the targets of the old type.
    return gen == switch_generation_ && self->alive_ && !self->frozen_ && self->type == st;
}

void engine::phase_collisions() {
    const uint64_t gen = switch_generation_;
    std::vector<instance*> all;
    bool any = false;
    all.reserve(instances_.size());
    // The list keeps id order, so the indices stored in the grid sort the same way as ids.
    for (const auto& p : instances_) {
        if (!dispatchable(*p)) continue;
        all.push_back(p.get());
        any = any || !collide_targets(p->type).empty();
    }
    if (!any) return;
    // Without the grid self is tested against the whole list. A contact calls self's handler
    // alone; the other side gets its call on its own turn, if its type names self's type.
    if (!collision_broad_phase) {
        for (instance* self : all) {
            if (gen != switch_generation_) return;
            if (!self->alive_ || self->frozen_ || collide_targets(self->type).empty()) continue;
            const object_type* st = self->type;
            for (instance* other : all)
                if (!collide_one(self, st, other)) break;
        }
        return;
    }
    // Broad phase: every box with a mask goes into a uniform grid, as it stands when the phase
    // starts; each candidate pair is then tested exactly, in (self id, other id) order.
    grid_cells_.clear();
    grid_big_.clear();
    for (int k = 0; k < static_cast<int>(all.size()); ++k) {
        // Without a mask an instance can overlap nothing, so it stays out of the grid.
        if (!mask_of(sprites, *all[k]).spr) continue;
        const rect_d b = bbox(*all[k]);
        const int64_t x0 = cell_of(b.left), x1 = cell_of(b.right), y0 = cell_of(b.top), y1 = cell_of(b.bottom);
        // A box from 0 to 1024 touches cells 0 to 16, a difference of 16, and goes to the big list
        // instead of filling many cells.
        if (x1 - x0 >= grid_max_span || y1 - y0 >= grid_max_span) {
            grid_big_.push_back(k);
            continue;
        }
        for (int64_t cy = y0; cy <= y1; ++cy)
            for (int64_t cx = x0; cx <= x1; ++cx) grid_cells_.push_back({cell_key(cx, cy), k});
    }
    // Sorting by cell, then index, puts the entries of a cell side by side for the binary search
    // below.
    std::sort(grid_cells_.begin(), grid_cells_.end());
    for (instance* self : all) {
        if (gen != switch_generation_) return;
        if (!self->alive_ || self->frozen_ || collide_targets(self->type).empty()) continue;
        if (!mask_of(sprites, *self).spr) continue;
        const object_type* st = self->type;
        // Self's box is measured at its turn, after earlier handlers may have moved it, while the
        // grid keeps the boxes from the start of the phase.
        const rect_d b = bbox(*self);
        const int64_t x0 = cell_of(b.left), x1 = cell_of(b.right), y0 = cell_of(b.top), y1 = cell_of(b.bottom);
        // Big boxes are in no cell, so they are candidates for everyone.
        grid_found_ = grid_big_;
        if (x1 - x0 >= grid_max_span || y1 - y0 >= grid_max_span) {
            grid_found_.resize(all.size());
            for (int k = 0; k < static_cast<int>(all.size()); ++k) grid_found_[k] = k;
        } else {
            for (int64_t cy = y0; cy <= y1; ++cy)
                for (int64_t cx = x0; cx <= x1; ++cx) {
                    // Index -1 sorts before the real ones, so the search lands on the first entry
                    // of the cell.
                    auto it = std::lower_bound(grid_cells_.begin(), grid_cells_.end(),
                                               std::pair<int64_t, int>{cell_key(cx, cy), -1});
                    for (; it != grid_cells_.end() && it->first == cell_key(cx, cy); ++it)
                        grid_found_.push_back(it->second);
                }
            // Two boxes may share several cells; without removing repeats the handler would run
            // more than once for one pair. The sort also restores id order.
            std::sort(grid_found_.begin(), grid_found_.end());
            grid_found_.erase(std::unique(grid_found_.begin(), grid_found_.end()), grid_found_.end());
        }
        const std::vector<int> found = grid_found_;
        for (int k : found)
            if (!collide_one(self, st, all[k])) break;
    }
}

void engine::phase_animation() {
    for (auto& l : layers_) {
        l.x += l.hspeed;
        l.y += l.vspeed;
    }
    const uint64_t gen = switch_generation_;
    const rect_d view_box{view.view.x, view.view.y, view.view.x + view.view.w, view.view.y + view.view.h};
    const rect_d scene_box{0, 0, scene_ ? scene_->width : 480, scene_ ? scene_->height : 854};
    for (instance* i : phase_snapshot()) {
        if (gen != switch_generation_) return;
        if (!i->alive_ || i->frozen_) continue;
        const sprite* s = i->sprite_index >= 0 ? sprites.get(i->sprite_index) : nullptr;
        if (s && s->frame_count() > 0 && i->image_speed != 0) {
            const double n = s->frame_count();
            i->image_index += i->image_speed;
            bool ended = false;
            // With 4 frames, 3.5 plus a speed of 1 wraps to 0.5; running backward, -0.5 wraps to
            // 3.5. Both count as the end of the animation.
            if (i->image_index >= n) {
                i->image_index = std::fmod(i->image_index, n);
                ended = true;
            } else if (i->image_index < 0) {
                i->image_index = std::fmod(i->image_index, n) + n;
                // A tiny negative value plus n can round up to n itself, which is past the last
                // frame.
                if (i->image_index >= n) i->image_index = 0;
                ended = true;
            }
            if (ended) run_handler([&] { i->type->animation_end(*this, *i); });
            if (!i->alive_ || i->frozen_ || gen != switch_generation_) continue;
        }
        const rect_d b = bbox(*i);
        const bool in_view = b.intersects(view_box);
        // outside_view runs on the change from seen to unseen. An instance that starts outside
        // gets no call until it has been in view once, and one that stays outside is not called
        // again. The scene test below works the same way.
        if (in_view) {
            i->seen_in_view_ = true;
        } else if (i->seen_in_view_) {
            i->seen_in_view_ = false;
            run_handler([&] { i->type->outside_view(*this, *i); });
            if (!i->alive_ || i->frozen_ || gen != switch_generation_) continue;
        }
        const bool in_scene = b.intersects(scene_box);
        if (in_scene) {
            i->seen_in_scene_ = true;
        } else if (i->seen_in_scene_) {
            i->seen_in_scene_ = false;
            run_handler([&] { i->type->outside_scene(*this, *i); });
        }
    }
}

void engine::phase_draw() {
    canvas& c = *canvas_;
    c.set_view(view.view);
    struct entry {
        double depth;
        instance_id id;
        instance* inst;
        depth_drawer* drawer;
    };
    std::vector<entry> order;
    order.reserve(instances_.size() + drawers_.size());
    // Frozen instances are not drawn.
    for (auto& p : instances_)
        if (p->alive_ && !p->frozen_ && p->visible) order.push_back({p->depth, p->id, p.get(), nullptr});
    // Drawers are sorted in with the instances, with -1 as their id for ties.
    for (depth_drawer* d : drawers_) order.push_back({d->draw_depth(), -1, nullptr, d});
    const auto before = [](const entry& a, const entry& b) {
        // Greater depth is drawn first and so ends up behind; at equal depth the lower id goes
        // first.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.id < b.id;
    };
    // Instances arrive in id order, so when their depths agree the list is often in order already
    // and the sort is saved.
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    // Background layers first; the game shows layer 1 only in its debug overlay.
    for (int k = 0; k < 2; ++k) {
        const background_layer& l = layers_[k];
        if (!l.visible || l.sprite < 0) continue;
        const sprite* s = sprites.get(l.sprite);
        if (!s || s->width <= 0 || s->height <= 0) continue;
        const view_rect& v = view.view;
        const double w = s->width, h = s->height;
        double x0 = l.x, y0 = l.y;
        // Starts at the last tile edge at or before the view's left side. A layer at 10 with a
        // width of 100 and a view at 250 starts at 210, so no gap shows at the edge. An untiled
        // layer passes through the loops once.
        if (l.htiled) x0 = l.x + std::floor((v.x - l.x) / w) * w;
        if (l.vtiled) y0 = l.y + std::floor((v.y - l.y) / h) * h;
        for (double yy = y0; yy < (l.vtiled ? v.y + v.h : y0 + 1); yy += h)
            for (double xx = x0; xx < (l.htiled ? v.x + v.w : x0 + 1); xx += w)
                c.draw_sprite(l.sprite, 0, xx + s->xorigin, yy + s->yorigin);
    }
    const uint64_t gen = switch_generation_;
    for (const entry& e : order) {
        if (gen != switch_generation_) return;
        if (e.drawer) {
            e.drawer->draw(*this, c);
            continue;
        }
        instance* i = e.inst;
        // An earlier draw handler may have destroyed, frozen or hidden this instance since the
        // list was made.
        if (!i->alive_ || i->frozen_ || !i->visible) continue;
        // Reset for each instance, so a blend mode left on by the previous one does not carry
        // over.
        c.set_blend(blend_mode::normal);
        run_handler([&] { i->type->draw(*this, *i, c); });
    }
    c.set_blend(blend_mode::normal);
}

}  // namespace platform
