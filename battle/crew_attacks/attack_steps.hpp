#pragma once
// An attack written as its timeline: steps at frames after the touch (the creation is frame 0),
// walked by timer 1 (kinds that build on it keep timers 2 to 4 for their own ticks). The return
// is armed `return_after` frames after the last step. A step that ends the attack (the unit
// dies, changes type or is removed) stops the walk.
#include <functional>
#include <utility>
#include <vector>

#include "battle/units/crew_states.hpp"

namespace battle {

inline constexpr int timer_steps = 1;

using atk_act = std::function<void(platform::engine&, unit&)>;

struct atk_step {
    int at = 0;
    atk_act act;
};

class atk_timeline {
public:
    atk_timeline& at(int frame, atk_act act);
    // `n` steps from `first`, `every` frames apart; the act gets the step's index 0..n-1.
    atk_timeline& repeat(int n, int first, int every, std::function<void(platform::engine&, unit&, int)> act);
    atk_timeline& return_after(int frames);

    const std::vector<atk_step>& steps() const { return steps_; }
    int return_frames() const { return return_after_; }

private:
    std::vector<atk_step> steps_;  // kept in frame order, equal frames in the order given
    int return_after_ = 1;
};

class scripted_atk : public cha_p_gen_atk {
public:
    explicit scripted_atk(atk_timeline t) : line_(std::move(t)) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;

protected:
    // Runs every step due at the unit's current attack frame, then arms the next one.
    void walk(platform::engine& e, platform::instance& self) const;

private:
    const atk_timeline line_;
};

}  // namespace battle
