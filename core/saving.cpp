/*
 * Loads the four saved maps, creating new ones where a file is absent or unusable, and collects
 * save requests so that they are written together. `save_one` and `save_all` just mark files in a
 * queue kept in the engine's state; the first request registers `write_pending_saves` as an end
 * step, which writes what is marked. Since contents are read at that moment, changes made after a
 * request but before the write are saved too. The crew map has to be loaded before the player
 * data, which counts its records.
 */
#include "core/saving.hpp"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "platform/fonts.hpp"
#include "platform/protected_file.hpp"

namespace core {

hooks& core_hooks(platform::engine& e) { return e.state<hooks>(); }

std::string save_path(platform::engine& e, const std::string& name) {
    return (std::filesystem::path(e.save_dir) / name).string();
}

namespace {

// Positions in this array index the `dirty` and `written` flags and the first half of each
// `when_written` entry.
constexpr const char* save_files[] = {wm_save_file, crew_save_file, puzzle_save_file, data_save_file};

// The returned function holds a reference to the engine and must not outlive it.
platform::log_fn logger(platform::engine& e) {
    return [&e](const std::string& line) { e.log(line); };
}

// Any name other than the first three yields the player data, so pass only names from
// `save_files`.
nlohmann::json payload(globals& gl, const std::string& file) {
    if (file == wm_save_file) return gl.p_wm_map;
    if (file == crew_save_file) return gl.p_cha_map;
    if (file == puzzle_save_file) return gl.p_puzzle_map;
    return gl.p_data_map;
}

// What this frame asked to write.
struct pending_saves {
    bool all = false;  // a save_all
    bool dirty[std::size(save_files)] = {};
    std::vector<std::pair<size_t, std::string>> when_written;  // file index, line
    // `all` need not be tested, because `save_all` also sets every dirty flag.
    bool any() const {
        for (bool d : dirty)
            if (d) return true;
        return false;
    }
};

struct save_queue {
    bool hooked = false;  // write_pending_saves is one of the engine's end steps
    uint64_t save_all_calls = 0;
    pending_saves pending;
};

save_queue& queue(platform::engine& e) {
    save_queue& q = e.state<save_queue>();
    if (!q.hooked) {
        // Guards against registering the end step more than once.
        q.hooked = true;
        e.add_end_step(write_pending_saves);
    }
    return q;
}

// Returns the array's size, one past the last index, for an unknown name.
size_t file_index(const std::string& file) {
    for (size_t k = 0; k < std::size(save_files); ++k)
        if (file == save_files[k]) return k;
    return std::size(save_files);
}

template <class T>
bool load(platform::engine& e, const std::string& file, T& into, const platform::content_check& check = {}) {
    auto j = platform::protected_read(save_path(e, file), logger(e), check);
    if (!j) return false;
    // `into` stays untouched if the read fails. After a good read it is reset first, since
    // `from_json` skips missing keys and old values would otherwise remain.
    into = T{};
    from_json(*j, into);
    return true;
}

// A world map whose cell-state grid cannot be read is as unusable as a damaged file.
std::string readable_state_grid(const nlohmann::json& j) {
    // Parses the grid only to test it; the loaded text is parsed again for use.
    const auto it = j.is_object() ? j.find("wmg_mi_state") : j.end();
    if (it == j.end() || !it->is_string() || !platform::ds_grid::from_text(it->get<std::string>()))
        return "has a cell-state grid that cannot be read";
    return {};
}

}  // namespace

void save_one(platform::engine& e, const std::string& file, const std::string& when_written) {
    const size_t k = file_index(file);
    if (k == std::size(save_files)) {
        e.log("save_one: no saved file " + file);
        return;
    }
    pending_saves& p = queue(e).pending;
    // Several requests for one file in a frame lead to a single write, though each keeps its own
    // log line.
    p.dirty[k] = true;
    if (!when_written.empty()) p.when_written.emplace_back(k, when_written);
}

void save_all(platform::engine& e) {
    save_queue& q = queue(e);
    ++q.save_all_calls;
    q.pending.all = true;
    for (bool& d : q.pending.dirty) d = true;
}

// Reads the state directly, so merely asking does not register the end step.
bool save_pending(platform::engine& e) { return e.state<save_queue>().pending.any(); }

uint64_t save_all_calls(platform::engine& e) { return e.state<save_queue>().save_all_calls; }

void write_pending_saves(platform::engine& e) {
    save_queue& q = e.state<save_queue>();
    if (!q.pending.any()) return;
    // The queue is taken and emptied before writing, so a request made meanwhile waits for the
    // next pass. The explicit reset is needed because moving leaves the flags set.
    const pending_saves asked = std::move(q.pending);
    q.pending = pending_saves{};

    globals& gl = g(e);
    // Only `save_all` turns the live grid into text. A `save_one` of the world map writes the text
    // already stored, so its caller must refresh that first.
    if (asked.all) gl.p_wm_map.wmg_mi_state = gl.wmg_mi_state.to_text();
    std::vector<nlohmann::json> payloads;
    std::vector<size_t> which;
    for (size_t k = 0; k < std::size(save_files); ++k)
        if (asked.dirty[k]) {
            payloads.push_back(payload(gl, save_files[k]));
            which.push_back(k);
        }
    std::vector<platform::protected_job> jobs;
    // The jobs point into `payloads`, so this loop must wait until that vector has stopped
    // growing; a later push could move its elements.
    for (size_t i = 0; i < which.size(); ++i) jobs.push_back({save_path(e, save_files[which[i]]), &payloads[i], {}});
    const std::vector<bool> ok = platform::protected_write_all(jobs, logger(e));

    // Maps results back to file positions: with files 0 and 2 dirty, `which` is {0, 2} and `ok[1]`
    // belongs to file 2.
    bool written[std::size(save_files)] = {};
    for (size_t i = 0; i < which.size(); ++i) written[which[i]] = ok[i];
    for (const auto& [k, line] : asked.when_written)
        if (written[k]) e.log(line);
    if (!asked.all) return;
    // After a `save_all` every file was in the batch, so one false flag means a failed write.
    if (std::all_of(std::begin(written), std::end(written), [](bool w) { return w; }))
        e.log("GAME SAVED");
    else
        e.log("game not saved: a file could not be written");
}

void update_save_formation(platform::engine& e, const std::vector<double>& holder_formation_pos) {
    auto& list = g(e).crew_data_map_list();
    // Stops at the shorter list. Records are shared, so objects holding one see the new position
    // at once.
    for (size_t i = 0; i < holder_formation_pos.size() && i < list.size(); ++i)
        list[i]->formation_pos = holder_formation_pos[i];
    save_all(e);
}

void load_or_create_world_map(platform::engine& e) {
    globals& gl = g(e);
    if (platform::protected_exists(save_path(e, wm_save_file)) &&
        load(e, wm_save_file, gl.p_wm_map, readable_state_grid)) {
        auto grid = platform::ds_grid::from_text(gl.p_wm_map.wmg_mi_state);
        gl.wmg_mi_state = grid ? *grid : platform::ds_grid(1, 1);
        e.log("wmg.gms load");
        return;
    }
    // Both the map and the live grid are reset, since a failed load may leave earlier contents in
    // them.
    gl.p_wm_map = core::p_wm_map{};
    gl.wmg_mi_state = platform::ds_grid(1, 1);
    // An installed hook replaces the default branch, so storing the grid text and requesting the
    // save are then left to it.
    if (auto& h = core_hooks(e).new_world_map) {
        h(e);
    } else {
        gl.p_wm_map.wmg_mi_state = gl.wmg_mi_state.to_text();
        save_one(e, wm_save_file);
    }
}

void load_or_create_crew_map(platform::engine& e) {
    globals& gl = g(e);
    if (platform::protected_exists(save_path(e, crew_save_file)) && load(e, crew_save_file, gl.p_cha_map)) return;
    gl.p_cha_map = core::p_cha_map{};
    // Every crew-side kind starts undiscovered.
    for (const auto& [kind, row] : e.state<data_tables>().base_stat_map.records)
        if (kind.find("p_") != std::string::npos) gl.p_cha_map.crew_unlocked_map[kind] = 0;
    // Runs before the save request but after the kinds are listed, so it can rely on
    // `crew_unlocked_map` being filled.
    if (auto& h = core_hooks(e).new_crew_records) h(e);
    save_one(e, crew_save_file);
}

void load_or_create_puzzle_map(platform::engine& e) {
    globals& gl = g(e);
    if (platform::protected_exists(save_path(e, puzzle_save_file)) && load(e, puzzle_save_file, gl.p_puzzle_map))
        return;
    gl.p_puzzle_map = core::p_puzzle_map{};
    save_one(e, puzzle_save_file);
}

void load_or_create_player_data(platform::engine& e) {
    globals& gl = g(e);
    if (!(platform::protected_exists(save_path(e, data_save_file)) && load(e, data_save_file, gl.p_data_map))) {
        gl.p_data_map = core::p_data_map{};
        // Needs the crew list to be in place already; otherwise the total would be 0.
        gl.p_data_map.cabin_total = static_cast<double>(gl.crew_data_map_list().size());
        gl.p_data_map.r_last_reward_datetime = e.clock.now();
        save_one(e, data_save_file);
    }
    // Loaded and new data both pass here, so the live settings match the map. The language must be
    // copied before the font is chosen from it.
    gl.vol_sfx = gl.p_data_map.vol_sfx;
    gl.vol_bgm = gl.p_data_map.vol_bgm;
    gl.r_language = gl.p_data_map.r_language;
    set_lang_font(e);
}

void set_lang_font(platform::engine& e) {
    globals& gl = g(e);
    const bool cjk = gl.r_language == "cn" || gl.r_language == "zh";
    gl.lang_font = platform::fonts(e).find(cjk ? "font_cjk" : "font_latin");
}

}  // namespace core
