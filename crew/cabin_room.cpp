#include "crew/cabin_room.hpp"

#include <string_view>

#include "crew/cabin_crew.hpp"
#include "platform/engine.hpp"

namespace crew {

cabin_crew_data* cabin_room_member(platform::engine& e, const cabin_room_data& room) {
    platform::instance* m = e.get(room.my_crew);
    if (!m || std::string_view(m->type->family()) != cabin_crew_data::family_name) return nullptr;
    return &m->as<cabin_crew_data>();
}

}  // namespace crew
