#pragma once
// The pieces of team selection: the 21 formation slots, one holder per crew record in the paged
// list, and the carrier that follows the finger while a member is dragged.
#include <string>

#include "crew/cha_fields.hpp"
#include "platform/engine.hpp"

namespace campaign {

inline constexpr double no_crew = -4;

struct select_cha_slot_data : platform::instance {
    static constexpr const char* family_name = "select_cha_slot";
    double formation_pos = 0;  // 0 to 20, fixed at creation
    double my_crew_i = no_crew;
    crew::cha_fields member;  // the placed member's record and stats
    int cha_sprite = -1;
    double cha_image_index = 0;
    double my_cha_sprite_alpha = 1;
    std::string dump_fields() const override;
};

class select_cha_slot : public platform::typed<select_cha_slot_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void press(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

struct select_cha_holder_data : platform::instance, crew::cha_fields {
    static constexpr const char* family_name = "select_cha_holder";
    double my_crew_i = 0;
    double flag_cant_battle = 0;
    platform::instance_id first_holder = platform::none;
    double x_offset = 0;
    std::string dump_fields() const override;
};

class select_cha_holder : public platform::typed<select_cha_holder_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void press(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

struct select_cha_carrier_data : platform::instance {
    static constexpr const char* family_name = "select_cha_carrier";
    double my_crew_i = no_crew;
    double formation_pos = -4;  // the origin slot's number when lifted from a slot
    std::string dump_fields() const override;
};

class select_cha_carrier : public platform::typed<select_cha_carrier_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
    void global_release(platform::engine& e, platform::instance& self) const override;
};

// Prepares a holder for its record: copy, stats, picture and whether it may battle.
void select_cha_prepare_holder(platform::engine& e, select_cha_holder_data& h);
// Shows record `crew_i` in a slot (its kind's idle picture, level and stats).
void select_cha_fill_slot(platform::engine& e, select_cha_slot_data& s, int crew_i);
void select_cha_empty_slot(select_cha_slot_data& s);

// The idle picture of a kind.
int select_cha_idle_sprite(platform::engine& e, const std::string& cha_prefix);

void install_select_cha_pieces(platform::engine& e);

}  // namespace campaign
