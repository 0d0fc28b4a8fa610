#pragma once
// The content rules of the shipped data tables (data_exp.csv, data_stat_p.csv, data_item.csv
// and evo/*.csv): file form, field counts, the kinds that must have a row, the substring and
// value rules, the evolution tree's constraints and the item rules. Checks that need other
// files (sprites.csv, wm_grid.csv) run when those files exist.
#include <string>
#include <vector>

namespace test {

struct table_finding {
    bool error = true;  // false: a warning, reported but not failing
    std::string where;  // "data_stat_p.csv:12", or the file alone
    std::string what;
};

std::vector<table_finding> check_tables(const std::string& data_dir);

}  // namespace test
