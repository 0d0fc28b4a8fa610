/*
 * Shows the crew list and the formation slots, and moves members between them by dragging. A press
 * on a holder or an occupied slot creates a carrier that knows the crew index and the slot it came
 * from, and follows the pointer. Its release changes the formation_pos of the holders involved and
 * runs the placement, which copies the records into the slots. Holders own the working formation
 * and slots repeat it, so a change to a slot alone is lost unless its holder agrees.
 */
#include "campaign/team/select_cha_pieces.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "campaign/team/select_cha_controller.hpp"
#include "core/globals.hpp"
#include "core/rounding.hpp"
#include "core/sound.hpp"
#include "crew/crew_records.hpp"
#include "crew/stat_derivation.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace campaign {

namespace {

constexpr int drop_sound = 38;
// Shared by three states that look alike: being dragged, already placed, and unable to battle.
constexpr double lifted_alpha = 0.3;

select_cha_holder_data* holder_of(platform::engine& e, double crew_i) {
    select_cha_controller_data* c = select_cha_current(e);
    // The range is checked before the cast to an index, so no_crew (-4) and any other number
    // outside the list give null.
    if (!c || crew_i < 0 || crew_i >= static_cast<double>(c->my_cha_holder_list.size())) return nullptr;
    return e.find<select_cha_holder_data>(c->my_cha_holder_list[static_cast<std::size_t>(crew_i)]);
}

select_cha_slot_data* slot_of(platform::engine& e, double pos) {
    select_cha_controller_data* c = select_cha_current(e);
    // The same check for slots: a member not placed has -4 and so gets null.
    if (!c || pos < 0 || pos >= static_cast<double>(c->my_cha_slot_list.size())) return nullptr;
    return e.find<select_cha_slot_data>(c->my_cha_slot_list[static_cast<std::size_t>(pos)]);
}

// The slot whose box holds the point, or null.
select_cha_slot_data* slot_at(platform::engine& e, double px, double py) {
    select_cha_controller_data* c = select_cha_current(e);
    if (!c) return nullptr;
    for (platform::instance_id id : c->my_cha_slot_list) {
        auto* s = e.find<select_cha_slot_data>(id);
        if (!s) continue;
        const platform::rect_d b = e.bbox(*s);
        // The edges count as inside, so a point on an edge shared by two boxes goes to the slot
        // that comes first in the list, the one with the lower formation_pos.
        if (px >= b.left && px <= b.right && py >= b.top && py <= b.bottom) return s;
    }
    return nullptr;
}

// The dark box with "Lv." and the level under a member.
void draw_level(platform::engine& e, platform::canvas& c, double x, double y, double lvl, double alpha) {
    c.fill_round_rect(x - 24, y - 16, x + 24, y, 3, platform::colour::black(), alpha / 2);
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = platform::valign::bottom;
    st.col = platform::colour::white();
    st.alpha = alpha;
    c.draw_text(x, y, "Lv." + platform::format_number(core::round_whole(lvl)), st);
}

void start_carry(platform::engine& e, platform::instance& origin, double crew_i, double from_slot) {
    // One carrier at a time, since two would both act on the same release.
    if (e.any("select_cha_carrier")) return;
    // Dragging goes on while a popup is open, but a press on the popup itself (its button lies
    // over the formation) is the popup's, not a lift of the member below it.
    if (!e.instances_at(e.pointer_x(), e.pointer_y(), "popup_msg_parent").empty()) return;
    auto& k = e.create("select_cha_carrier", e.pointer_x(), e.pointer_y()).as<select_cha_carrier_data>();
    k.my_crew_i = crew_i;
    k.my_creator = origin.id;
    // This remembers the origin only; the member keeps its own formation_pos until the release
    // decides. A value of -4 marks a lift from the list.
    k.formation_pos = from_slot;
    k.depth = 0;
    k.image_xscale = k.image_yscale = 2;
    if (const auto* h = holder_of(e, crew_i)) {
        k.sprite_index = select_cha_idle_sprite(e, h->cha_prefix);
        k.image_speed = h->stat_img_spd;
    }
}

}  // namespace

int select_cha_idle_sprite(platform::engine& e, const std::string& cha_prefix) {
    return e.sprites.find("spr_cha_" + cha_prefix + "_idle");
}

std::string select_cha_slot_data::dump_fields() const {
    return nlohmann::json{{"formation_pos", formation_pos}, {"my_crew_i", my_crew_i},
                          {"my_cha_sprite_alpha", my_cha_sprite_alpha}}
        .dump();
}

std::string select_cha_holder_data::dump_fields() const {
    return nlohmann::json{{"my_crew_i", my_crew_i}, {"formation_pos", formation_pos},
                          {"flag_cant_battle", flag_cant_battle}, {"cha_prefix", cha_prefix}}
        .dump();
}

std::string select_cha_carrier_data::dump_fields() const {
    return nlohmann::json{{"my_crew_i", my_crew_i}, {"formation_pos", formation_pos}}.dump();
}

void select_cha_fill_slot(platform::engine& e, select_cha_slot_data& s, int crew_i) {
    s.my_crew_i = crew_i;
    // The order matters: the first call loads the record into the member, and the second works out
    // stats from the prefix, level and cabin offsets just loaded. Whoever was shown before is
    // overwritten, so the caller has to have moved that member's holder already.
    crew::cha_plug_data(e, s.member, crew_i);
    crew::cha_plug_stat(e, s.member, s.member.cha_prefix, s.member.stat_lvl, s.member.stat_hp_cabin_offset,
                        s.member.stat_atk_cabin_offset, s.member.stat_def_cabin_offset);
    s.cha_sprite = select_cha_idle_sprite(e, s.member.cha_prefix);
}

void select_cha_empty_slot(select_cha_slot_data& s) {
    // Clears the slot only. The holder of the removed member still has its old formation_pos, and
    // unless that is changed too, the next placement puts the member back.
    s.my_crew_i = no_crew;
    s.member = crew::cha_fields{};
    s.cha_sprite = -1;
}

void select_cha_prepare_holder(platform::engine& e, select_cha_holder_data& h) {
    // Measured once, while the holders stand where they were created; the controller later adds it
    // to the moving first holder.
    if (const auto* first = e.get(h.first_holder)) h.x_offset = h.x - first->x;
    crew::cha_plug_data(e, h, static_cast<int>(h.my_crew_i));
    crew::cha_plug_stat(e, h, h.cha_prefix, h.stat_lvl, h.stat_hp_cabin_offset, h.stat_atk_cabin_offset,
                        h.stat_def_cabin_offset);
    // This prefix marks a record without a member: it gets the picture of an empty room and cannot
    // be lifted.
    if (h.cha_prefix == "p_0_none") {
        h.sprite_index = e.sprites.find("spr_select_cha_empty_room");
        h.image_speed = 0;
        h.flag_cant_battle = 1;
    } else {
        h.sprite_index = select_cha_idle_sprite(e, h.cha_prefix);
        h.image_speed = h.stat_img_spd;
        if (h.formation_pos >= 0) h.image_alpha = lifted_alpha;
        // A prefix containing "egg" anywhere, or a feed value of 99 or more, keeps the member out
        // of battle.
        if (h.cha_prefix.find("egg") != std::string::npos || h.cabin_current_feed >= 99) h.flag_cant_battle = 1;
    }
    if (h.flag_cant_battle == 1) h.image_alpha = lifted_alpha;
}

void select_cha_slot::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_select_cha_slot");
    self.image_xscale = self.image_yscale = 2;
    self.image_speed = 0;
    // Depth falls as y grows, so it differs by row: with a screen height of 854, the top row at y
    // 545 gets 8455 and the bottom row at 673 gets 8327.
    self.depth = 9000 - self.y;
}

void select_cha_slot::step(platform::engine&, platform::instance& self) const {
    auto& s = self.as<select_cha_slot_data>();
    // Advances at the member's own animation speed. An empty slot uses the same counter for its
    // beacon, but advances it while drawing.
    if (s.my_crew_i != no_crew) s.cha_image_index += s.member.stat_img_spd;
}

void select_cha_slot::press(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<select_cha_slot_data>();
    if (s.my_crew_i == no_crew || e.any("select_cha_carrier")) return;
    // The slot number travels with the carrier, which lets the release tell a move between slots
    // from a drop out of the list.
    start_carry(e, s, s.my_crew_i, s.formation_pos);
    s.my_cha_sprite_alpha = lifted_alpha;
}

void select_cha_slot::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& s = self.as<select_cha_slot_data>();
    c.draw_sprite(s.sprite_index, 0, s.x, s.y, s.image_xscale, s.image_yscale, 0, s.image_blend, s.image_alpha);
    if (s.my_crew_i == no_crew) {
        s.cha_image_index += 0.4;
        c.draw_sprite(e.sprites.find("spr_beacon"), s.cha_image_index, s.x, s.y - 16, 2, 2, 0,
                      platform::colour::white(), s.image_alpha);
        return;
    }
    c.draw_sprite(s.cha_sprite, s.cha_image_index, s.x, s.y, 2, 2, 0, platform::colour::white(),
                  s.my_cha_sprite_alpha);
    draw_level(e, c, s.x, s.y, s.member.stat_lvl, s.image_alpha);
}

void select_cha_holder::create(platform::engine&, platform::instance& self) const {
    self.image_xscale = self.image_yscale = 2;
    self.depth = 9000;
}

void select_cha_holder::user(platform::engine& e, platform::instance& self, int n) const {
    // Handler 1 is the placement step that select_cha_apply_all runs on each holder; other numbers
    // do nothing.
    if (n != 1) return;
    auto& h = self.as<select_cha_holder_data>();
    // A placed member is dimmed in the list and copied into its slot. A member not placed gets
    // full opacity back unless it cannot battle, so a return to the list needs no more than
    // formation_pos = -4 and this step.
    if (h.formation_pos >= 0) {
        h.image_alpha = lifted_alpha;
        if (select_cha_slot_data* s = slot_of(e, h.formation_pos))
            select_cha_fill_slot(e, *s, static_cast<int>(h.my_crew_i));
    } else {
        h.image_alpha = h.flag_cant_battle == 1 ? lifted_alpha : 1;
    }
}

void select_cha_holder::press(platform::engine& e, platform::instance& self) const {
    auto& h = self.as<select_cha_holder_data>();
    // Limits the press to 30 left or right and 60 above or below the holder's position.
    if (std::abs(e.pointer_x() - h.x) > 30 || std::abs(e.pointer_y() - h.y) > 60) return;
    // A member already placed can be lifted only from its slot, so it cannot end up in two.
    if (h.flag_cant_battle == 1 || h.formation_pos >= 0 || e.any("select_cha_carrier")) return;
    start_carry(e, h, h.my_crew_i, -4);
    h.image_alpha = lifted_alpha;
}

void select_cha_holder::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& h = self.as<select_cha_holder_data>();
    // Holders of other pages exist all the time and are merely off to the side; those more than 48
    // outside the range 0 to 480 are not drawn.
    if (h.x < -48 || h.x > 528) return;
    c.draw_sprite(h.sprite_index, h.image_index, h.x, h.y, h.image_xscale, h.image_yscale, 0, h.image_blend,
                  h.image_alpha);
    // The level shows only for members able to battle. Of the others, those with a feed value of
    // 99 or more get the sick mark, while eggs below that value and empty rooms get neither.
    if (h.flag_cant_battle == 0)
        draw_level(e, c, h.x, h.y, h.stat_lvl, h.image_alpha);
    else if (h.cabin_current_feed >= 99)
        c.draw_sprite(e.sprites.find("spr_select_cha_sick_mark"), 0, h.x, h.y - 32, 2, 2);
}

void select_cha_carrier::step(platform::engine& e, platform::instance& self) const {
    self.x = e.pointer_x();
    self.y = e.pointer_y();
}

void select_cha_carrier::global_release(platform::engine& e, platform::instance& self) const {
    auto& k = self.as<select_cha_carrier_data>();
    select_cha_holder_data* member = holder_of(e, k.my_crew_i);
    select_cha_slot_data* origin = k.formation_pos >= 0 ? slot_of(e, k.formation_pos) : nullptr;
    // The drop is tested 30 above the pointer: a release at y 620 looks for a slot at y 590.
    select_cha_slot_data* target = slot_at(e, e.pointer_x(), e.pointer_y() - 30);
    // Whatever is needed from the carrier has been read by now; below this line only the holder
    // and slot pointers are used.
    e.destroy(k);
    if (target && member) {
        const double occupant = target->my_crew_i;
        if (!origin) {
            // From the list: an occupant goes back to the list.
            if (select_cha_holder_data* o = occupant != no_crew ? holder_of(e, occupant) : nullptr)
                o->formation_pos = -4;
            // Example: member 3 from the list lands on slot 5, held by member 7. Member 7 gets -4
            // and member 3 gets 5, and the placement then overwrites slot 5 and brightens member 7
            // in the list.
            member->formation_pos = target->formation_pos;
        } else if (origin != target) {
            // Moving member 3 from slot 2 to slot 5, held by member 7, gives 7 slot 2 and 3 slot
            // 5, and the placement refills both. If slot 5 was free, nothing refills slot 2, so it
            // is emptied by hand. A drop on the origin itself changes no position.
            if (select_cha_holder_data* o = occupant != no_crew ? holder_of(e, occupant) : nullptr)
                o->formation_pos = origin->formation_pos;  // swap
            else
                select_cha_empty_slot(*origin);
            member->formation_pos = target->formation_pos;
        }
        core::sfx(e, drop_sound, 1);
        select_cha_apply_all(e);
    } else {
        e.log("not drop on slot");
        // Released outside the slots, a member lifted from a slot leaves the formation, while one
        // lifted from the list simply stays there.
        if (origin) {
            select_cha_empty_slot(*origin);
            if (member) member->formation_pos = -4;
        }
        // The placement is not run on this path, so the holder's look is restored here by the same
        // rule.
        if (member) member->image_alpha = member->flag_cant_battle == 1 ? lifted_alpha : 1;
    }
    // Undoes the dimming from the lift, whichever member the origin slot shows now.
    if (origin) origin->my_cha_sprite_alpha = 1;
}

void install_select_cha_pieces(platform::engine& e) {
    // These names are the ones the controller and start_carry pass to e.create, so they have to
    // change together.
    e.types.add<select_cha_slot>("select_cha_slot", "");
    e.types.add<select_cha_holder>("select_cha_holder", "");
    e.types.add<select_cha_carrier>("select_cha_carrier", "");
}

}  // namespace campaign
