#include "battle/crew_attacks/attack_steps.hpp"

#include <algorithm>

namespace battle {

atk_timeline& atk_timeline::at(int frame, atk_act act) {
    const auto pos = std::upper_bound(steps_.begin(), steps_.end(), frame,
                                      [](int f, const atk_step& s) { return f < s.at; });
    steps_.insert(pos, atk_step{frame, std::move(act)});
    return *this;
}

atk_timeline& atk_timeline::repeat(int n, int first, int every,
                                   std::function<void(platform::engine&, unit&, int)> act) {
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
    walk(e, self);
}

void scripted_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_steps) {
        cha_p_gen_atk::timer(e, self, k);
        return;
    }
    walk(e, self);
}

void scripted_atk::walk(platform::engine& e, platform::instance& self) const {
    auto& u = self.as<unit>();
    const std::vector<atk_step>& steps = line_.steps();
    while (u.atk_step < static_cast<int>(steps.size()) && steps[u.atk_step].at <= u.atk_frame) {
        const atk_step& s = steps[u.atk_step];
        u.atk_step += 1;
        s.act(e, u);
        if (!self.alive() || self.type != this) return;
    }
    if (u.atk_step < static_cast<int>(steps.size())) {
        const int next = steps[u.atk_step].at;
        self.set_timer(timer_steps, next - u.atk_frame);
        u.atk_frame = next;
    } else {
        self.set_timer(timer_return, line_.return_frames());
    }
}

}  // namespace battle
