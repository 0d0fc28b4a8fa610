#pragma once
// What the tips book and the crew record share: a title that scrolls with its followers (each
// keeps its distance below the title), held between two bounds; the screen-wide drag of the
// scrolling list; the title text; and the exit button's press.
#include <string>

#include "crew/shared/scroll_list.hpp"
#include "platform/engine.hpp"

namespace crew {

// A follower of a book's title.
struct book_follower_data : platform::instance {
    platform::instance_id my_title = platform::none;
    double offset_y = 0;  // its y minus the title's y, taken when it is made
};

// The scrolling state a book's controller keeps.
struct book_scroll {
    scroll_list scroll;
    platform::instance_id title = platform::none;
    double title_y_min = 0, title_y_max = 0;
};

// Makes a follower of `title` (its `offset_y` from their places now).
platform::instance& book_follower(platform::engine& e, const std::string& type, double x, double y,
                                  const platform::instance& title);
// One frame of the scroll: the title and every follower of `family` move by the step; then the
// title is held, first up to `title_y_min`, then down to `title_y_max`, and the followers are put
// back against it whenever it was held.
void book_scroll_step(platform::engine& e, book_scroll& b, const std::string& family);
// Whether something at `y` is drawn: not above -200 nor below the scene's height + 200.
bool book_on_screen(platform::engine& e, double y);
// The title text in white in the title font, centred at (x + 240, y + 60).
void book_draw_title(platform::engine& e, const platform::instance& title, platform::canvas& c,
                     const std::string& text);
// A press on an exit: ignored while a popup or a story controller exists, else the button sound
// and the scene `to`.
void book_exit(platform::engine& e, const std::string& to);
// The scene's controller (`rm_controller`).
platform::instance_id book_controller_id(platform::engine& e);
// The scene's controller when it is a `Data` one, else null.
template <class Data>
Data* book_current(platform::engine& e) {
    platform::instance* c = e.get(book_controller_id(e));
    if (!c || !c->type || c->type->family() != std::string(Data::family_name)) return nullptr;
    return &c->template as<Data>();
}
// Controller fields for dumps.
std::string book_dump_fields(const book_scroll& b);

// A book's controller: `Data` holds a `book_scroll book`; a press anywhere drags the title and
// the followers of `followers`. The screen's own type adds the opening.
template <class Data>
class book_controller : public platform::typed<Data> {
public:
    explicit book_controller(const char* followers) : followers_(followers) {}
    void step(platform::engine& e, platform::instance& self) const override {
        book_scroll_step(e, self.as<Data>().book, followers_);
    }
    void global_press(platform::engine& e, platform::instance& self) const override {
        scroll_list_press(e, self.as<Data>().book.scroll);
    }
    void global_release(platform::engine&, platform::instance& self) const override {
        scroll_list_release(self.as<Data>().book.scroll);
    }
    void draw(platform::engine&, platform::instance&, platform::canvas&) const override {}

private:
    const char* followers_;
};

// A book's title; `culled`: not drawn while it lies far off the screen.
class book_title : public platform::object_type {
public:
    book_title(const char* text, bool culled) : text_(text), culled_(culled) {}
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        if (!culled_ || book_on_screen(e, self.y)) book_draw_title(e, self, c, text_);
    }

private:
    const char* text_;
    bool culled_;
};

// A book's exit, a follower of its title, leading to the scene `to`.
template <class Data>
class book_exit_button : public platform::typed<Data> {
public:
    book_exit_button(const char* sprite, const char* to) : sprite_(sprite), to_(to) {}
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find(sprite_);
        self.image_speed = 0;
    }
    void press(platform::engine& e, platform::instance&) const override { book_exit(e, to_); }

private:
    const char* sprite_;
    const char* to_;
};

}  // namespace crew
