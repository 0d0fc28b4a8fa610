#pragma once
// The egg machine: a coin, a turn of the dial, a capsule that rolls out and opens on an egg.
// The controller makes the machine, the egg box, the title and the exit, and through its user
// handler 0 each new price button.
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace crew {

struct sc_gacha_controller_data : platform::instance {
    static constexpr const char* family_name = "sc_gacha_controller";
    double total_egg_unlocked = 0;
    platform::instance_id machine_top = platform::none;
    platform::instance_id machine_bottom = platform::none;
    platform::instance_id box_bg = platform::none;
    platform::instance_id title = platform::none;
    platform::instance_id but_exit = platform::none;
    double paid_cost = 0;  // the gold taken for the draw under way, 0 when none is paid
    std::string dump_fields() const override;
};

class sc_gacha_controller : public platform::typed<sc_gacha_controller_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
};

struct gacha_but_insert_coin_data : platform::instance {
    static constexpr const char* family_name = "gacha_but_insert_coin";
    double my_cost = 1;
    std::string dump_fields() const override;
};

class gacha_but_insert_coin : public platform::typed<gacha_but_insert_coin_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void press(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

class gacha_but_exit : public platform::object_type {
public:
    void press(platform::engine& e, platform::instance& self) const override;
};

sc_gacha_controller_data* gacha_current(platform::engine& e);

// 2 (R + E) - 10, at least 1: R crew records, E eggs held.
double gacha_price(platform::engine& e);
// The pool of egg kinds, each unlocked kind i (11 - i) times.
std::vector<int> gacha_pool(platform::engine& e);
int gacha_draw_kind(platform::engine& e);
// The drawn egg goes into the stock, which is saved; a new price button comes.
void gacha_collect(platform::engine& e, int kind);
// Every price button shown prices itself afresh.
void gacha_reprice(platform::engine& e);

void install_gacha(platform::engine& e);

}  // namespace crew
