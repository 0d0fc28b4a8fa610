#pragma once
// The egg box under the machine: one egg per unlocked kind with its count, and the bin an
// egg is dragged into to throw it away.
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace crew {

struct gacha_box_bg_data : platform::instance {
    static constexpr const char* family_name = "gacha_box_bg";
    std::vector<platform::instance_id> eggs;  // by kind; none for a locked kind
    platform::instance_id bin = platform::none;
};

class gacha_box_bg : public platform::typed<gacha_box_bg_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

struct gacha_egg_data : platform::instance {
    static constexpr const char* family_name = "gacha_egg";
    double egg_i = 0;
    double my_egg_num = 0;
    double flash = 0;
    std::string dump_fields() const override;
};

class gacha_egg : public platform::typed<gacha_egg_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
    void press(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

struct gacha_egg_carrier_data : platform::instance {
    static constexpr const char* family_name = "gacha_egg_carrier";
    double egg_i = 0;
};

class gacha_egg_carrier : public platform::typed<gacha_egg_carrier_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
    void global_release(platform::engine& e, platform::instance& self) const override;
};

// The box egg of a kind shows its new count and flashes.
void gacha_box_refresh(platform::engine& e, int kind);

void install_gacha_box(platform::engine& e);

}  // namespace crew
