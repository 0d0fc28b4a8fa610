#pragma once
// The team-selection screen: its controller builds the slots, the paged crew list, the page tabs
// and the buttons of its context, slides the pages, and saves the formation when it is left.
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace campaign {

struct select_cha_controller_data : platform::instance {
    static constexpr const char* family_name = "select_cha_controller";
    std::vector<platform::instance_id> my_cha_slot_list;    // entry i: the slot of formation_pos i
    std::vector<platform::instance_id> my_cha_holder_list;  // entry i: the holder of crew record i
    double page_current = 1;
    double page_total_num = 1;
    platform::instance_id first_holder = platform::none;
    int caption = -1;
    platform::instance_id tab_back = platform::none, tab_next = platform::none;
    std::string dump_fields() const override;
};

class select_cha_controller : public platform::typed<select_cha_controller_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
    void scene_end(platform::engine& e, platform::instance& self) const override;
};

// The screen's controller, when the team-selection screen is up.
select_cha_controller_data* select_cha_current(platform::engine& e);
// Runs every holder's placement (its user handler 1).
void select_cha_apply_all(platform::engine& e);
// Writes every holder's working slot into its record, then saves all four files.
void select_cha_save_formation(platform::engine& e);
// Refreshes the two page tabs' frames.
void select_cha_refresh_tabs(platform::engine& e);

// The page tabs and the buttons.
struct select_cha_button_data : platform::instance {
    static constexpr const char* family_name = "select_cha_button";
    std::string my_type;  // "back" or "next" for the tabs
    double enabled = 1;
};

class but_select_cha_box_backnext : public platform::typed<select_cha_button_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override;
};

class but_select_cha : public platform::typed<select_cha_button_data> {
public:
    explicit but_select_cha(std::string kind) : kind_(std::move(kind)) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void press(platform::engine& e, platform::instance& self) const override;

private:
    std::string kind_;  // "clear", "exit", "back" or "battle"
};

// The too-small formation's message in the player's language.
std::string select_cha_too_few_text(const std::string& lang, int minimum);

void install_select_cha_controller(platform::engine& e);

}  // namespace campaign
