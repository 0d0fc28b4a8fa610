#pragma once
// The desktop testing aid that stands in for a battle: one frame after it is made it settles
// the mission as won (50 gold, the campaign's win steps, the reset, one more calendar day, a
// save) and goes on to the queued story or the map.
#include <string>

#include "platform/engine.hpp"

namespace battle {

struct ba_test_skip_data : platform::instance {
    static constexpr const char* family_name = "ba_test_skip_controller";
    double first_cleared = 0;
    std::string game_result = "none";
    std::string dump_fields() const override;
};

class ba_test_skip_controller : public platform::typed<ba_test_skip_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// `first_cleared` of a won mission, read before the win changes anything: 1 when the mission's
// cell is ready or its code reads 0 among the special missions (the result screen reads the same).
int ba_mission_first_cleared(platform::engine& e);

void install_test_skip(platform::engine& e);

}  // namespace battle
