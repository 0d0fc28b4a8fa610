#include "mask_rules.hpp"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "core/globals.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saved_maps.hpp"
#include "crew/crew_records.hpp"
#include "support/game.hpp"

namespace test {

namespace {

using handler = void (platform::object_type::*)(platform::engine&, platform::instance&) const;

// Whether `t` has its own handler `m` rather than the empty one of `object_type`. A pointer to a
// virtual member holds its place in the virtual table (the Itanium C++ ABI; ARM keeps the
// virtual bit in the adjustment).
bool overrides(const platform::object_type& t, handler m) {
    std::uintptr_t rep[2];
    static_assert(sizeof(m) == sizeof(rep));
    std::memcpy(rep, &m, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
    if ((rep[1] & 1) == 0) return false;
    const std::size_t slot = rep[0] / sizeof(void*);
#else
    if ((rep[0] & 1) == 0) return false;
    const std::size_t slot = (rep[0] - 1) / sizeof(void*);
#endif
    static const platform::object_type plain;
    const auto table = [](const platform::object_type& o) { return *reinterpret_cast<void* const* const*>(&o); };
    return table(t)[slot] != table(plain)[slot];
}

// What the dragged pieces test under their drop point, by type.
const char* const drop_targets[] = {"puzzle_base", "puzzle_block_mounted", "gacha_bin", "item_bin", "select_cha_slot"};

// Why each type of the game needs a mask, "" for no need.
std::vector<std::string> reasons(const platform::engine& e) {
    const auto& types = e.types;
    std::vector<std::string> why(static_cast<std::size_t>(types.size()));
    std::vector<const platform::object_type*> hit;
    for (int k = 0; k < types.size(); ++k) {
        const platform::object_type* t = types.at(k);
        const auto targets = t->collides_with();
        if (!targets.empty()) hit.push_back(t);
        for (const std::string& n : targets)
            if (const platform::object_type* o = types.find(n)) hit.push_back(o);
    }
    for (int k = 0; k < types.size(); ++k) {
        const platform::object_type* t = types.at(k);
        std::string& w = why[static_cast<std::size_t>(k)];
        if (overrides(*t, &platform::object_type::press) || overrides(*t, &platform::object_type::release) ||
            overrides(*t, &platform::object_type::hold))
            w = "is pressed";
        for (const platform::object_type* h : hit)
            if (w.empty() && t->is_a(h)) w = "is hit";
        for (const char* d : drop_targets)
            if (w.empty() && t->is_a(types.find(d))) w = "is dropped on";
    }
    return why;
}

// A game with every screen open to it: shops, puzzle, tips, items, eggs and gold.
void far_along(platform::engine& e) {
    core::globals& gl = core::g(e);
    for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b", "01pla1_1", "0tutba_1", "0tutcab_1", "0tutcab_1c",
                          "0tutcab_1b", "0tutcab_2", "0tutpuz_1"})
        gl.story_map()[k] = 1;
    gl.wmg_mi_state.set(10, 16, 3);
    gl.wmg_mi_state.set(9, 17, 3);
    gl.p_data_map.total_cleared_block = 2;
    gl.special_mi_state_map()["02shop2"] = 1;
    gl.special_mi_state_map()["asteroid"] = 1;
    gl.p_data_map.gold = 5000;
    gl.inventory_item_list() = {0, 4};
    auto& crew = gl.crew_data_map_list();
    while (crew.size() < 12) crew::cabin_add_new_crew(e, static_cast<int>(crew.size()), "p_0_none", 0);
    gl.p_data_map.cabin_total = static_cast<double>(crew.size());
    gl.egg_num_list() = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int n = 1; n <= 5; ++n) gl.dnatip_unlocked_list()[static_cast<std::size_t>(n)] = 1;
    for (int shape = 0; shape < 5; ++shape) {
        core::puzzle_block_record r;
        r.block_shape = shape;
        gl.puz_block_data_map_list().push_back(r);
    }
}

std::vector<mask_need> crawl() {
    const save_folder dir("mask_crawl");
    platform::engine e;
    boot(e, game_options(dir.path));
    run_frames(e, 1);
    far_along(e);
    const std::vector<std::string> why = reasons(e);
    std::set<std::pair<std::string, std::string>> seen;  // (type, picture)
    const auto note = [&] {
        for (platform::instance* i : e.all_instances()) {
            if (!i->alive() || !i->type || why[static_cast<std::size_t>(i->type->index())].empty()) continue;
            const int idx = i->mask_index >= 0 ? i->mask_index : i->sprite_index;
            const platform::sprite* s = idx >= 0 ? e.sprites.get(idx) : nullptr;
            seen.insert({i->type->name(), s ? s->name : ""});
        }
    };
    const auto frames = [&](int n) {
        for (int k = 0; k < n; ++k) {
            e.run_frame();
            note();
        }
    };
    const auto tap = [&](double x, double y) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        frames(1);
        e.push_pointer(platform::pointer_edge::release, x, y);
        frames(3);
    };
    const auto visit = [&](const char* scene, int n) {
        core::room_change_p(e, scene, -1);
        frames(n);
    };
    const double mid = 854 / 2.0;
    visit("rm_title_screen", 20);
    visit("rm_info", 10);
    visit("rm_wm", 20);
    if (platform::instance* c = e.first("wm_controller")) {
        core::pop_notificaton(e, *c, 240, mid, "yesno", 1, 0, 0, "?");
        frames(10);
    }
    visit("rm_cabin", 10);
    tap(360, e.view.view.y + 300);  // the member of room 1
    visit("rm_gacha", 10);
    visit("rm_item", 10);
    tap(60, mid - 256);  // an item, for the buy button
    visit("rm_puzzle", 10);
    visit("rm_dnatip", 10);
    visit("rm_crew_record", 10);
    visit("rm_select_cha", 10);
    core::globals& gl = core::g(e);
    gl.script_current = "0_start_1";
    visit("rm_story", 30);
    gl.mi_code = "code";
    gl.mi_lvl = 5;
    visit("rm_ba", 450);
    e.create("pause_controller", 240, mid);
    frames(5);
    std::vector<mask_need> out;
    for (const auto& [type, picture] : seen)
        out.push_back({picture, type, why[static_cast<std::size_t>(e.types.find(type)->index())]});
    // A type's own pictures, whether or not the screens played showed them.
    std::set<std::string> met;
    for (const auto& [type, picture] : seen) met.insert(type);
    for (int k = 0; k < e.types.size(); ++k) {
        const platform::object_type* t = e.types.at(k);
        const std::string& w = why[static_cast<std::size_t>(k)];
        if (w.empty()) continue;
        bool own = false;
        for (const char* suffix : {"", "_en", "_cn", "_zh"}) {
            const std::string name = "spr_" + t->name() + suffix;
            if (e.sprites.find(name) < 0) continue;
            own = true;
            if (!seen.contains({t->name(), name})) out.push_back({name, t->name(), w});
        }
        // A parent type stands for its children, which are met or told of themselves.
        bool parent = false;
        for (int j = 0; j < e.types.size() && !parent; ++j) parent = j != k && e.types.at(j)->is_a(t);
        if (!own && !parent && !met.contains(t->name())) out.push_back({"", t->name(), w, false});
    }
    return out;
}

}  // namespace

const std::vector<mask_need>& pictures_that_need_masks() {
    static const std::vector<mask_need> needs = crawl();
    return needs;
}

void check_masks(const content_file& sprites, const std::vector<mask_need>& needs, content_findings& out) {
    if (!sprites.present) return;
    std::map<std::string, const content_record*> rows;
    for (const auto& r : sprites.records) rows.emplace(r.at(0), &r);
    std::set<std::string> told;
    for (const mask_need& n : needs) {
        if (!n.met) {
            out.warn("code", "object type " + quoted(n.type) + " " + n.why +
                                 ", but the screens played never showed one: its picture is not checked");
            continue;
        }
        if (n.sprite.empty()) {
            out.error("code", "object type " + quoted(n.type) + " " + n.why + ", but it was shown without a picture");
            continue;
        }
        const auto it = rows.find(n.sprite);
        if (it == rows.end() || it->second->at(7) != "none" || !told.insert(n.sprite).second) continue;
        out.error(sprites.at(*it->second),
                  quoted(n.sprite) + " has mask none, but it is the picture of " + quoted(n.type) + ", which " + n.why);
    }
}

}  // namespace test
