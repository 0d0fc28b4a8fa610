#pragma once
// One cell of "wm_grid.csv": eight sub-fields joined by "|",
// name|lvl|mi_code|spr_name|color|mi_du|req_mi|unlock_mi.
#include <string>
#include <string_view>

namespace campaign {

struct wm_cell_record {
    std::string name;
    double lvl = 0;
    std::string mi_code, spr_name, color, mi_du, req_mi, unlock_mi;

    // Splits a field on "|" with empty sub-fields dropped, so an empty sub-field moves every
    // later one a place forward; sub-fields missing at the end read as "" (lvl as 0).
    static wm_cell_record parse(std::string_view field);
};

// The number formed by the digits of a text, every other character ignored ("1.5" gives 15,
// "lv12" 12); 0 when it holds no digit.
double digits_number(std::string_view text);

}  // namespace campaign
