/*
 * Gives the mark its picture and a slow animation at creation; it overrides no other behaviour of
 * its base type.
 */
#include "core/hud_news_mark.hpp"

namespace core {

void notification_exclaimation::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_notification_exclaimation");
    self.image_speed = 0.1;
}

void install_news_mark(platform::engine& e) {
    e.types.add<notification_exclaimation>("notification_exclaimation", "");
}

}  // namespace core
