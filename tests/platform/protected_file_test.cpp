// Protected files: exact round trips, damage found and the .bak loaded, damaged files set aside,
// and writes that fail midway leaving the last good file alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <random>
#include <vector>

#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/grid.hpp"
#include "platform/protected_file.hpp"
#include "platform/value.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::ds_grid;
using platform::protected_exists;
using platform::protected_read;
using platform::protected_write;
using platform::value;

namespace {

// A saved map shaped like the game's: nested records, lists of maps, mixed values, a grid text.
struct crew_record {
    std::string name;
    double exp = 0;
    std::vector<int> slots;
    // Compares the numbers exactly, without a tolerance, so a save that lost the last bits of a
    // double is noticed.
    bool operator==(const crew_record&) const = default;
};
// The json library finds to_json and from_json by the namespace of their argument, so they have to
// stay in the same namespace as the struct.
void to_json(json& j, const crew_record& r) { j = json{{"name", r.name}, {"exp", r.exp}, {"slots", r.slots}}; }
void from_json(const json& j, crew_record& r) {
    // at() throws on a missing key, so a lost field stops the test instead of quietly leaving a
    // default value.
    j.at("name").get_to(r.name);
    j.at("exp").get_to(r.exp);
    j.at("slots").get_to(r.slots);
}

struct save_map {
    double gold = 0;
    std::int64_t calendar = 0;
    std::string language;
    std::vector<crew_record> crew_data_map_list;
    std::map<std::string, value> story_map;
    std::map<std::string, std::vector<double>> bonus_list_map;
    std::string wmg_mi_state;  // grid text
    bool operator==(const save_map&) const = default;
};
void to_json(json& j, const save_map& m) {
    // These keys have to match those in from_json below; the language field, for one, is stored as
    // r_language.
    j = json{{"gold", m.gold},
             {"calendar", m.calendar},
             {"r_language", m.language},
             {"crew_data_map_list", m.crew_data_map_list},
             {"story_map", m.story_map},
             {"bonus_list_map", m.bonus_list_map},
             {"wmg_mi_state", m.wmg_mi_state}};
}
void from_json(const json& j, save_map& m) {
    j.at("gold").get_to(m.gold);
    j.at("calendar").get_to(m.calendar);
    j.at("r_language").get_to(m.language);
    j.at("crew_data_map_list").get_to(m.crew_data_map_list);
    j.at("story_map").get_to(m.story_map);
    j.at("bonus_list_map").get_to(m.bonus_list_map);
    j.at("wmg_mi_state").get_to(m.wmg_mi_state);
}

// Three of the six cells are set and the rest keep their default. The text cell holds commas,
// bars, a quote and a line break, which would break a grid text that did not protect its own
// separators.
ds_grid sample_grid() {
    ds_grid g(3, 2);
    g.set(0, 0, 0.1 * 3);
    g.set(1, 0, "中文,|#\n\"");
    g.set(2, 1, 2);
    return g;
}

save_map sample_map() {
    save_map m;
    // 0.1 * 3 is not the double nearest to 0.3, so it survives only if enough digits are written.
    m.gold = 0.1 * 3;
    // This is 2^53 + 1; a trip through a double would turn it into a neighbouring even number.
    m.calendar = 9007199254740993;  // not a double: must stay an integer
    m.language = "cn";
    m.crew_data_map_list = {{"小明", 1.0 / 3, {0, -4, 20}}, {"Ann \"Ace\", 2nd|#", 1e-300, {}}};
    // Mixes numbers and texts in one map, and adds an empty key and a negative zero as edge cases.
    m.story_map = {{"0tutcab_1b", 1}, {"efield_1", 0}, {"note", "繁體，簡體\nline"}, {"", -0.0}};
    m.bonus_list_map = {{"p_2_7", {0.1, 0.2, 0.1 + 0.2}}, {"empty", {}}};
    m.wmg_mi_state = sample_grid().to_text();
    return m;
}

// The letter follows the version, 'b' for 1 and 'c' for 2, so two versions differ through the
// whole text and not just in one digit. Letters repeat every 26 versions, but the version number
// still tells them apart.
json payload(int version) { return json{{"version", version}, {"text", std::string(500, 'a' + version % 26)}}; }

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The lowercase hex BLAKE2b-256 of a payload, computed here independently of the writer.
std::string digest_hex_of(const std::string& body) {
    // A negative result means that the library could not start; the empty string then fails the
    // caller's comparison. Calling it again after a first success does no harm.
    if (sodium_init() < 0) return "";
    unsigned char digest[crypto_generichash_BYTES];
    // The null key of length 0 makes this the plain, unkeyed hash.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                       nullptr, 0);
    // Two hex digits for each digest byte and one place for the closing zero, which lets the array
    // be returned as a string.
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

// Gives each test a new directory of its own with the paths of one save and its .bak, and collects
// the log lines of the calls under test. Nothing is created at those paths until a test writes.
class ProtectedFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the string must be writable, and it holds the real
        // directory name afterwards.
        std::string templ = (fs::temp_directory_path() / "protected_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        file = (dir / "pdm.gms").string();
        bak = file + ".bak";
    }
    void TearDown() override { fs::remove_all(dir); }

    platform::log_fn logger() {
        // Captures the fixture by pointer, so the returned function may be used only while the
        // test is running.
        return [this](const std::string& line) { log.push_back(line); };
    }
    bool logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order; sorting lets tests compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Two good saves: the file holds version 2, its .bak version 1.
    void write_two_versions() {
        // The second write is what moves version 1 to the .bak. A failed ASSERT leaves only this
        // helper, not the test that called it. The log is cleared at the end so that tests see
        // only the lines they cause.
        ASSERT_TRUE(protected_write(file, payload(1), logger()));
        ASSERT_TRUE(protected_write(file, payload(2), logger()));
        log.clear();
    }

    fs::path dir;
    std::string file, bak;
    std::vector<std::string> log;
};

TEST_F(ProtectedFile, NestedTypedDataRoundTripsExactly) {
    const save_map m = sample_map();
    ASSERT_TRUE(protected_write(file, m, logger()));
    EXPECT_TRUE(protected_exists(file));
    const auto back = protected_read(file, logger());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, json(m));
    const auto got = back->get<save_map>();
    EXPECT_EQ(got, m);
    EXPECT_EQ(got.gold, 0.1 * 3);
    EXPECT_EQ(got.calendar, 9007199254740993);
    EXPECT_EQ(got.crew_data_map_list[0].name, "小明");
    EXPECT_EQ(got.story_map.at("note").text(), "繁體，簡體\nline");
    // -0.0 == 0.0 is true, so only a comparison of the bits shows that the sign was kept.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.story_map.at("").number()), std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_EQ(got.bonus_list_map.at("p_2_7")[2], 0.1 + 0.2);
    const auto grid = ds_grid::from_text(got.wmg_mi_state);
    ASSERT_TRUE(grid);
    EXPECT_EQ(*grid, sample_grid());
    EXPECT_TRUE(log.empty()) << log.front();
    // A first save has nothing to back up, and no temporary file may be left beside it.
    EXPECT_EQ(files(), std::vector<std::string>{"pdm.gms"});
}

TEST_F(ProtectedFile, LayoutIsTagDigestLineThenTheJson) {
    const json j = sample_map();
    ASSERT_TRUE(protected_write(file, j, logger()));
    const std::string bytes = read_bytes(file);
    const auto newline = bytes.find('\n');
    ASSERT_NE(newline, std::string::npos);
    const std::string header = bytes.substr(0, newline), body = bytes.substr(newline + 1);
    EXPECT_TRUE(std::regex_match(header, std::regex("SCSAVE1 [0-9a-f]{64}"))) << header;
    EXPECT_EQ(body, j.dump());
    // An unkeyed BLAKE2b-256 of the payload: anyone can check it, nothing secret is involved.
    EXPECT_EQ(header.substr(8), digest_hex_of(body));
}

// apply is a plain function pointer, so the lambdas in the table cannot capture anything. It gets
// its own copy of the bytes and returns the damaged version.
struct damage_case {
    const char* name;
    std::string (*apply)(std::string bytes);
};

// Each case is applied to a file holding payload(2). The flipped payload byte falls among the
// repeated letters, so the JSON stays valid and only the digest can reveal it. Other tests use
// entries 0 and 1 by position, so new cases belong at the end.
const damage_case damages[] = {
    {"a flipped payload byte", [](std::string b) { b[b.size() / 2 + 40] ^= 0x01; return b; }},
    {"a flipped digest digit", [](std::string b) { b[10] = b[10] == '0' ? '1' : '0'; return b; }},
    {"a changed format tag", [](std::string b) { b[0] = 'X'; return b; }},
    {"a lost last byte", [](std::string b) { b.pop_back(); return b; }},
    {"an extra byte", [](std::string b) { return b + " "; }},
    {"a cut-off header", [](std::string b) { return b.substr(0, 30); }},
    {"an empty file", [](std::string) { return std::string(); }},
    {"an edited value with its old digest",
     [](std::string b) {
         // The edit keeps the length and leaves valid JSON, so neither a size check nor the parser
         // would notice it. The search only succeeds on a version 2 payload.
         const auto at = b.find("\"version\":2");
         b.replace(at, 11, "\"version\":9");
         return b;
     }},
    {"valid JSON with no header", [](std::string) { return payload(7).dump(); }},
    {"a matching digest over text that is not JSON",
     [](std::string) { return "SCSAVE1 " + digest_hex_of("{\"version\":") + "\n{\"version\":"; }},
};

TEST_F(ProtectedFile, DamageIsFoundAndTheBakIsLoaded) {
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        // Starts each case in an empty directory; a .bad file from the case before would make the
        // next one be named .bad.2.
        fs::remove_all(dir);
        fs::create_directory(dir);
        write_two_versions();
        const std::string damaged = d.apply(read_bytes(file));
        write_bytes(file, damaged);

        const auto back = protected_read(file, logger());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, payload(1));
        EXPECT_TRUE(logged("loaded " + bak));
        // The damaged file is set aside untouched, so the next save cannot push the good .bak out.
        EXPECT_EQ(read_bytes(file + ".bad"), damaged);
        EXPECT_TRUE(protected_exists(file));
        // The good version is back in place, so the file is not missing even for a moment.
        EXPECT_EQ(platform::protected_peek(file), payload(1));
        // The damaged version 2 is out of the way and version 1 is back as the main file, so this
        // write makes version 1 the .bak again.
        ASSERT_TRUE(protected_write(file, payload(3), logger()));
        EXPECT_EQ(protected_read(file, logger()), payload(3));
        EXPECT_EQ(platform::protected_peek(bak), payload(1)) << "the .bak still holds the last good version";
    }
}

TEST_F(ProtectedFile, BothDamagedAreSetAsideAndNothingIsLoaded) {
    write_two_versions();
    // The two files are damaged in different ways, payload and digest, so the kept copies can be
    // told apart below.
    const std::string main_bytes = damages[0].apply(read_bytes(file));
    const std::string bak_bytes = damages[1].apply(read_bytes(bak));
    write_bytes(file, main_bytes);
    write_bytes(bak, bak_bytes);

    EXPECT_FALSE(protected_read(file, logger()));
    EXPECT_TRUE(logged("protected read failed: " + file));
    EXPECT_EQ(files(), (std::vector<std::string>{"pdm.gms.bad", "pdm.gms.bak.bad"}));
    EXPECT_EQ(read_bytes(file + ".bad"), main_bytes);
    EXPECT_EQ(read_bytes(bak + ".bad"), bak_bytes);
    EXPECT_FALSE(protected_exists(file)) << "the caller takes its new-game branch";

    // A second damaged file never replaces the first one set aside.
    ASSERT_TRUE(protected_write(file, payload(5), logger()));
    // The write above was a first save without a .bak, so this damage leaves nothing to fall back
    // on.
    write_bytes(file, "junk");
    log.clear();
    EXPECT_FALSE(protected_read(file, logger()));
    EXPECT_EQ(read_bytes(file + ".bad"), main_bytes);
    EXPECT_EQ(read_bytes(file + ".bad.2"), "junk");
}

// The last argument of protected_write makes it fail after that many bytes. Whatever the point, it
// must report failure, leave both files byte for byte as they were and remove what it had begun.
TEST_F(ProtectedFile, AWriteThatStopsMidwayLeavesTheLastGoodFile) {
    write_two_versions();
    const std::string good = read_bytes(file), good_bak = read_bytes(bak);
    const std::size_t full = good.size() + 20;  // version 3's file is about as long
    // The header has 72 characters, so 71 cuts its last digest digit and 72 stops just before the
    // line break. full * 10 is more than the file holds: all bytes get written, and the write must
    // still fail without replacing anything.
    for (const std::size_t stop : {std::size_t(0), std::size_t(1), std::size_t(71), std::size_t(72), full / 2,
                                   good.size() - 1, full * 10}) {
        SCOPED_TRACE(stop);
        log.clear();
        EXPECT_FALSE(protected_write(file, payload(3), logger(), stop));
        EXPECT_TRUE(logged("protected write failed: " + file));
        EXPECT_EQ(read_bytes(file), good);
        EXPECT_EQ(read_bytes(bak), good_bak);
        EXPECT_EQ(files(), (std::vector<std::string>{"pdm.gms", "pdm.gms.bak"}));
        EXPECT_EQ(protected_read(file, logger()), payload(2));
    }
}

TEST_F(ProtectedFile, AFirstWriteThatFailsLeavesNoFile) {
    EXPECT_FALSE(protected_write(file, payload(1), logger(), 10));
    EXPECT_FALSE(protected_exists(file));
    EXPECT_TRUE(files().empty());
}

// Two failures before any byte is written: text that cannot be turned into JSON, and a folder that
// does not exist. Each must return false with one log line instead of throwing.
TEST_F(ProtectedFile, WritesThatCannotStartFailWithALogLine) {
    write_two_versions();
    const std::string good = read_bytes(file);
    json bad_text = payload(3);
    bad_text["name"] = std::string("\xff\xfe broken UTF-8");
    EXPECT_FALSE(protected_write(file, bad_text, logger()));
    EXPECT_FALSE(protected_write((dir / "no_such_folder" / "pcd.gms").string(), payload(3), logger()));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(read_bytes(file), good);
    EXPECT_EQ(files(), (std::vector<std::string>{"pdm.gms", "pdm.gms.bak"}));
}

// No read comes between the damage and the write, so the writer itself has to check the current
// file before making it the .bak. Otherwise the damaged version 2 would push out the good version
// 1.
TEST_F(ProtectedFile, ADamagedFileIsNotKeptAsBakByTheNextWrite) {
    write_two_versions();
    write_bytes(file, damages[0].apply(read_bytes(file)));
    ASSERT_TRUE(protected_write(file, payload(3), logger()));
    EXPECT_TRUE(logged("set aside"));
    EXPECT_EQ(protected_read(file, logger()), payload(3));
    EXPECT_EQ(platform::protected_peek(bak), payload(1));
    // Peek gives nothing for a damaged file, so the next line checks separately that the file is
    // there.
    EXPECT_EQ(platform::protected_peek(file + ".bad"), std::nullopt);
    EXPECT_TRUE(fs::exists(file + ".bad"));
}

TEST_F(ProtectedFile, MissingFiles) {
    EXPECT_FALSE(protected_exists(file));
    EXPECT_FALSE(protected_read(file, logger()));
    EXPECT_TRUE(logged("does not exist"));
    EXPECT_TRUE(files().empty()) << "nothing to set aside";

    // Only the .bak left: the file was deleted (a write never leaves it missing), so there is no
    // save, whatever the .bak holds.
    write_two_versions();
    fs::remove(file);
    EXPECT_FALSE(protected_exists(file));
    EXPECT_FALSE(protected_read(file, logger()));
    EXPECT_EQ(platform::protected_peek(bak), payload(1)) << "the read leaves the .bak alone";
    // The next write starts a new save: the old .bak is set aside, never kept as this save's.
    ASSERT_TRUE(protected_write(file, payload(3), logger()));
    EXPECT_EQ(protected_read(file, logger()), payload(3));
    EXPECT_EQ(files(), (std::vector<std::string>{"pdm.gms", "pdm.gms.bak.old"}));
    EXPECT_EQ(platform::protected_peek(bak + ".old"), payload(1));
    // With the old .bak renamed to .bak.old, a damaged new save has nothing to fall back on, and
    // the old game cannot come back by surprise.
    write_bytes(file, "junk");
    EXPECT_FALSE(protected_read(file, logger())) << "no fallback to the old save";
}

TEST_F(ProtectedFile, SeveralFilesAreWrittenSideBySideAndAFailureStaysWithItsFile) {
    const std::vector<std::string> names = {"wmg.gms", "pcd.gms", "pzd.gms", "pdm.gms"};
    std::vector<json> payloads;
    for (int k = 0; k < 4; ++k) payloads.push_back(payload(10 + k));
    // Builds the job list anew for each call; only the third file, pzd.gms, gets the stopping
    // point. The jobs point into payloads, so that vector must not grow or go away while they are
    // in use.
    const auto jobs = [&](std::optional<std::size_t> stop_third) {
        std::vector<platform::protected_job> v;
        for (size_t k = 0; k < names.size(); ++k)
            v.push_back({(dir / names[k]).string(), &payloads[k], k == 2 ? stop_third : std::nullopt});
        return v;
    };
    EXPECT_EQ(platform::protected_write_all(jobs(std::nullopt), logger()), std::vector<bool>(4, true));
    for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(platform::protected_peek(dir / names[k]), payloads[k]);
    EXPECT_TRUE(log.empty());

    // Changes the payloads in place, so the next jobs write versions 110 to 113 over 10 to 13.
    for (auto& p : payloads) p["version"] = p["version"].get<int>() + 100;
    // The results are in the order of the jobs, so only the third is false.
    EXPECT_EQ(platform::protected_write_all(jobs(5), logger()), (std::vector<bool>{true, true, false, true}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("pzd.gms"), std::string::npos);
    EXPECT_EQ(platform::protected_peek(dir / "pzd.gms"), payload(12)) << "the failed file keeps its last good state";
    EXPECT_EQ(platform::protected_peek(dir / "pdm.gms"), payloads[3]);
    EXPECT_EQ(platform::protected_peek(dir / "pdm.gms.bak"), payload(13));
}

TEST_F(ProtectedFile, AFileTheReaderCannotUseIsTreatedAsDamaged) {
    write_two_versions();
    // A content check returns an empty string to accept the data, or a reason that goes into the
    // log. Version 2 is intact here but refused, so it is handled like a damaged file and version
    // 1 is loaded.
    const platform::content_check below_two = [](const json& j) {
        return j.at("version").get<int>() < 2 ? std::string() : std::string("is too new");
    };
    EXPECT_EQ(protected_read(file, logger(), below_two), payload(1));
    EXPECT_TRUE(logged("is too new; loaded " + bak));
    EXPECT_EQ(platform::protected_peek(file + ".bad"), payload(2)) << "kept aside whole";
    // Neither passes: both are set aside and there is no save.
    const platform::content_check nothing = [](const json&) { return std::string("is never good"); };
    EXPECT_FALSE(protected_read(file, logger(), nothing));
    EXPECT_FALSE(protected_exists(file));
}

// A writer killed at any moment (the process, not the machine) leaves every file whole: each
// reads back by itself, without a fallback, holding either the version before the write under
// way or the one it was writing.
TEST_F(ProtectedFile, AWriterKilledAtRandomMomentsLeavesEveryFileOldOrNew) {
    const std::vector<std::string> names = {"wmg.gms", "pcd.gms", "pzd.gms", "pdm.gms"};
    // The length depends on the file and the letter on the version, so a file with parts of two
    // versions, or with another file's content, cannot equal what is rebuilt from its version
    // number. The large texts also make a kill during a write more likely.
    const auto versioned = [](int v, size_t k) {
        return json{{"version", v}, {"text", std::string(30000 + 20000 * k, static_cast<char>('a' + v % 26))}};
    };
    const auto write_version = [&](int v) {
        std::vector<json> payloads;
        for (size_t k = 0; k < names.size(); ++k) payloads.push_back(versioned(v, k));
        std::vector<platform::protected_job> jobs;
        for (size_t k = 0; k < names.size(); ++k) jobs.push_back({(dir / names[k]).string(), &payloads[k], {}});
        return platform::protected_write_all(jobs, {});
    };
    ASSERT_EQ(write_version(0), std::vector<bool>(4, true));

    // The fixed seed repeats the same pauses in every run, though where a kill lands still depends
    // on the machine.
    std::mt19937 rng(20261226);
    std::uniform_int_distribution<int> pause_us(0, 40000);
    int next = 1, kills_mid_loop = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // The child sends one byte through this pipe after its first complete write, so the parent
        // never kills it before version next is on disk.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            write_version(next);
            const char one = 1;
            // Leaves with _exit because a normal return would carry the child on through the test
            // and into TearDown, which deletes the directory the parent is using.
            if (::write(ready[1], &one, 1) != 1) ::_exit(1);
            for (int v = next + 1;; ++v) write_version(v);  // until killed
        }
        ::close(ready[1]);
        // The parent has closed its own writing end, so if the child dies early the read returns 0
        // and the test fails instead of waiting forever.
        char got = 0;
        ASSERT_EQ(::read(ready[0], &got, 1), 1) << "the child's first write";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(pause_us(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The files are read only once the child is gone. The status must show a signal; a child
        // that ended by itself would mean that its writing had failed.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::vector<int> versions;
        for (size_t k = 0; k < names.size(); ++k) {
            log.clear();
            const auto j = protected_read((dir / names[k]).string(), logger());
            ASSERT_TRUE(j) << names[k];
            // An empty log shows that the file was good by itself and not replaced from its .bak.
            EXPECT_TRUE(log.empty()) << names[k] << ": " << log.front();
            EXPECT_EQ(*j, versioned((*j)["version"].get<int>(), k)) << names[k];
            versions.push_back((*j)["version"].get<int>());
            // The .bak must be whole as well whenever it exists, since a kill can also land while
            // it is being replaced.
            const auto bak_of = platform::protected_peek(dir / (names[k] + ".bak"));
            if (fs::exists(dir / (names[k] + ".bak"))) EXPECT_TRUE(bak_of) << names[k] << ".bak";
        }
        // The child wrote version `next` whole, then next + 1, ... and was killed during the
        // write of some version B: every file holds B - 1 or B.
        const int hi = *std::max_element(versions.begin(), versions.end());
        for (size_t k = 0; k < names.size(); ++k)
            EXPECT_TRUE(versions[k] >= next && versions[k] >= hi - 1) << names[k] << " holds " << versions[k];
        if (std::adjacent_find(versions.begin(), versions.end(), std::not_equal_to<>()) != versions.end())
            ++kills_mid_loop;
        // Moves past every version on disk, so the next child's first write is newer than all four
        // files.
        next = hi + 1;
        // A killed writer cannot clean up, so a .tmp file may stay behind, but a .bad file would
        // mean that some file was found damaged.
        for (const std::string& f : files())
            EXPECT_TRUE(f.ends_with(".gms") || f.ends_with(".bak") || f.ends_with(".tmp")) << f;
    }
    // next starts at 1 and grows by at least 1 in each of the 30 rounds, so it must be 31 or more.
    EXPECT_GT(next, 30) << "each child wrote at least once before it was killed";
    // Recorded and not checked, because how many kills fall between two files depends on timing.
    RecordProperty("kills_between_files", kills_mid_loop);
}

}  // namespace
