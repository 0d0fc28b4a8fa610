// The replay tool: its script format, exit codes and dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/replay/replay.hpp"

namespace {

// The process id in the name keeps test processes running side by side out of each other's folder.
// Clearing the folder first means a dump left by an earlier process with the same id cannot pass
// for output of this run.
std::string temp_dir(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("starcrew_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

// The tool runs through the shell with both output streams discarded, so the callers judge it by
// its exit code and by the files it writes.
int run_replay(const std::string& args) {
    const std::string cmd = std::string(STARCREW_REPLAY_BIN) + " " + args + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    // std::system returns a wait status, in which the exit code is packed with other bits. The
    // macro takes the code out, so that it can be compared with 2 or 0.
    return WEXITSTATUS(rc);
}

TEST(ReplayScript, MalformedLinesAreRefusedWithTheirLineNumber) {
    struct row {
        std::string text;
        std::string error;
    };
    // Comment lines and blank lines count in the numbering: in the second row the bad line is the
    // third, after a comment and an empty line. The huge drag length and frame number test the
    // upper limits; 18446744073709551615 is the largest 64-bit unsigned value, so it has to be
    // refused without wrapping round.
    const row rows[] = {
        {"1 tap 10 20\n2 bogus\n", "line 2: unknown verb bogus"},
        {"# comment\n\nx tap 1 2\n", "line 3: expected FRAME VERB ARGS"},
        {"5 tap 10\n", "line 1: tap needs X Y"},
        {"5 drag 0 0 10 10 0\n", "line 1: drag needs a whole number of frames N >= 1"},
        {"3 drag 240 750 240 50 19999999990\n", "line 1: drag lasts at most 1800 frames"},
        {"18446744073709551615 tap 1 2\n", "line 1: frame 18446744073709551615 is past 2592000, a day of play"},
        {"5 network maybe\n", "line 1: network needs on or off"},
        {"5 clock 2026-13-01T00:00:00\n", "line 1: clock needs YYYY-MM-DDTHH:MM:SS"},
        {"5 touch 2 1 1\n", "line 1: touch needs 1 X Y or 1 up"},
    };
    for (const row& r : rows) {
        std::string error;
        EXPECT_FALSE(replay::parse_script(r.text, error).has_value()) << r.text;
        EXPECT_EQ(error, r.error);
    }
    std::string error;
    // Five lines give five entries: the drag counts once although it lasts 5 frames, and the text
    // after # on the first line adds nothing.
    auto ok = replay::parse_script("0 tap 1 2 # a tap\n3 drag 1 2 3 4 5\n4 touch 1 up\n6 key F1\n7 video-a ready\n",
                                   error);
    ASSERT_TRUE(ok.has_value()) << error;
    EXPECT_EQ(ok->size(), 5u);
}

TEST(ReplayRun, ExitCodesAndAValidDump) {
    const std::string dir = temp_dir("replay");
    const std::string script = dir + "/s.txt";
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before the tool opens it.
    std::ofstream(script) << "1 tap 100 100\n2 bogus 1\n";
    EXPECT_EQ(run_replay("--save-dir " + dir + " --script " + script), 2);
    EXPECT_EQ(run_replay("--frames 3"), 2);  // no save folder
    EXPECT_EQ(run_replay("--save-dir " + dir + " --os windows"), 2);

    std::ofstream(script) << "1 tap 100 100\n";
    const std::string dump = dir + "/d.json", early = dir + "/e.json";
    ASSERT_EQ(run_replay("--save-dir " + dir + " --script " + script + " --dump " + dump + " --dump-at 1:" + early), 0);
    // Both dumps come from the one run above, the early one asked for at frame 1, and both must
    // have the same form.
    for (const auto& [file, frame] : {std::pair{dump, 3}, std::pair{early, 1}}) {
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        // With exceptions turned off, broken JSON comes back as a discarded value, which the next
        // check reports with the file's name.
        const auto j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << file;
        EXPECT_EQ(j["frame"], frame);  // without --frames: the script's last frame + 1
        for (const char* k : {"scene", "frame_rate", "saves", "instances", "log", "audio", "analytics",
                              "leaderboard", "urls", "message_boxes"})
            EXPECT_TRUE(j.contains(k)) << k;
        for (const char* k : {"pdm", "pcd", "wmg", "pzd"}) EXPECT_TRUE(j["saves"].contains(k)) << k;
        // This has to stop the test when the list is empty, because indexing a const JSON array
        // past its end is undefined.
        ASSERT_FALSE(j["instances"].empty());
        for (const char* k : {"image_alpha", "image_xscale", "image_yscale", "image_angle", "speed", "direction"})
            EXPECT_TRUE(j["instances"][0].contains(k)) << k;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
