/*
 * Runs the small buttons that drop into place after a battle. User handler 0 keeps the placed
 * position as the target and lifts the button to the top, timer 0 starts the glide, and step
 * carries it down. A release on a game button opens that game's store page for the running system.
 * The like and rate buttons set their flag in the player data, ask for a save and start timer 1,
 * which gives the puzzle block; a scene that ends sooner gives it through the helper shared with
 * the rewarded offers.
 */
#include "core/screens/but_promo.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/saving.hpp"
#include "core/screens/rewarded_videos.hpp"
#include "core/screens/screen_text.hpp"
#include "core/sound.hpp"

namespace core {

namespace {

constexpr int tap_sound = 6;
constexpr int reward_sound = 17;
constexpr int timer_glide = 0;
constexpr int timer_reward = 1;  // the same timer as the rewarded offers

class but_promo_parent : public platform::typed<but_promo_data> {
public:
    // The creator must have set x and y before calling this, as they become the target. Only y is
    // changed, so the glide is purely vertical, and it begins after a wait of 15 frames.
    void user(platform::engine&, platform::instance& self, int n) const override {
        if (n != 0) return;
        self.tar_x = self.x;
        self.tar_y = self.y;
        self.y = 0;
        self.set_timer(timer_glide, 15);
    }
    void timer(platform::engine&, platform::instance& self, int k) const override {
        if (k == timer_glide) self.as<but_promo_data>().gliding = true;
    }
    void step(platform::engine&, platform::instance& self) const override {
        auto& b = self.as<but_promo_data>();
        if (!b.gliding) return;
        const double dx = b.tar_x - b.x, dy = b.tar_y - b.y;
        // A third of the way per frame never quite arrives, so the button snaps to the target once
        // it is under one unit away on both axes. From 300 units off the distance runs 200, 133.3,
        // 88.9 and so on, drops below 1 after 15 moves, and the next step snaps it.
        if (std::abs(dx) < 1 && std::abs(dy) < 1) {
            b.x = b.tar_x;
            b.y = b.tar_y;
            b.gliding = false;
            return;
        }
        b.x += dx / 3;
        b.y += dy / 3;
    }
};

// A sibling game's button: its store page on the phones, only the sound on the desktop.
class but_promo_game : public but_promo_parent {
public:
    // Takes pointers to members of settings, not the addresses themselves, so one class serves all
    // four games and the address is read from the settings at each release.
    but_promo_game(std::string settings::*ios, std::string settings::*android, double rate)
        : ios_(ios), android_(android), rate_(rate) {}
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_" + name());
        self.image_speed = rate_;
    }
    void release(platform::engine& e, platform::instance&) const override {
        if (popup_exists(e)) return;
        sfx(e, tap_sound, 1);
        const settings& s = e.state<settings>();
        if (e.svc.os == "ios") e.svc.open_url(s.*ios_);
        if (e.svc.os == "android") e.svc.open_url(s.*android_);
    }

private:
    std::string settings::*ios_;
    std::string settings::*android_;
    double rate_;
};

// Like and rate: used once per save; the block comes 30 frames after the first release, or at
// the scene's end when the player leaves before that.
class but_reward_once : public but_promo_parent {
public:
    explicit but_reward_once(double p_data_map::*flag) : flag_(flag) {}
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_" + name());
        self.image_speed = 0.1;
    }
    void release(platform::engine& e, platform::instance& self) const override {
        globals& gl = g(e);
        // A flag of 1 means the button was already used, so further releases do nothing, not even
        // open the page.
        if (popup_exists(e) || gl.p_data_map.*flag_ == 1) return;
        open_page(e);
        // Set now and not when the block arrives, so a second release within the 30 frames cannot
        // earn another block. It also has to be set before the frame ends, when the files marked
        // by save_all are written.
        gl.p_data_map.*flag_ = 1;
        save_all(e);
        self.set_timer(timer_reward, 30);
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        // This override replaces the parent's timer, so timer 0 has to be passed on or the button
        // would stay at the top.
        but_promo_parent::timer(e, self, k);
        if (k != timer_reward) return;
        give_block(e);
        pop_notification_unlock(e, self, 240, scene_height(e) / 2 - 100, e.sprites.find_number(723), -10, 40, 1, 0,
                                "New puzzle piece acquired.");
        sfx(e, reward_sound, 1);
    }
    // Leaving before the reward came: the block is still given, without the notice or sound.
    void scene_end(platform::engine& e, platform::instance& self) const override {
        // Pays only while timer 1 is still running, so a block already given by the timer is not
        // given again. This needs timer_reward to be the same number as reward_timer in the
        // rewarded offers.
        rewarded_offer_scene_end(self, [&] { give_block(e); });
    }

protected:
    virtual void open_page(platform::engine& e) const = 0;

private:
    // The hook may be unset, in which case no block is given here, but the puzzle note is still
    // switched on.
    static void give_block(platform::engine& e) {
        if (auto& h = core_hooks(e).puzzle_block_reward) h(e);
        g(e).but_note_puzzle = 1;
    }
    double p_data_map::*flag_;
};

class but_like : public but_reward_once {
public:
    but_like() : but_reward_once(&p_data_map::r_clicked_like) {}

protected:
    // The tap sound is played here because the shared release handler plays none.
    void open_page(platform::engine& e) const override {
        sfx(e, tap_sound, 1);
        e.svc.open_url(e.state<settings>().url_games_web_page);
    }
};

class but_rate : public but_reward_once {
public:
    but_rate() : but_reward_once(&p_data_map::r_clicked_rate) {}

protected:
    void open_page(platform::engine& e) const override {
        if (e.svc.os == "ios" && e.svc.leaderboard_available()) e.svc.leaderboard_show();
        if (e.svc.os == "android") e.svc.open_url(e.state<settings>().url_android_store_game);
    }
};

}  // namespace

std::string but_promo_data::dump_fields() const {
    return nlohmann::json{{"gliding", gliding}, {"tar_x", tar_x}, {"tar_y", tar_y}}.dump();
}

// The values after the parent name go to the constructor: the two store addresses and the
// animation speed. The registered name also selects the sprite, so renaming a button means
// renaming its sprite.
void install_promo_buttons(platform::engine& e) {
    e.types.add<but_promo_parent>("but_promo_parent", "");
    e.types.add<but_promo_game>("but_tobbledask", "but_promo_parent", &settings::url_ios_store_tobble_dask,
                                &settings::url_android_store_tobble_dask, 0.3);
    e.types.add<but_promo_game>("but_tobblefenu", "but_promo_parent", &settings::url_ios_store_tobble_fenu,
                                &settings::url_android_store_tobble_fenu, 0.3);
    e.types.add<but_promo_game>("but_vintoll", "but_promo_parent", &settings::url_ios_store_vintoll,
                                &settings::url_android_store_vintoll, 0.2);
    e.types.add<but_promo_game>("but_grast", "but_promo_parent", &settings::url_ios_store_tobble_grast,
                                &settings::url_android_store_tobble_grast, 0.3);
    e.types.add<but_like>("but_like", "but_promo_parent");
    e.types.add<but_rate>("but_rate", "but_promo_parent");
}

}  // namespace core
