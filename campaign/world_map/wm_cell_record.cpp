/*
 * Cuts the text of one map cell into named fields by their position, with the level read as a
 * number by `digits_number`.
 */
#include "campaign/world_map/wm_cell_record.hpp"

#include <vector>

#include "core/tables_csv.hpp"

namespace campaign {

wm_cell_record wm_cell_record::parse(std::string_view field) {
    const std::vector<std::string> sub = core::string_parse(field, '|', true);
    // The bounds test lets a short list through without reading past its end.
    const auto at = [&sub](std::size_t i) { return i < sub.size() ? sub[i] : std::string(); };
    wm_cell_record r;
    r.name = at(0);
    r.lvl = digits_number(at(1));
    r.mi_code = at(2);
    r.spr_name = at(3);
    r.color = at(4);
    r.mi_du = at(5);
    r.req_mi = at(6);
    r.unlock_mi = at(7);
    return r;
}

double digits_number(std::string_view text) {
    // Built digit by digit from the left: "a40b7" runs 0, 4, 40, 407.
    double n = 0;
    for (const char c : text)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n;
}

}  // namespace campaign
