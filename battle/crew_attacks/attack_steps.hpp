#pragma once
// An attack written as its timeline: steps at frames after the touch (the creation is frame 0),
// or placed after the step before (a number of frames after it ran, or polled from then until the
// unit's eased move is over), walked by timer 1 (kinds that build on it keep timers 2 to 4 for
// their own ticks). The return is armed `return_after` frames after the last step. A step that
// ends the attack (the unit dies, changes type or is removed) stops the walk.
#include <functional>
#include <utility>
#include <vector>

#include "battle/units/crew_states.hpp"

namespace battle {

inline constexpr int timer_steps = 1;

using atk_act = std::function<void(platform::engine&, unit&)>;

enum class atk_when {
    at,          // at frame `at` after the touch
    after,       // `at` frames after the step before ran (the creation for the first)
    after_ease,  // from `at` frames after the step before, in the first frame the eased move is over
};

struct atk_step {
    int at = 0;
    atk_act act;
    atk_when when = atk_when::at;
};

class atk_timeline {
public:
    atk_timeline& at(int frame, atk_act act);
    // `n` steps from `first`, `every` frames apart; the act gets the step's index 0..n-1.
    atk_timeline& repeat(int n, int first, int every, std::function<void(platform::engine&, unit&, int)> act);
    atk_timeline& return_after(int frames);
    // Steps placed after the last one given: `frames` after it ran, or polled every frame from
    // `first` frames after it until the unit's eased move is complete.
    atk_timeline& after(int frames, atk_act act);
    atk_timeline& after_ease(atk_act act, int first = 1);

    const std::vector<atk_step>& steps() const { return steps_; }
    int return_frames() const { return return_after_; }

private:
    std::vector<atk_step> steps_;  // frame steps in frame order (equal frames in the order given),
                                   // each placed step where it was given
    int return_after_ = 1;
};

class scripted_atk : public cha_p_gen_atk {
public:
    explicit scripted_atk(atk_timeline t) : line_(std::move(t)) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;

protected:
    // Runs every step due at the unit's current attack frame, then arms the next one. `fresh`:
    // a placed step counts from this frame (the creation), not from the last one that ran.
    void walk(platform::engine& e, platform::instance& self, bool fresh = false) const;

private:
    const atk_timeline line_;
};

}  // namespace battle
