#include "crew/install.hpp"

#include "core/hooks.hpp"
#include "crew/cabin_stat_arrow.hpp"
#include "crew/crew_records.hpp"
#include "platform/engine.hpp"

namespace crew {

void install(platform::engine& e) {
    core::core_hooks(e).new_crew_records = new_crew_records;
    install_cabin_arrow(e);
}

}  // namespace crew
