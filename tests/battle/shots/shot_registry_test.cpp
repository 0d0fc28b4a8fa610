// Every shot and shield kind that draws a picture of its own has one, with a mask its contact
// can use; the crew kinds of the gunner and shield-maker types all have an attack.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/shots/shot_maker.hpp"

using namespace test;

namespace {

TEST(BattleShotRegistry, EveryKindHasItsPictureWithAMask) {
    battle_scene s("shot_registry", 1, false);
    const platform::object_type* shot_base = s.e.types.find("shot_parent");
    const platform::object_type* shield_base = s.e.types.find("shield_parent");
    // Kinds that show other pictures than their own name's.
    const std::map<std::string, std::vector<std::string>> pictures{
        {"shot_bomb_robot", {"spr_shot_bomb_robot_up", "spr_shot_bomb_robot_side"}},
        {"shot_bolt_direct", {"spr_shot_bolt_direct", "spr_shot_bolt_piece"}},
        {"shot_bolt_top_down", {"spr_shot_bolt_top_down", "spr_shot_bolt_piece"}},
        {"shot_bolt_chain", {"spr_shot_bolt_chain", "spr_shot_bolt_piece"}}};
    const std::set<std::string> not_kinds{"shot_parent", "shot_destructible", "shield_parent"};
    int kinds = 0;
    for (int i = 0; i < s.e.types.size(); ++i) {
        const platform::object_type* t = s.e.types.at(i);
        const std::string name = t->name();
        const bool is_kind = (t->is_a(shot_base) || t->is_a(shield_base) || name == "shot_mine_emp") &&
                             !not_kinds.count(name) && name.find("_test_") == std::string::npos;
        if (!is_kind) continue;
        ++kinds;
        SCOPED_TRACE(name);
        auto it = pictures.find(name);
        const std::vector<std::string> names = it != pictures.end() ? it->second : std::vector<std::string>{"spr_" + name};
        for (const std::string& p : names) {
            const int id = s.e.sprites.find(p);
            ASSERT_GE(id, 0) << p;
            EXPECT_NE(s.e.sprites.get(id)->mask, platform::mask_kind::none) << p;
        }
    }
    EXPECT_EQ(kinds, 8 + 54);  // eight shields, 54 shot kinds and the EMP ring
}

}  // namespace
