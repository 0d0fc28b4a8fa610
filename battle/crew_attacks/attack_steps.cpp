/*
 * Builds attack timelines and walks them. The builder calls fill one step list in running order; a
 * `scripted_atk` holds that list for its type, while each unit carries its own place in `atk_step`
 * and `atk_frame`. A walk runs the due steps, then arms timer 1 for the next one, or the return
 * timer when none is left.
 */
#include "battle/crew_attacks/attack_steps.hpp"

#include <algorithm>

namespace battle {

atk_timeline& atk_timeline::at(int frame, atk_act act) {
    // Sorted among the frame steps given since the last placed step.
    auto from = steps_.begin();
    // With frames 0 and 5 given, another 0 lands between them, because upper_bound stops behind
    // equal frames.
    for (auto it = steps_.begin(); it != steps_.end(); ++it)
        if (it->when != atk_when::at) from = it + 1;
    const auto pos =
        std::upper_bound(from, steps_.end(), frame, [](int f, const atk_step& s) { return f < s.at; });
    steps_.insert(pos, atk_step{frame, std::move(act)});
    return *this;
}

atk_timeline& atk_timeline::after(int frames, atk_act act) {
    steps_.push_back(atk_step{frames, std::move(act), atk_when::after});
    return *this;
}

atk_timeline& atk_timeline::after_ease(atk_act act, int first) {
    steps_.push_back(atk_step{first, std::move(act), atk_when::after_ease});
    return *this;
}

atk_timeline& atk_timeline::repeat(int n, int first, int every,
                                   std::function<void(platform::engine&, unit&, int)> act) {
    // Each step owns a copy of `act` and its index: repeat(3, 1, 3, act) gives frames 1, 4 and 7.
    for (int i = 0; i < n; ++i) at(first + i * every, [act, i](platform::engine& e, unit& u) { act(e, u, i); });
    return *this;
}

atk_timeline& atk_timeline::return_after(int frames) {
    return_after_ = frames;
    return *this;
}

void scripted_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    u.atk_step = 0;
    u.atk_frame = 0;
    walk(e, self, true);
}

void scripted_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_steps) {
        cha_p_gen_atk::timer(e, self, k);
        return;
    }
    walk(e, self);
}

void scripted_atk::walk(platform::engine& e, platform::instance& self, bool fresh) const {
    auto& u = self.as<unit>();
    const std::vector<atk_step>& steps = line_.steps();
    // A placed step's timer was armed for it, so it is due when the walk comes from that timer;
    // right after another step (or the creation) only when it is placed 0 frames later.
    bool from_step = fresh;
    const auto due = [&](const atk_step& s) {
        switch (s.when) {
        case atk_when::at: return s.at <= u.atk_frame;
        case atk_when::after: return !from_step || s.at <= 0;
        case atk_when::after_ease: return (!from_step || s.at <= 0) && u.move_lerp_complete == 1;
        }
        return false;
    };
    while (u.atk_step < static_cast<int>(steps.size()) && due(steps[u.atk_step])) {
        const atk_step& s = steps[u.atk_step];
        u.atk_step += 1;
        s.act(e, u);
        // Leaving here also skips the arming below, which would set a timer on a unit that now
        // runs another type.
        if (!self.alive() || self.type != this) return;
        from_step = true;
    }
    if (u.atk_step < static_cast<int>(steps.size())) {
        const atk_step& s = steps[u.atk_step];
        int wait = 1;  // a poll comes back next frame
        if (s.when == atk_when::at) wait = s.at - u.atk_frame;
        else if (from_step && s.at > 0) wait = s.at;
        self.set_timer(timer_steps, wait);
        // Counted when the wait is armed, polls included, so later frame steps still measure from
        // the creation: steps at 0 and 4 wait 4 - 0, and the frame becomes 4.
        u.atk_frame += wait;
    } else {
        self.set_timer(timer_return, line_.return_frames());
    }
}

}  // namespace battle
