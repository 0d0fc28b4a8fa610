#pragma once
// The space-TV blimp: a small airship that drifts across the map and offers gold for watching a
// rewarded video. It bobs, wraps on the map's torus, stops when tapped and pays through the
// rising gold label.
#include <string>

#include "campaign/world_map/wm_dragable.hpp"

namespace campaign {

struct wm_space_tv_data : wm_dragable {
    static constexpr const char* family_name = "wm_space_tv";
    double y_offset = 1;
    double x_speed = 1;
    double reward_amount = 0;
    std::string ad_type;  // the service chosen for the video, "" before the offer
    std::string dump_fields() const override;
};

class wm_space_tv : public wm_dragable_typed<wm_space_tv_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void release(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
    void scene_end(platform::engine& e, platform::instance& self) const override;
};

// The gold a blimp offers for the highest enemy level won.
double wm_space_tv_reward(double higest_mi_lvl);

// On the controller's creation: maybe a blimp somewhere on the torus, by the battles counted
// since the last one paid.
void wm_maybe_make_blimp(platform::engine& e);

void install_wm_space_tv(platform::engine& e);

}  // namespace campaign
