/*
 * Declares the object types of one shop scene, where an instance's changing values sit in a data
 * struct and its behaviour in a class of const handlers that receive the instance. Instances refer
 * to one another by id, so a handler has to look the other one up through the engine before it can
 * use it. Items and slots are linked by plain numbers kept as doubles, with -1 standing for no
 * item.
 */
#pragma once
// The item shop: the shopkeeper who types, the items for sale, the buy button, and the
// inventory box of five slots with the bin an entry is dragged into to throw it away.
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace crew {

inline constexpr int inventory_size = 5;

struct sc_item_controller_data : platform::instance {
    static constexpr const char* family_name = "sc_item_controller";
    // The start value -1 is no index into `item_obj_list`, so code that uses this number as one
    // must test it first and then convert it from double.
    double tar_item_i = -1;
    std::vector<platform::instance_id> item_obj_list;  // by item number
    // These ids start as `platform::none`, so a handler that runs before they are set has no
    // instance to act on.
    platform::instance_id khajiit = platform::none;
    platform::instance_id bracket = platform::none;
    platform::instance_id but_buy = platform::none;
    platform::instance_id bin = platform::none;
    std::vector<platform::instance_id> slots;
    std::string dump_fields() const override;
};

class sc_item_controller : public platform::typed<sc_item_controller_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void scene_end(platform::engine& e, platform::instance& self) const override;
};

struct item_khajiit_data : platform::instance {
    static constexpr const char* family_name = "item_khajiit";
    std::string message;
    std::string message_show;
    // A double, so it can stand between two whole letters; cutting `message` at it needs a whole
    // number.
    double letters = 0;
    double textspeed = 5;
    std::string dump_fields() const override;
};

class item_khajiit : public platform::typed<item_khajiit_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

struct item_item_data : platform::instance {
    static constexpr const char* family_name = "item_item";
    double item_i = 0;
    double price = 0;
};

class item_item : public platform::typed<item_item_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

struct item_but_buy_data : platform::instance {
    static constexpr const char* family_name = "item_but_buy";
    // A field apart from the controller's of the same name: a change to one does not reach the
    // other.
    double tar_item_i = -1;
    double price = 0;  // read at the press
    std::string dump_fields() const override;
};

class item_but_buy : public platform::typed<item_but_buy_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
};

struct item_slot_data : platform::instance {
    static constexpr const char* family_name = "item_slot";
    double slot_i = 0;
    double item_i = -1;  // -1: empty
    std::string dump_fields() const override;
};

class item_slot : public platform::typed<item_slot_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override;
};

struct item_carrier_data : platform::instance {
    static constexpr const char* family_name = "item_carrier";
    // The carrier holds a slot number and no item number of its own, so the item has to be found
    // through the slot.
    double slot_i = 0;
};

class item_carrier : public platform::typed<item_carrier_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
    void global_release(platform::engine& e, platform::instance& self) const override;
};

// Derives straight from `object_type` because it needs no fields beyond those of a plain instance.
class item_but_exit : public platform::object_type {
public:
    void press(platform::engine& e, platform::instance& self) const override;
};

sc_item_controller_data* item_current(platform::engine& e);
// Every slot shows its entry of the inventory, or the empty-slot picture.
void item_refresh_slots(platform::engine& e);

void install_item_shop(platform::engine& e);

}  // namespace crew
