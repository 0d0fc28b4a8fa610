#pragma once
// The evolution tips book: one entry per bought tip, in tip order, each showing the kind it
// starts from, the age and up to four meal counts it needs, an arrow and the kind it leads to;
// the list scrolls under the finger between its bounds.
#include <array>
#include <string>

#include "crew/books/book_scroll.hpp"

namespace crew {

inline constexpr int tips_shown = 40;

struct sc_dnatip_controller_data : platform::instance {
    static constexpr const char* family_name = "sc_dnatip_controller";
    book_scroll book;
    std::string dump_fields() const override { return book_dump_fields(book); }
};

struct dnatip_entry_data : book_follower_data {
    static constexpr const char* family_name = "dnatip_entry";
    double my_data_i = 0;  // tip N - 1
    double my_pos_i = 0;   // its place on the screen, from 0
    std::string from_kind, to_kind;
    int spr_from = -1, spr_to = -1;
    bool from_known = false, to_known = false;  // drawn as themselves, else as black silhouettes
    std::string age_text;
    std::array<double, 4> feed_frame{};  // the feed picture's frame (feed + 1), 0 for none
    std::array<std::string, 4> feed_count{"0", "0", "0", "0"};
    double anim = 0;  // the idle pictures' frame
    std::string dump_fields() const override;
};

struct dnatip_exit_data : book_follower_data {
    static constexpr const char* family_name = "dnatip_but_exit_follow";
};

sc_dnatip_controller_data* dnatip_current(platform::engine& e);

void install_dnatip_book(platform::engine& e);

}  // namespace crew
