// Protected files: exact round trips, damage found and the .bak loaded, damaged files set aside,
// and writes that fail midway leaving the last good file alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <sodium.h>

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
    bool operator==(const crew_record&) const = default;
};
void to_json(json& j, const crew_record& r) { j = json{{"name", r.name}, {"exp", r.exp}, {"slots", r.slots}}; }
void from_json(const json& j, crew_record& r) {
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

ds_grid sample_grid() {
    ds_grid g(3, 2);
    g.set(0, 0, 0.1 * 3);
    g.set(1, 0, "中文,|#\n\"");
    g.set(2, 1, 2);
    return g;
}

save_map sample_map() {
    save_map m;
    m.gold = 0.1 * 3;
    m.calendar = 9007199254740993;  // not a double: must stay an integer
    m.language = "cn";
    m.crew_data_map_list = {{"小明", 1.0 / 3, {0, -4, 20}}, {"Ann \"Ace\", 2nd|#", 1e-300, {}}};
    m.story_map = {{"0tutcab_1b", 1}, {"efield_1", 0}, {"note", "繁體，簡體\nline"}, {"", -0.0}};
    m.bonus_list_map = {{"p_2_7", {0.1, 0.2, 0.1 + 0.2}}, {"empty", {}}};
    m.wmg_mi_state = sample_grid().to_text();
    return m;
}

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
    if (sodium_init() < 0) return "";
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                       nullptr, 0);
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

class ProtectedFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "protected_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        file = (dir / "pdm.gms").string();
        bak = file + ".bak";
    }
    void TearDown() override { fs::remove_all(dir); }

    platform::log_fn logger() {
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
        std::sort(names.begin(), names.end());
        return names;
    }
    // Two good saves: the file holds version 2, its .bak version 1.
    void write_two_versions() {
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
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.story_map.at("").number()), std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_EQ(got.bonus_list_map.at("p_2_7")[2], 0.1 + 0.2);
    const auto grid = ds_grid::from_text(got.wmg_mi_state);
    ASSERT_TRUE(grid);
    EXPECT_EQ(*grid, sample_grid());
    EXPECT_TRUE(log.empty()) << log.front();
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

struct damage_case {
    const char* name;
    std::string (*apply)(std::string bytes);
};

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
        ASSERT_TRUE(protected_write(file, payload(3), logger()));
        EXPECT_EQ(protected_read(file, logger()), payload(3));
        fs::remove(file);
        EXPECT_EQ(protected_read(file, logger()), payload(1)) << "the .bak still holds the last good version";
    }
}

TEST_F(ProtectedFile, BothDamagedAreSetAsideAndNothingIsLoaded) {
    write_two_versions();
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
    write_bytes(file, "junk");
    log.clear();
    EXPECT_FALSE(protected_read(file, logger()));
    EXPECT_EQ(read_bytes(file + ".bad"), main_bytes);
    EXPECT_EQ(read_bytes(file + ".bad.2"), "junk");
}

TEST_F(ProtectedFile, AWriteThatStopsMidwayLeavesTheLastGoodFile) {
    write_two_versions();
    const std::string good = read_bytes(file), good_bak = read_bytes(bak);
    const std::size_t full = good.size() + 20;  // version 3's file is about as long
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

TEST_F(ProtectedFile, ADamagedFileIsNotKeptAsBakByTheNextWrite) {
    write_two_versions();
    write_bytes(file, damages[0].apply(read_bytes(file)));
    ASSERT_TRUE(protected_write(file, payload(3), logger()));
    EXPECT_TRUE(logged("set aside"));
    EXPECT_EQ(protected_read(file, logger()), payload(3));
    fs::remove(file);
    EXPECT_EQ(protected_read(file, logger()), payload(1));
}

TEST_F(ProtectedFile, MissingFiles) {
    EXPECT_FALSE(protected_exists(file));
    EXPECT_FALSE(protected_read(file, logger()));
    EXPECT_TRUE(logged("does not exist"));
    EXPECT_TRUE(files().empty()) << "nothing to set aside";

    // Only the .bak left, as after a stop between the two renames of a write.
    write_two_versions();
    fs::remove(file);
    EXPECT_TRUE(protected_exists(file));
    EXPECT_EQ(protected_read(file, logger()), payload(1));
    ASSERT_TRUE(protected_write(file, payload(3), logger()));
    EXPECT_EQ(protected_read(file, logger()), payload(3));
    fs::remove(file);
    EXPECT_EQ(protected_read(file, logger()), payload(1)) << "a missing file leaves the .bak in place";
}

}  // namespace
