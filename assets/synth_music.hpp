#pragma once
// Music from a small sequencer: a chord progression in a scale, a form of four-bar sections,
// and voices (bass, pad, arpeggio, lead, bell, drums) whose patterns and melodies are drawn from
// the recipe's seed. The piece is one seamless loop.
#include <string>
#include <vector>

#include "assets/synth.hpp"

namespace assets {

// Parameters: tempo (beats a minute), bars (of four beats), scale, root (a MIDI note number),
// voices ("/"-joined), seed; optional prog and progb (the chord degrees of the A and B
// sections, "1-6-4-5"), form ("AABA"), echo (feedback 0 .. 0.7), lead (square, pulse, triangle
// or saw).
const std::vector<std::string>& music_params();
const std::vector<std::string>& music_voices();
const std::vector<std::string>& music_scales();

// Seconds of one pass of the loop: bars × 4 beats at the tempo.
double music_loop_length(const synth_recipe& r);

// The loop: mono, exactly length × rate samples. What rings on past the end is folded back onto
// the start, so playing it on repeat has no seam.
std::vector<float> synth_music(const synth_recipe& r, int rate);

}  // namespace assets
