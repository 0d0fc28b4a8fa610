#pragma once
// The daily tax: on opening the map, a small sum when more than 20 hours (by the hour of the
// year) have passed since the last one, shown in a popup and paid by the rising gold label.
#include "platform/engine.hpp"

namespace campaign {

// Whether a tax is due at `now` for the last one paid at `last` (platform date-time numbers).
bool wm_tax_due(double last, double now);
// The tax for the number of cleared cells.
double wm_tax_amount(double total_cleared_block);
// Pays the tax when it is due; the popup is owned by `controller`.
void wm_daily_tax(platform::engine& e, platform::instance& controller);

}  // namespace campaign
