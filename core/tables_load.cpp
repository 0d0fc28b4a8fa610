/*
 * Fills the four table groups of `data_tables`, each from its cache or else from the shipped CSV
 * files. Every loader gives `load_or_build` a lambda that reads its files through `read_shipped`,
 * reports through a `bool&` whether all of them could be read, and returns the built map. That
 * flag decides whether the map is offered to the cache, so a partial map serves the current run
 * without being stored.
 */
#include "core/tables_load.hpp"

#include <filesystem>
#include <optional>

#include "core/data_tables.hpp"
#include "core/tables_build.hpp"
#include "platform/engine.hpp"
#include "platform/protected_file.hpp"

namespace core {

namespace {

// The returned function holds `e` by reference, so nothing that keeps it may outlive the engine.
platform::log_fn engine_log(platform::engine& e) {
    return [&e](const std::string& line) { e.log(line); };
}

std::string cache_path(const platform::engine& e, const char* cache) {
    return (std::filesystem::path(e.save_dir) / cache).string();
}

// The shipped tables a build reads, in order; `complete` is false when one could not be read.
struct shipped {
    std::vector<std::optional<csv_table>> tables;
    bool complete = true;
};

// A file that cannot be read still takes its slot, as an empty optional, so `tables[k]` stays
// matched to the k-th name of the list.
shipped read_shipped(platform::engine& e, std::initializer_list<std::pair<const char*, std::size_t>> files) {
    shipped s;
    for (const auto& [name, min_fields] : files) {
        s.tables.push_back(csv_table::read(e.data_dir, name, min_fields, engine_log(e)));
        if (!s.tables.back()) s.complete = false;
    }
    return s;
}

// The cache rule for one group: `build` makes the map from the shipped files it reads.
template <class Map, class Build>
Map load_or_build(platform::engine& e, const char* cache, Build&& build) {
    const std::string path = cache_path(e, cache);
    if (platform::protected_exists(path)) {
        // An empty result falls out of both blocks into the build below, which then writes over
        // the same path.
        if (auto payload = platform::protected_read(path, engine_log(e))) {
            e.log(std::string(cache) + " loaded");
            return payload->template get<Map>();
        }
    }
    bool complete = true;
    Map m = build(complete);
    if (!complete) {
        e.log(std::string(cache) + " not written: shipped data missing");
        return m;
    }
    // The map is returned whether or not the write succeeds; only the log line depends on it.
    if (platform::protected_write(path, nlohmann::json(m), engine_log(e)))
        e.log(std::string(cache) + " first created");
    return m;
}

}  // namespace

void load_or_build_exp_table(platform::engine& e) {
    e.state<data_tables>().c_exp_req_map = load_or_build<c_exp_req_map>(e, exp_cache_file, [&e](bool& complete) {
        auto s = read_shipped(e, {{"data_exp.csv", 11}});
        complete = s.complete;
        return s.tables[0] ? build_exp_table(*s.tables[0]) : c_exp_req_map{};
    });
}

void load_or_build_evo_tables(platform::engine& e) {
    e.state<data_tables>().c_evo_map = load_or_build<c_evo_map>(e, evo_cache_file, [&e](bool& complete) {
        auto s = read_shipped(e, {{"evo\\et1.csv", 2}, {"evo\\ereq1.csv", 12}, {"evo\\dnat.csv", 2}});
        complete = s.complete;
        // A missing table reaches the builder as null instead of stopping the build. The pointers
        // look into `s`, which lives until the lambda returns.
        const auto ptr = [&s](std::size_t k) { return s.tables[k] ? &*s.tables[k] : nullptr; };
        return build_evo_tables(ptr(0), ptr(1), ptr(2));
    });
}

void load_or_build_base_stat_table(platform::engine& e) {
    e.state<data_tables>().base_stat_map =
        load_or_build<base_stat_map>(e, base_stat_cache_file, [&e](bool& complete) {
            auto s = read_shipped(e, {{"data_stat_p.csv", 18}});
            complete = s.complete;
            return s.tables[0] ? build_base_stat_table(*s.tables[0]) : base_stat_map{};
        });
}

void load_or_build_item_table(platform::engine& e) {
    e.state<data_tables>().base_item_all_map =
        load_or_build<base_item_all_map>(e, item_cache_file, [&e](bool& complete) {
            auto s = read_shipped(e, {{"data_item.csv", 7}});
            complete = s.complete;
            return s.tables[0] ? build_item_table(*s.tables[0]) : base_item_all_map{};
        });
}

}  // namespace core
