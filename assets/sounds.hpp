#pragma once
// The game's sounds: data/sounds.csv read into recipes, rendered by the effect generators and the
// music sequencer, and handed to the audio layer. Rendering is deterministic per entry.
#include <string>
#include <vector>

#include "assets/synth.hpp"
#include "platform/audio.hpp"
#include "platform/log_fn.hpp"

namespace assets {

// One row of sounds.csv: number, name, kind, generator, length, gain, params, role.
struct sound_entry {
    int number = -1;
    std::string name;
    bool music = false;
    double gain = 1;
    synth_recipe recipe;  // generator, length, params, seed
    std::string role;
    int line = 0;  // 0-based line in the file
};

// Reads `<data_dir>/sounds.csv`. Bad rows are logged with file and line and skipped.
std::vector<sound_entry> read_sounds(const std::string& data_dir, const platform::log_fn& log);
// Parses one row; on failure returns false and says why.
bool parse_sound_row(const std::string& line, sound_entry& out, std::string& why);

// The samples of one entry at a rate: mono, exactly length × rate, peak at 0.89 × gain.
std::vector<float> render_sound(const sound_entry& s, int rate);

// Adds every sound of the manifest to the audio (rendered later, when a backend needs the
// samples); returns how many.
int load_sounds(platform::audio& a, const std::string& data_dir, const platform::log_fn& log);

}  // namespace assets
