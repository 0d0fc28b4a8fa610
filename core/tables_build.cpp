/*
 * Copies CSV lines into the game's tables by fixed field position. No header line is skipped, and
 * a change in a file's column order must be matched here. Missing or unreadable numbers arrive as
 * 0 and missing texts as empty, so a short experience, stat or item line still makes an entry.
 */
#include "core/tables_build.hpp"

namespace core {

c_exp_req_map build_exp_table(const csv_table& data_exp) {
    c_exp_req_map m;
    for (std::size_t i = 0; i < data_exp.size(); ++i) {
        m.c_exp_req_list.push_back(data_exp.number(i, 9));
        m.c_exp_req_accu_list.push_back(data_exp.number(i, 10));
    }
    return m;
}

c_evo_map build_evo_tables(const csv_table* et1, const csv_table* ereq1, const csv_table* dnat) {
    c_evo_map m;
    if (et1)
        for (std::size_t i = 0; i < et1->size(); ++i) {
            const std::string& target = et1->text(i, 1);
            // One source may have several targets, which are kept in file order. A line without a
            // target does not create the key.
            if (!target.empty()) m.c_evo_tree_list_map[et1->text(i, 0)].push_back(target);
        }
    if (ereq1)
        for (std::size_t i = 0; i < ereq1->size(); ++i) {
            const std::string& target = ereq1->text(i, 0);
            // The first line for a target wins; later ones are ignored.
            if (target.empty() || m.c_evo_req_list_map.contains(target)) continue;
            evo_req_row row{};
            // Field 0 is the target itself, so entry 0 comes from field 1.
            for (std::size_t k = 0; k < row.size(); ++k) row[k] = ereq1->number(i, k + 1);
            m.c_evo_req_list_map.emplace(target, row);
        }
    if (dnat)
        for (std::size_t i = 0; i < dnat->size(); ++i)
            m.c_evo_tip_list_list.push_back({dnat->text(i, 0), dnat->text(i, 1)});
    return m;
}

base_stat_map build_base_stat_table(const csv_table& t) {
    base_stat_map m;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::string key = t.text(i, 0) + "_" + t.text(i, 1) + "_" + t.text(i, 2);
        // Added before the check for repeats so that entry i of the list stays line i of the
        // table, even when the key already has a record.
        m.cha_prefix_full_list.push_back(key);
        if (m.records.contains(key)) continue;
        base_stat_record r;
        r.stat_name = t.text(i, 3);
        r.stat_img_spd = t.number(i, 4);
        r.stat_rate = t.number(i, 5);
        r.stat_hp_min = t.number(i, 6);
        r.stat_hp_max = t.number(i, 7);
        r.stat_atk_min = t.number(i, 8);
        r.stat_atk_max = t.number(i, 9);
        r.stat_def_min = t.number(i, 10);
        r.stat_def_max = t.number(i, 11);
        r.stat_spd_min = t.number(i, 12);
        r.stat_spd_max = t.number(i, 13);
        r.stat_crit = t.number(i, 14);
        r.stat_atk_odd = t.number(i, 15);
        r.stat_move_spd = t.number(i, 16);
        r.stat_eva = t.number(i, 17);
        m.records.emplace(key, std::move(r));
    }
    return m;
}

base_item_all_map build_item_table(const csv_table& t) {
    base_item_all_map m;
    for (std::size_t i = 0; i < t.size(); ++i) {
        item_record r;
        r.item_prefix = t.text(i, 0);
        r.item_efx = t.number(i, 1);
        r.item_duration = t.number(i, 2);
        r.item_price = t.number(i, 3);
        r.item_desc = t.text(i, 4);
        r.item_desc_cn = t.text(i, 5);
        r.item_desc_zh = t.text(i, 6);
        // The position in this list is the item number, so no line may be dropped here. The reader
        // has already removed empty lines: with an empty second line, the file's third line
        // becomes item 1.
        m.base_item_map_list.push_back(std::move(r));
    }
    return m;
}

}  // namespace core
