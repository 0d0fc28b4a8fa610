/*
 * Draws the common look of a paged box. The box picture follows the instance, while the page count
 * and the caption have fixed places and are drawn later, so they lie over it.
 */
#include "core/paged_list.hpp"

#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace core {

void draw_paged_box(platform::engine& e, platform::canvas& c, const platform::instance& box, double page,
                    double total, int caption) {
    c.draw_sprite(box.sprite_index, 0, box.x, box.y, box.image_xscale, box.image_yscale);
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = platform::valign::top;
    c.draw_text(240, 112, "pg." + platform::format_number(page) + "/" + platform::format_number(total), st);
    c.draw_sprite(caption, 0, 240, 437);
}

}  // namespace core
