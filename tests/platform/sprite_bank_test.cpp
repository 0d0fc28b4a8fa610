// Pictures whose frames are put off: made once on first use, whoever asks and however the bank
// is copied, replaced or cleared.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sprite.hpp"

namespace {

using platform::sprite;
using platform::sprite_bank;
using platform::sprite_frame;

// Leaves the frames empty, for a maker or the test to supply. The size of 2 x 1 matches the two
// pixels that the tests put in each frame.
sprite picture(const std::string& name, int number = -1) {
    sprite s;
    s.name = name;
    s.number = number;
    s.width = 2;
    s.height = 1;
    return s;
}

// Makes frames of one pixel colour, counting how often it is called.
platform::frame_maker counted(std::shared_ptr<std::atomic<int>> calls, uint32_t colour, int frames = 2) {
    // The counter is captured as a shared pointer, so it lives as long as any bank still holds the
    // maker. It is atomic because the maker may run on whichever thread asks first.
    return [calls, colour, frames] {
        ++*calls;
        std::vector<sprite_frame> out(static_cast<size_t>(frames));
        for (sprite_frame& f : out) {
            f.pixels = {colour, colour};
            f.solid = {1, 1};
        }
        return out;
    };
}

TEST(sprite_bank, frames_put_off_are_made_once_on_first_use) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    sprite_bank b;
    const int k = b.add_put_off(picture("spr_later", 7), counted(calls, 0xFF00FF00u));
    b.add(picture("spr_now"));
    EXPECT_EQ(b.find("spr_later"), k);
    EXPECT_EQ(b.find_number(7), k);
    EXPECT_EQ(b.size(), 2);
    EXPECT_EQ(*calls, 0);  // finding is not using
    // Asking for the picture by index is what runs the maker; the finds and the size above left
    // the count at 0.
    const sprite* s = b.get(k);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*calls, 1);
    ASSERT_EQ(s->frame_count(), 2);
    EXPECT_EQ(s->frames[1].pixels, (std::vector<uint32_t>{0xFF00FF00u, 0xFF00FF00u}));
    // The same address and an unchanged count show that the second request reuses the stored
    // frames.
    EXPECT_EQ(b.get(k), s);
    EXPECT_EQ(*calls, 1);
}

TEST(sprite_bank, threads_asking_at_once_make_the_frames_once) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    sprite_bank b;
    const int k = b.add_put_off(picture("spr_shared"), counted(calls, 0xFF0000FFu));
    std::vector<std::thread> threads;
    std::atomic<int> seen{0};
    // Eight threads race for the first use. Each must see both frames, so a thread that loses the
    // race has to wait for the maker to finish and not return a picture still without frames.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            if (b.get(k)->frame_count() == 2) ++seen;
        });
    // The counts are read only after every thread has ended, and the bank the threads refer to
    // outlives them.
    for (auto& t : threads) t.join();
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(seen, 8);
}

TEST(sprite_bank, a_copy_makes_its_own_frames_and_keeps_those_made) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    sprite_bank a;
    const int made = a.add_put_off(picture("spr_made"), counted(calls, 1));
    const int later = a.add_put_off(picture("spr_later"), counted(calls, 2));
    a.get(made);
    ASSERT_EQ(*calls, 1);

    // The copy is taken while one picture has its frames and the other is still put off, so it
    // covers both states.
    sprite_bank b = a;
    EXPECT_EQ(b.get(made)->frames[0].pixels, a.get(made)->frames[0].pixels);
    EXPECT_EQ(*calls, 1);  // copied, not made again
    EXPECT_EQ(b.get(later)->frames[0].pixels[0], 2u);
    EXPECT_EQ(*calls, 2);
    EXPECT_EQ(a.get(later)->frames[0].pixels[0], 2u);  // the first bank makes its own
    EXPECT_EQ(*calls, 3);
    // Both banks hold colour 2 by now, so equal pixels could not show whether the frames are
    // shared; different addresses do.
    EXPECT_NE(a.get(later), b.get(later));

    sprite_bank c;
    // Unlike a copy, a move hands over the frames b has already made, so the count stays at 3.
    c = std::move(b);
    EXPECT_EQ(c.get(later)->frames[0].pixels[0], 2u);
    EXPECT_EQ(*calls, 3);
}

TEST(sprite_bank, a_picture_added_again_replaces_what_was_put_off) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    struct step {
        const char* what;
        bool put_off;
        uint32_t colour;
    };
    sprite_bank b;
    b.add_put_off(picture("spr_x", 3), counted(calls, 10));
    // The steps run in order on one bank, each replacing what the one before it left under the
    // same name and number.
    const step steps[] = {{"made now over put off", false, 11}, {"put off over made", true, 12},
                          {"put off over put off", true, 13}};
    for (const step& st : steps) {
        SCOPED_TRACE(st.what);
        sprite s = picture("spr_x", 3);
        int k;
        if (st.put_off) {
            k = b.add_put_off(s, counted(calls, st.colour));
        } else {
            s.frames.resize(1);
            s.frames[0].pixels = {st.colour, st.colour};
            k = b.add(s);
        }
        // The size stays 1 because the picture is replaced, not appended, and its number must lead
        // to the index just returned.
        EXPECT_EQ(b.size(), 1);
        EXPECT_EQ(b.find_number(3), k);
        EXPECT_EQ(b.get(k)->frames[0].pixels[0], st.colour);
    }
    // The makers for colours 12 and 13 ran once each, while colour 11 came with its frames ready.
    EXPECT_EQ(*calls, 2);  // the first one was never used
    b.clear();
    EXPECT_EQ(b.size(), 0);
    // Index 0 was in use before the clear; now it gives null.
    EXPECT_EQ(b.get(0), nullptr);
}

}  // namespace
