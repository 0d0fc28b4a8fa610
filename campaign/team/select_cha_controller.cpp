/*
 * Lets the player arrange the crew into a battle formation and leaves for the map, a story scene
 * or the battle. While the screen is up, the formation_pos of each holder is the working formation
 * and -4 means not placed; the slots only show what the holders say. Creation builds slots, then
 * holders, then runs the placement that fills slots from saved positions. Presses and drags change
 * holders and run the placement again, and nothing reaches the crew records until a button other
 * than "clear" saves.
 */
#include "campaign/team/select_cha_controller.hpp"

#include <nlohmann/json.hpp>

#include "campaign/team/select_cha_pieces.hpp"
#include "core/scene_backdrop.hpp"
#include "campaign/world_map/map_reads.hpp"
#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/input_guard.hpp"
#include "core/paged_list.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace campaign {

namespace {

constexpr int per_page = 28;
constexpr int minimum_team = 5;
using core::page_width;
constexpr int button_sound = 1;
constexpr int clear_sound = 3;
constexpr int tab_sound = 6;

// Without a scene definition the height falls back to 854, so the positions derived from it still
// work.
double scene_h(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }

void make_buttons(platform::engine& e) {
    const core::globals& gl = core::g(e);
    std::vector<std::pair<const char*, double>> row;
    // The order of the tests matters: a mi_grid_x of -1 gives the row without a battle button
    // whatever the cleared count is. With exactly one cleared block the battle button stands
    // alone, so the player can neither go back nor clear.
    if (gl.mi_grid_x == -1)
        row = {{"but_select_cha_clear", 205}, {"but_select_cha_exit", 275}};
    else if (gl.p_data_map.total_cleared_block == 1)
        row = {{"but_select_cha_battle", 240}};
    else
        row = {{"but_select_cha_back", 170}, {"but_select_cha_clear", 240}, {"but_select_cha_battle", 310}};
    for (const auto& [type, x] : row) e.create(type, x, 723).depth = 8000;
}

// Counts the saved records and not the holders, so select_cha_save_formation has to run first or
// the count is that of the formation before the latest changes. Null records are skipped.
int members_placed(platform::engine& e) {
    int n = 0;
    for (const auto& r : core::g(e).crew_data_map_list())
        if (r && r->formation_pos >= 0) ++n;
    return n;
}

}  // namespace

std::string select_cha_controller_data::dump_fields() const {
    return nlohmann::json{{"page_current", page_current}, {"page_total_num", page_total_num},
                          {"my_cha_slot_list", my_cha_slot_list}, {"my_cha_holder_list", my_cha_holder_list}}
        .dump();
}

select_cha_controller_data* select_cha_current(platform::engine& e) {
    platform::instance* c = e.get(core::g(e).rm_controller);
    // rm_controller is a shared global that may name another kind of controller, so the family is
    // checked before the cast. Callers treat null as "not on this screen" and do nothing.
    if (!c || !c->type || c->type->family() != std::string(select_cha_controller_data::family_name)) return nullptr;
    return &c->as<select_cha_controller_data>();
}

void select_cha_apply_all(platform::engine& e) {
    select_cha_controller_data* c = select_cha_current(e);
    if (!c) return;
    // The placement fills slots but does not empty them. Code that takes a member out of a slot
    // without putting another in must call select_cha_empty_slot itself, or the old picture stays.
    for (platform::instance_id id : c->my_cha_holder_list)
        if (platform::instance* h = e.get(id)) h->type->user(e, *h, 1);
}

void select_cha_save_formation(platform::engine& e) {
    select_cha_controller_data* c = select_cha_current(e);
    if (!c) return;
    std::vector<double> slots;
    for (platform::instance_id id : c->my_cha_holder_list) {
        const auto* h = e.find<select_cha_holder_data>(id);
        // The position in this list is the crew index, so a holder that is gone still adds an
        // entry. Skipping it would shift the slots of the members after it.
        slots.push_back(h ? h->formation_pos : -4);
    }
    core::update_save_formation(e, slots);
}

void select_cha_refresh_tabs(platform::engine& e) {
    select_cha_controller_data* c = select_cha_current(e);
    if (!c) return;
    const core::paged_tabs tabs = core::paged_tab_states(c->page_current, c->page_total_num);
    for (const auto& [id, enabled] : {std::pair{c->tab_back, tabs.back}, std::pair{c->tab_next, tabs.next}})
        if (auto* t = e.find<select_cha_button_data>(id)) {
            // The flag stops the press and the frame shows it, 1 being the picture of a disabled
            // tab; both are set together so they cannot disagree.
            t->enabled = enabled ? 1 : 0;
            t->image_index = enabled ? 0 : 1;
        }
}

void select_cha_controller::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<select_cha_controller_data>();
    core::globals& gl = core::g(e);
    // Set before anything else is built, because the placement and the tab refresh below find this
    // controller through it.
    gl.rm_controller = c.id;
    c.x = 0;
    c.y = 107;
    c.sprite_index = e.sprites.find("spr_select_cha_controller");
    c.image_xscale = c.image_yscale = 2;
    c.depth = 10000;
    // 1. The formation slots, where the battle will stand the crew.
    for (int i = 0; i < 21; ++i) {
        // Seven slots to a row, 64 apart. With a height of 854, slot 9 is column 2 of row 1 and
        // stands at x 176, y 609.
        auto& s = e.create("select_cha_slot", 48 + (i % 7) * 64, scene_h(e) / 2 + 118 + (i / 7) * 64)
                      .as<select_cha_slot_data>();
        s.formation_pos = i;
        s.depth = 9000 - s.y;
        c.my_cha_slot_list.push_back(s.id);
    }
    // 2. One holder per crew record, 28 a page.
    const int n = static_cast<int>(gl.crew_data_map_list().size());
    for (int i = 0; i < n; ++i) {
        // Pages lie side by side, one page_width apart. Record 30 gives page 2, column 2 and row 4
        // % 4 = 0, so it stands at y 203 and 128 to the right of the first holder of its page.
        const int p = i / per_page + 1;
        auto& h = e.create("select_cha_holder", 48 + (p - 1) * page_width + (i % 7) * 64, 203 + ((i / 7) % 4) * 64)
                      .as<select_cha_holder_data>();
        h.my_crew_i = i;
        if (i == 0) c.first_holder = h.id;
        // The first holder points at itself, which gives it an offset of 0. Both this and
        // my_crew_i must be set before the holder is prepared, as the preparation reads them.
        h.first_holder = c.first_holder;
        select_cha_prepare_holder(e, h);
        c.my_cha_holder_list.push_back(h.id);
    }
    // Rounds up to whole pages: 28 records give 1 page and 29 give 2.
    c.page_total_num = (n - 1) / per_page + 1;
    if (n == 0) c.page_total_num = 1;
    // 3. Members saved in the formation take their slots.
    select_cha_apply_all(e);
    // 4. Tabs, buttons, caption.
    auto& back = e.create("but_select_cha_box_backnext", 40, 443).as<select_cha_button_data>();
    back.my_type = "back";
    back.sprite_index = e.sprites.find("spr_but_box_back");
    auto& next = e.create("but_select_cha_box_backnext", 440, 443).as<select_cha_button_data>();
    next.my_type = "next";
    next.sprite_index = e.sprites.find("spr_but_box_next");
    for (select_cha_button_data* t : {&back, &next}) {
        t->depth = c.depth;
        t->image_speed = 0;
        t->image_xscale = t->image_yscale = 2;
    }
    // The ids must be stored before the refresh, which looks the tabs up by them.
    c.tab_back = back.id;
    c.tab_next = next.id;
    select_cha_refresh_tabs(e);
    make_buttons(e);
    const std::string& lang = gl.r_language;
    c.caption = e.sprites.find(lang == "cn"   ? "spr_select_cha_caption_cn"
                               : lang == "zh" ? "spr_select_cha_caption_zh"
                                              : "spr_select_cha_caption_en");
}

void select_cha_controller::step(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<select_cha_controller_data>();
    auto* first = e.get(c.first_holder);
    if (!first) return;
    // Only the first holder slides; the others are set from it with their fixed offsets, so the
    // pages move as one sheet. On page 2 its goal is 48 - page_width, which brings record 28, one
    // page_width further right, to x 48. With an empty crew there is no first holder and nothing
    // to move.
    first->x = core::paged_slide(first->x, 48 - (c.page_current - 1) * page_width);
    for (platform::instance_id id : c.my_cha_holder_list)
        if (auto* h = e.find<select_cha_holder_data>(id); h && h->id != first->id) h->x = first->x + h->x_offset;
}

void select_cha_controller::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& s = self.as<select_cha_controller_data>();
    core::draw_paged_box(e, c, s, s.page_current, s.page_total_num, s.caption);
}

void select_cha_controller::scene_end(platform::engine&, platform::instance& self) const {
    auto& c = self.as<select_cha_controller_data>();
    c.my_cha_slot_list.clear();
    c.my_cha_holder_list.clear();
}

void but_select_cha_box_backnext::press(platform::engine& e, platform::instance& self) const {
    auto& t = self.as<select_cha_button_data>();
    select_cha_controller_data* c = select_cha_current(e);
    // The enabled flag is what keeps page_current within the pages here, as the change below has
    // no bounds of its own. That is why the tabs are refreshed after each change.
    if (!c || t.enabled != 1) return;
    core::sfx(e, tab_sound, 1);
    c->page_current += t.my_type == "back" ? -1 : 1;
    select_cha_refresh_tabs(e);
}

void but_select_cha::create(platform::engine& e, platform::instance& self) const {
    const std::string& lang = core::g(e).r_language;
    std::string name = "spr_but_select_cha_" + kind_;
    // Only the "clear" button has a picture per language: "cn" and "zh" share one, other languages
    // get the English one.
    if (kind_ == "clear") name += lang == "cn" || lang == "zh" ? "_cn" : "_en";
    self.sprite_index = e.sprites.find(name);
    self.image_speed = 0;
}

void but_select_cha::press(platform::engine& e, platform::instance& self) const {
    if (core::popup_exists(e)) return;
    core::globals& gl = core::g(e);
    select_cha_controller_data* c = select_cha_current(e);
    if (!c) return;
    if (kind_ == "clear") {
        core::sfx(e, clear_sound, 1);
        for (platform::instance_id id : c->my_cha_holder_list)
            if (auto* h = e.find<select_cha_holder_data>(id)) h->formation_pos = -4;
        // With all positions at -4 this run only gives the holders back their normal look. The
        // slots still show their members, so the loop after it empties them. The records are not
        // touched until another button saves.
        select_cha_apply_all(e);
        for (platform::instance_id id : c->my_cha_slot_list)
            if (auto* s = e.find<select_cha_slot_data>(id)) select_cha_empty_slot(*s);
        return;
    }
    // Exit, back and battle all save first. A team that is then refused as too small is therefore
    // kept as well, and the count below sees the current formation.
    select_cha_save_formation(e);
    if (kind_ == "exit" || kind_ == "back") {
        core::sfx(e, button_sound, 1);
        core::room_change_p(e, "rm_wm", -1);
        if (kind_ == "back")
            if (const auto& reset = core::core_hooks(e).after_mission_reset) reset(e);
        return;
    }
    // The battle button.
    if (members_placed(e) < minimum_team) {
        core::pop_notificaton(e, self, 240, scene_h(e) / 2, "no", 1, 0, 0,
                              select_cha_too_few_text(gl.r_language, minimum_team));
        return;
    }
    // The story entry is set to 1 and saved before the room changes, so the scene counts as
    // started even if the game is closed during it.
    if (story_reads_0(e, "0tutba_1")) {
        gl.script_current = "0tutba_1";
        gl.story_map()["0tutba_1"] = 1;
        core::save_all(e);
        core::room_change_p(e, "rm_story", -1);
        return;
    }
    core::sfx(e, button_sound, 1);
    core::room_change_p(e, "rm_ba", -1);
}

std::string select_cha_too_few_text(const std::string& lang, int minimum) {
    const std::string n = std::to_string(minimum);
    if (lang == "cn") return "上阵人数至少要有#" + n + "位队员";
    if (lang == "zh") return "上陣人數至少要有#" + n + "位隊員";
    return "Battle formation must consist of#at least " + n + " members.";
}

void install_select_cha_controller(platform::engine& e) {
    e.types.add<select_cha_controller>("select_cha_controller", "");
    e.types.add<but_select_cha_box_backnext>("but_select_cha_box_backnext", "");
    // One class serves four type names; the kind passed here chooses both the picture and what a
    // press does. The names must match those in make_buttons.
    for (const char* k : {"clear", "exit", "back", "battle"})
        e.types.add<but_select_cha>(std::string("but_select_cha_") + k, "", std::string(k));
    install_select_cha_pieces(e);
    // The map's sky stands behind the screen.
    core::set_scene_backdrop(e, "rm_select_cha", "spr_bg_map");
}

}  // namespace campaign
