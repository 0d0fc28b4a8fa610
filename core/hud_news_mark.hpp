#pragma once
// The "!" news mark on a world-map menu button.
#include "platform/engine.hpp"

namespace core {

class notification_exclaimation : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

void install_news_mark(platform::engine& e);

}  // namespace core
