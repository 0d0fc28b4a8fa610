/*
 * Reads sounds.csv into checked recipes and registers them with the audio layer as sounds that can
 * be rendered on request. read_sounds passes each line to parse_sound_row and keeps the rows whose
 * number and name are still free. load_sounds then registers a callback per entry, which runs
 * render_sound at whatever rate it is given. The seed is fixed at parse time, so rendering an
 * entry again gives the same samples.
 */
#include "assets/sounds.hpp"

#include <algorithm>
#include <cstdlib>

#include "assets/synth_music.hpp"
#include "platform/data_files.hpp"

namespace assets {

namespace {
constexpr const char* manifest = "sounds.csv";

// 64-bit FNV-1a. Unlike std::hash, its result is fixed by the algorithm, so a name gives the same
// seed on every platform.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

bool parse_double(const std::string& s, double& out) {
    // Without this test an empty field would pass as 0, since strtod stops at once on the
    // terminating null.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole text must be consumed: "1.5" passes, "1.5x" does not.
    return end && *end == '\0';
}

// Goes through double, so "3.0" and "1e3" count as integers while "2.5" fails.
bool parse_int(const std::string& s, int& out) {
    double d = 0;
    if (!parse_double(s, d) || d != static_cast<double>(static_cast<int>(d))) return false;
    out = static_cast<int>(d);
    return true;
}
}  // namespace

bool parse_sound_row(const std::string& line, sound_entry& out, std::string& why) {
    const std::vector<std::string> f = platform::split_csv_line(line);
    if (f.size() != 8) return why = "expected 8 fields, found " + std::to_string(f.size()), false;
    // Fields are collected in a local entry, so out is untouched when any check fails.
    sound_entry s;
    if (!parse_int(f[0], s.number) || s.number < 0) return why = "bad number \"" + f[0] + "\"", false;
    s.name = f[1];
    if (s.name.empty()) return why = "empty name", false;
    if (f[2] != "sfx" && f[2] != "music") return why = "kind must be sfx or music", false;
    s.music = f[2] == "music";
    s.recipe.generator = f[3];
    if (s.music ? f[3] != "seq" : !is_effect_generator(f[3]))
        return why = "generator \"" + f[3] + "\" does not fit kind " + f[2], false;
    if (!parse_double(f[4], s.recipe.length) || s.recipe.length <= 0)
        return why = "bad length \"" + f[4] + "\"", false;
    if (!parse_double(f[5], s.gain) || s.gain <= 0 || s.gain > 1)
        return why = "gain must be above 0 and at most 1", false;
    // The accepted keys depend on the generator, so a misspelt or misplaced parameter rejects the
    // row instead of being ignored.
    const std::vector<std::string>& known = s.music ? music_params() : effect_params(f[3]);
    size_t start = 0;
    const std::string& p = f[6];
    // "pitch=880|duty=0.25" gives two pairs. A trailing bar is harmless, but an empty piece
    // between two bars fails for lack of '='. A repeated key keeps its last value.
    while (start < p.size()) {
        size_t bar = p.find('|', start);
        if (bar == std::string::npos) bar = p.size();
        const std::string kv = p.substr(start, bar - start);
        start = bar + 1;
        const size_t eq = kv.find('=');
        if (eq == std::string::npos || eq == 0) return why = "bad parameter \"" + kv + "\"", false;
        const std::string key = kv.substr(0, eq);
        if (std::find(known.begin(), known.end(), key) == known.end())
            return why = "unknown parameter \"" + key + "\" for " + f[3], false;
        s.recipe.params[key] = kv.substr(eq + 1);
    }
    // Without an explicit seed, renaming a sound changes its noise.
    s.recipe.seed = s.recipe.has("seed") ? static_cast<uint64_t>(s.recipe.number("seed", 1)) : fnv1a(s.name);
    s.role = f[7];
    out = std::move(s);
    return true;
}

std::vector<sound_entry> read_sounds(const std::string& data_dir, const platform::log_fn& log) {
    std::vector<sound_entry> out;
    const auto lines = platform::read_data_lines(data_dir, manifest);
    if (!lines) {
        if (log) log(std::string(manifest) + ": cannot be read");
        return out;
    }
    for (size_t i = 0; i < lines->size(); ++i) {
        sound_entry s;
        std::string why;
        const std::string where = std::string(manifest) + " line " + std::to_string(i) + ": ";
        if (!parse_sound_row((*lines)[i], s, why)) {
            if (log) log(where + why);
            continue;
        }
        // The first accepted row wins; a clash on either number or name is enough to drop the
        // later one.
        const bool taken = std::any_of(out.begin(), out.end(), [&](const sound_entry& o) {
            return o.number == s.number || o.name == s.name;
        });
        if (taken) {
            if (log) log(where + "number or name used twice");
            continue;
        }
        s.line = static_cast<int>(i);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<float> render_sound(const sound_entry& s, int rate) {
    std::vector<float> pcm = s.music ? synth_music(s.recipe, rate) : synth_effect(s.recipe, rate);
    // Music is passed as a non-effect, so it is levelled but gets no fade at its end.
    finish_sound(pcm, s.gain, !s.music, rate);
    return pcm;
}

int load_sounds(platform::audio& a, const std::string& data_dir, const platform::log_fn& log) {
    const std::vector<sound_entry> entries = read_sounds(data_dir, log);
    for (const sound_entry& s : entries)
        a.add_sound({s.number, s.name, s.music, s.recipe.length},
                    [s](int rate) { return render_sound(s, rate); });
    return static_cast<int>(entries.size());
}

}  // namespace assets
