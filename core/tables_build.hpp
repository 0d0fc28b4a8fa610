#pragma once
// Building the four table groups from the shipped CSV files, read without checks.
#include "core/data_tables.hpp"
#include "core/tables_csv.hpp"

namespace core {

// Fields 9 and 10 of line i are entry i of the two lists.
c_exp_req_map build_exp_table(const csv_table& data_exp);

// From "evo\et1.csv", "evo\ereq1.csv" and "evo\dnat.csv"; a null table is a file that could
// not be read and adds nothing.
c_evo_map build_evo_tables(const csv_table* et1, const csv_table* ereq1, const csv_table* dnat);

// Key = field 0 + "_" + field 1 + "_" + field 2; the first line of a repeated key keeps its
// record, and every line's key goes into "cha_prefix_full_list".
base_stat_map build_base_stat_table(const csv_table& data_stat_p);

// One record per line; the line index is the item number.
base_item_all_map build_item_table(const csv_table& data_item);

}  // namespace core
