/*
 * Connects the crew code to an engine: it fills the core hooks, through which core code can call
 * crew functions, and then has each crew screen and object register itself.
 */
#include "crew/install.hpp"

#include "core/hooks.hpp"
#include "crew/books/crew_record_book.hpp"
#include "crew/books/dnatip_book.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/cabin_stat_arrow.hpp"
#include "crew/crew_records.hpp"
#include "crew/day_cycle.hpp"
#include "crew/puzzle_data.hpp"
#include "crew/puzzle/sc_puzzle_controller.hpp"
#include "crew/shops/gacha_controller.hpp"
#include "crew/shops/item_shop.hpp"
#include "platform/engine.hpp"

namespace crew {

void install(platform::engine& e) {
    core::hooks& h = core::core_hooks(e);
    h.new_crew_records = new_crew_records;
    h.life_penalty = cabin_cha_life_penalty;
    // The two puzzle hooks differ in the shape: this one lets puzzle_determine_drop_shape choose
    // it, the next passes -1 in place of a shape.
    h.puzzle_block_reward = [](platform::engine& e) { player_acquire_puzzle_block(e, puzzle_determine_drop_shape(e)); };
    h.puzzle_block_random = [](platform::engine& e) { player_acquire_puzzle_block(e, -1); };
    install_cabin_arrow(e);
    install_cabin_rooms(e);
    install_cabin_controls(e);
    install_cabin_footer(e);
    install_cabin_controller(e);
    install_puzzle_screen(e);
    install_gacha(e);
    install_item_shop(e);
    install_dnatip_book(e);
    install_crew_record_book(e);
}

}  // namespace crew
