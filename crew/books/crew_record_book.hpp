#pragma once
// The crew discovery record: one holder per crew kind of the base stat table, in its order, six
// to a row; a kind ever had shows its own animated picture, any other the undiscovered-crew
// picture. The record scrolls under the finger between its bounds and leads back to the cabin.
#include <string>
#include <vector>

#include "crew/books/book_scroll.hpp"

namespace crew {

struct sc_crew_record_controller_data : platform::instance {
    static constexpr const char* family_name = "sc_crew_record_controller";
    book_scroll book;
    std::string dump_fields() const override { return book_dump_fields(book); }
};

struct crew_record_cha_holder_data : book_follower_data {
    static constexpr const char* family_name = "crew_record_cha_holder";
    std::string cha_prefix;
    bool known = false;
    std::string dump_fields() const override;
};

struct crew_record_exit_data : book_follower_data {
    static constexpr const char* family_name = "sc_crew_record_but_exit";
};

// The kinds the record shows, in their order: every kind containing "p_" but "p_0_none".
std::vector<std::string> crew_record_kinds(platform::engine& e);
sc_crew_record_controller_data* crew_record_current(platform::engine& e);

void install_crew_record_book(platform::engine& e);

}  // namespace crew
