// The sound manifest: every sound the game names is there, of the right kind, and bad rows are
// reported with their line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "assets/sounds.hpp"
#include "assets/synth_music.hpp"
#include "platform/audio.hpp"

namespace {

// Reads the whole manifest from the data folder and returns its entries. The reporter gathers the
// reader's messages into a local list, which is copied out only when the caller passes a log, so
// tests that want just the entries can call it without arguments.
std::vector<assets::sound_entry> manifest(std::vector<std::string>* log = nullptr) {
    std::vector<std::string> lines;
    auto v = assets::read_sounds(STARCREW_DATA_DIR, [&](const std::string& l) { lines.push_back(l); });
    if (log) *log = lines;
    return v;
}

}  // namespace

TEST(sounds_manifest, loads_cleanly_with_every_numbered_sound) {
    std::vector<std::string> log;
    const auto entries = manifest(&log);
    // The message after << is evaluated only when the expectation fails, so front() is not reached
    // on an empty log.
    EXPECT_TRUE(log.empty()) << log.front();

    // Together the ranges name 55 numbers, with gaps such as 10 to 12 and 63. The check runs one
    // way: a missing number fails, while an extra one in the manifest is allowed.
    std::set<int> required;
    for (int n = 0; n <= 9; ++n) required.insert(n);
    for (int n : {13, 16, 17, 30, 31}) required.insert(n);
    for (int n = 21; n <= 27; ++n) required.insert(n);
    for (int n = 35; n <= 62; ++n) required.insert(n);
    for (int n = 64; n <= 68; ++n) required.insert(n);
    // These numbers must be music and any other number must be an effect, so a new music track has
    // to be added here as well.
    const std::set<int> music = {8, 21, 22, 23, 24, 25, 26, 27, 30, 31};

    std::set<int> numbers;
    std::set<std::string> names;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        // insert().second is false for a value already in the set, so a number or name used twice
        // fails at its second row.
        EXPECT_TRUE(numbers.insert(e.number).second);
        EXPECT_TRUE(names.insert(e.name).second);
        EXPECT_EQ(e.music, music.count(e.number) == 1);
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test.
        EXPECT_EQ(e.name.rfind(e.music ? "bgm_" : "snd_", 0), 0u);
        EXPECT_FALSE(e.role.empty());
    }
    for (int n : required) EXPECT_EQ(numbers.count(n), 1u) << "sound " << n << " missing";
}

TEST(sounds_manifest, recipes_fit_their_length) {
    for (const auto& e : manifest()) {
        SCOPED_TRACE(e.name);
        const auto& r = e.recipe;
        if (e.music) {
            // The loop is whole bars at the stated tempo.
            EXPECT_NEAR(assets::music_loop_length(r), r.length, 0.001);
            const auto& scales = assets::music_scales();
            EXPECT_NE(std::find(scales.begin(), scales.end(), r.text("scale", "")), scales.end());
            // The added slash closes the last voice, so the loop needs no extra step after it.
            // With "a/b" the text becomes "a/b/" and both a and b are looked up. An empty voices
            // text leads to a lookup of the empty name.
            std::string voices = r.text("voices", "") + "/", cur;
            for (char c : voices) {
                if (c != '/') {
                    cur.push_back(c);
                    continue;
                }
                const auto& known = assets::music_voices();
                EXPECT_NE(std::find(known.begin(), known.end(), cur), known.end()) << cur;
                cur.clear();
            }
            continue;
        }
        // An effect's envelope (and its last chime note) ends inside its length.
        const auto env = r.numbers("env");
        // Stops here when the count is wrong, because env[0] to env[2] are read below.
        ASSERT_EQ(env.size(), 3u);
        // The last note starts after one step fewer than there are notes. The default four notes
        // with the default step of 0.06 give 3 * 0.06 = 0.18 s, and the envelope's three parts are
        // added to that.
        const double notes = r.generator == "chime" ? double(r.numbers("notes", {0, 4, 7, 12}).size() - 1) : 0;
        const double end = notes * r.number("step", 0.06) + env[0] + env[1] + env[2];
        // The small allowance absorbs floating-point rounding when the parts add up to exactly the
        // stated length.
        EXPECT_LE(end, r.length + 1e-9);
        EXPECT_GE(end, r.length * 0.7) << "silence at the end";
    }
}

TEST(sounds_manifest, bad_rows_are_refused_with_a_reason) {
    struct row_case {
        const char* line;
        const char* why;
    };
    // The fields run number, name, kind, generator, length, gain, parameters, role. The first row
    // has only seven; the others have eight and break one field or the match between two. The last
    // shows that parameters depend on the generator: notes passes for chime further down.
    const row_case cases[] = {
        {"1,snd_a,sfx,blip,0.1,0.5,pitch=440", "expected 8 fields"},
        {"x,snd_a,sfx,blip,0.1,0.5,pitch=440,role", "bad number"},
        {"1,,sfx,blip,0.1,0.5,pitch=440,role", "empty name"},
        {"1,snd_a,sound,blip,0.1,0.5,pitch=440,role", "kind must be"},
        {"1,snd_a,sfx,seq,0.1,0.5,pitch=440,role", "does not fit"},
        {"1,bgm_a,music,blip,10,0.5,tempo=120,role", "does not fit"},
        {"1,snd_a,sfx,blip,0,0.5,pitch=440,role", "bad length"},
        {"1,snd_a,sfx,blip,0.1,1.5,pitch=440,role", "gain"},
        {"1,snd_a,sfx,blip,0.1,0.5,pich=440,role", "unknown parameter"},
        {"1,snd_a,sfx,blip,0.1,0.5,pitch,role", "bad parameter"},
        {"1,bgm_a,music,seq,8,0.5,tempo=120|notes=0/4,role", "unknown parameter"},
    };
    for (const auto& c : cases) {
        assets::sound_entry e;
        std::string why;
        EXPECT_FALSE(assets::parse_sound_row(c.line, e, why)) << c.line;
        // Looks for a fragment of the reason, so the rest of the wording may change without
        // breaking the test.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.line << " -> " << why;
    }
    assets::sound_entry e;
    std::string why;
    // A good row, to show that the parser does not simply refuse everything. A bar separates
    // parameters and a slash separates the numbers within one.
    ASSERT_TRUE(assets::parse_sound_row("5,snd_a,sfx,chime,0.3,0.5,pitch=440|notes=0/7,a bell", e, why)) << why;
    EXPECT_EQ(e.recipe.numbers("notes"), (std::vector<double>{0, 7}));
    EXPECT_NE(e.recipe.seed, 0u);  // seeded by the name when no seed is given
}

TEST(sounds_manifest, every_sound_reaches_the_audio_by_number_and_name) {
    platform::headless_audio a;
    std::vector<std::string> log;
    const int n = assets::load_sounds(a, STARCREW_DATA_DIR, [&](const std::string& l) { log.push_back(l); });
    EXPECT_TRUE(log.empty());
    // Every entry must have been loaded before the lookups below mean anything.
    ASSERT_EQ(n, int(manifest().size()));
    for (const auto& e : manifest()) {
        EXPECT_EQ(a.find(e.name), e.number);
        // Must hold before the next two lines dereference the result.
        ASSERT_NE(a.info(e.number), nullptr);
        EXPECT_EQ(a.info(e.number)->music, e.music);
        EXPECT_DOUBLE_EQ(a.info(e.number)->length, e.recipe.length);
    }
    EXPECT_EQ(a.find("snd_missing"), -1);
}
