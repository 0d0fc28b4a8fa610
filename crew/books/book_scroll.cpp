/*
 * Moves a book's title and its followers as one body and supplies the small actions both books
 * share. A follower records its distance from the title when it is made; each frame the title and
 * the family move by the same step, and when a bound stops the title the recorded distances put
 * the followers back in place. The title must therefore exist before its followers.
 */
#include "crew/books/book_scroll.hpp"

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/room_change.hpp"
#include "core/sound.hpp"

namespace crew {

namespace {

constexpr int button_sound = 1;

}  // namespace

platform::instance& book_follower(platform::engine& e, const std::string& type, double x, double y,
                                  const platform::instance& title) {
    auto& f = e.create(type, x, y).as<book_follower_data>();
    f.my_title = title.id;
    // Measured from `f.y` as creation left it. Code that later moves a single follower must update
    // this too, or the next hold at a bound undoes the move.
    f.offset_y = f.y - title.y;
    return f;
}

void book_scroll_step(platform::engine& e, book_scroll& b, const std::string& family) {
    if (b.scroll.stepping != 1) return;
    const double dy = scroll_list_step(e, b.scroll);
    platform::instance* title = e.get(b.title);
    if (!title) return;
    title->y += dy;
    scroll_list_move(e, family, dy);
    bool held = false;
    // The second pass checks the place the first one set, which can itself break the other bound
    // when a short list leaves `title_y_min` above `title_y_max`.
    for (int k = 0; k < 2; ++k)
        if (const auto y = scroll_list_clamp(title->y, b.title_y_min, b.title_y_max)) {
            title->y = *y;
            held = true;
        }
    if (!held) return;
    const double ty = title->y;
    // Every instance in the family must hold `book_follower_data`, since the cast relies on it.
    e.with_each(family, [ty](platform::instance& o) { o.y = ty + o.as<book_follower_data>().offset_y; });
}

bool book_on_screen(platform::engine& e, double y) {
    // Without a scene definition the height counts as 854, so the band runs from -200 to 1054.
    const double h = e.scene_definition() ? e.scene_definition()->height : 854;
    return y >= -200 && y <= h + 200;
}

void book_draw_title(platform::engine& e, const platform::instance& title, platform::canvas& c,
                     const std::string& text) {
    platform::text_style st;
    st.font = core::g(e).font_classic_t;
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    st.col = platform::colour::white();
    c.draw_text(title.x + 240, title.y + 60, text, st);
}

void book_exit(platform::engine& e, const std::string& to) {
    if (core::input_blocked(e)) return;
    core::sfx(e, button_sound, 1);
    core::room_change_p(e, to, -1);
}

platform::instance_id book_controller_id(platform::engine& e) { return core::g(e).rm_controller; }

std::string book_dump_fields(const book_scroll& b) {
    return nlohmann::json{{"start_drag", b.scroll.start_drag},
                          {"mouse_y_speed", b.scroll.mouse_y_speed},
                          {"title_y_min", b.title_y_min},
                          {"title_y_max", b.title_y_max}}
        .dump();
}

}  // namespace crew
