#pragma once
// An object type: a stateless bundle of handlers. A parent type is a base class; a child runs
// its parent's handler by calling the base class's handler explicitly.
#include <memory>
#include <string>
#include <vector>

#include "platform/instance.hpp"

namespace platform {

class canvas;
struct service_report;

enum class pointer_edge { press, release };

class object_type {
public:
    virtual ~object_type() = default;

    // The data struct its instances use. Types of one family make the same struct.
    virtual std::unique_ptr<instance> make() const { return std::make_unique<instance>(); }
    virtual const char* family() const { return "instance"; }

    virtual void create(engine& e, instance& self) const {}
    virtual void destroy(engine& e, instance& self) const {}
    virtual void step(engine& e, instance& self) const {}
    virtual void draw(engine& e, instance& self, canvas& c) const;  // default: draws itself
    virtual void timer(engine& e, instance& self, int k) const {}
    virtual void user(engine& e, instance& self, int n) const {}

    // Pointer on the object's shape, and anywhere on the screen.
    virtual void press(engine& e, instance& self) const {}
    virtual void release(engine& e, instance& self) const {}
    virtual void hold(engine& e, instance& self) const {}
    virtual void global_press(engine& e, instance& self) const {}
    virtual void global_release(engine& e, instance& self) const {}
    virtual void key_press(engine& e, instance& self, const std::string& key) const {}

    // Called for every overlapping instance of a type listed by collides_with().
    virtual void collision(engine& e, instance& self, instance& other) const {}
    virtual std::vector<std::string> collides_with() const { return {}; }

    virtual void animation_end(engine& e, instance& self) const {}
    virtual void outside_view(engine& e, instance& self) const {}
    virtual void outside_scene(engine& e, instance& self) const {}
    virtual void scene_start(engine& e, instance& self) const {}
    virtual void scene_end(engine& e, instance& self) const {}
    // Asynchronous reports of a service (rewarded videos); `handles_service` picks the service.
    virtual bool handles_service(const std::string& service) const { return false; }
    virtual void service(engine& e, instance& self, const service_report& r) const {}

    // Filled by the registry.
    const std::string& name() const { return name_; }
    int index() const { return index_; }
    const object_type* parent() const { return parent_; }
    bool is_a(const object_type* ancestor) const {
        return ancestor && ancestor->index_ < static_cast<int>(ancestors_.size()) &&
               ancestors_[ancestor->index_];
    }

private:
    friend class type_registry;
    std::string name_;
    int index_ = -1;
    const object_type* parent_ = nullptr;
    std::vector<bool> ancestors_;  // by type index, itself included
    std::vector<int> collide_targets_;
    friend class engine;
};

// A family's data struct T: types of the family derive from typed<T> (or from a parent type).
template <class T>
class typed : public object_type {
public:
    std::unique_ptr<instance> make() const override { return std::make_unique<T>(); }
    const char* family() const override { return T::family_name; }
};

}  // namespace platform
