// The picture cache: read back exactly what a fresh generation makes, made again when what the
// pictures come from changes, and never trusted when its file is damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/picture_cache.hpp"
#include "assets/pictures.hpp"
#include "platform/sprite_cache.hpp"

namespace {

namespace fs = std::filesystem;

// A scratch folder removed afterwards.
struct scratch {
    fs::path dir;
    explicit scratch(const std::string& name) {
        // The process id keeps parallel runs apart. Within one process only the name does, so two
        // folders alive at once need different names.
        dir = fs::temp_directory_path() / ("starcrew_picture-cache_" + name + "_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same id left behind; a leftover font would make
        // copy_file throw.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct loaded {
    platform::sprite_bank bank;
    std::vector<std::string> log;
};

// The bank starts empty on each call, so what it holds afterwards comes from this load alone.
loaded load_cached(const std::string& data, const std::string& cache) {
    loaded l;
    assets::load_pictures_cached(l.bank, data, cache, [&](const std::string& line) { l.log.push_back(line); });
    return l;
}

bool logged_part(const loaded& l, const std::string& part) {
    for (const auto& line : l.log)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

void expect_same_rect(const platform::rect_i& a, const platform::rect_i& b, const std::string& what) {
    EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom) << what;
}

// Every field of every picture, in bank order.
void expect_same_bank(const platform::sprite_bank& a, const platform::sprite_bank& b) {
    // A failed ASSERT leaves only this helper; the test that called it goes on with its next
    // check.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        const platform::sprite& x = *a.get(i);
        const platform::sprite& y = *b.get(i);
        ASSERT_EQ(x.name, y.name);
        EXPECT_EQ(b.find(x.name), i);
        EXPECT_EQ(x.number, y.number) << x.name;
        if (x.number >= 0) {
            // Compared with what `a` answers and not with i, so the check does not assume that a
            // number belongs to one picture only.
            EXPECT_EQ(b.find_number(x.number), a.find_number(x.number)) << x.name;
        }
        EXPECT_TRUE(x.width == y.width && x.height == y.height && x.xorigin == y.xorigin && x.yorigin == y.yorigin)
            << x.name;
        EXPECT_EQ(x.mask, y.mask) << x.name;
        expect_same_rect(x.bbox, y.bbox, x.name);
        ASSERT_EQ(x.frame_count(), y.frame_count()) << x.name;
        for (int f = 0; f < x.frame_count(); ++f) {
            const std::string what = x.name + " frame " + std::to_string(f);
            EXPECT_EQ(x.frames[f].pixels, y.frames[f].pixels) << what;
            EXPECT_EQ(x.frames[f].solid, y.frames[f].solid) << what;
            expect_same_rect(x.frames[f].bbox, y.frames[f].bbox, what);
        }
    }
}

const platform::sprite_bank& fresh_shipped() {
    // Generated on the first call and kept, so both comparisons in the round trip share one
    // generation.
    static const platform::sprite_bank bank = [] {
        platform::sprite_bank b;
        assets::load_pictures(b, STARCREW_DATA_DIR, {});
        return b;
    }();
    return bank;
}

// A data folder holding a few rows of the shipped manifest and its fonts.
struct small_data : scratch {
    explicit small_data(const std::string& name) : scratch(name) {
        const std::string manifest = read_file(std::string(STARCREW_DATA_DIR) + "/sprites.csv");
        std::string rows;
        size_t at = 0;
        // Takes the first six rows, each with its newline, so the rows joined together are again a
        // valid manifest.
        for (int k = 0; k < 6 && at < manifest.size(); ++k) {
            const size_t end = manifest.find('\n', at);
            rows += manifest.substr(at, end - at + 1);
            at = end + 1;
        }
        // A labelled button makes the fonts matter to the result, and its RESUME gives the
        // edited-row case a text to replace.
        rows += "spr_cache_label,-1,1,120,32,60,16,bbox,button,3c9a38,b0e040,icon=play|label=RESUME|size=15,-\n";
        write_file(at_csv(), rows);
        fs::create_directories(dir / "fonts");
        for (const char* f : {"DejaVuSans-Bold.ttf", "wqy-microhei.ttc"})
            fs::copy_file(fs::path(STARCREW_DATA_DIR) / "fonts" / f, dir / "fonts" / f);
    }
    std::string at_csv() const { return at("sprites.csv"); }
    // Generates from the folder as it stands now, without a cache, so after a change it gives the
    // new expected pictures.
    platform::sprite_bank fresh() const {
        platform::sprite_bank b;
        assets::load_pictures(b, dir.string(), {});
        return b;
    }
};

}  // namespace

TEST(picture_cache, reads_back_every_shipped_picture_exactly) {
    scratch cache("roundtrip");
    // The cache folder is empty here, so this load has to generate and save; the second load below
    // finds the file.
    const loaded first = load_cached(STARCREW_DATA_DIR, cache.dir.string());
    ASSERT_TRUE(fs::exists(assets::picture_cache_path(cache.dir.string())));
    expect_same_bank(fresh_shipped(), first.bank);
    const loaded again = load_cached(STARCREW_DATA_DIR, cache.dir.string());
    // A rejected cache would be logged, so silence shows that the file was accepted.
    for (const auto& line : again.log) ADD_FAILURE() << line;
    expect_same_bank(fresh_shipped(), again.bank);
}

TEST(picture_cache, a_matching_cache_is_used_instead_of_generating) {
    small_data data("used");
    scratch cache("used_cache");
    // The manifest would never give this bank, so getting it back proves that the pictures were
    // not generated.
    platform::sprite_bank marker;
    platform::sprite s;
    s.name = "spr_marker";
    marker.add(s);
    // The key belongs to the real data folder; only the saved bank is made up.
    const auto key = assets::picture_cache_key(data.dir.string());
    ASSERT_TRUE(key);
    ASSERT_TRUE(platform::write_sprite_cache(assets::picture_cache_path(cache.dir.string()), *key, marker,
                                             {"a note of the generation"}, {}));
    const loaded l = load_cached(data.dir.string(), cache.dir.string());
    ASSERT_EQ(l.bank.size(), 1);
    EXPECT_EQ(l.bank.get(0)->name, "spr_marker");
    // The saved note comes back through the log as if the pictures had just been made.
    EXPECT_EQ(l.log, std::vector<std::string>{"a note of the generation"});
}

TEST(picture_cache, a_change_to_what_the_pictures_come_from_makes_them_again) {
    struct change {
        const char* what;
        void (*apply)(const small_data&);
    };
    const change cases[] = {
        {"a manifest row edited",
         [](const small_data& d) {
             std::string csv = read_file(d.at_csv());
             // Both texts are six characters long, so the manifest keeps its size and only its
             // content can change the key.
             csv.replace(csv.find("RESUME"), 6, "GO ON!");
             write_file(d.at_csv(), csv);
         }},
        {"a row added",
         [](const small_data& d) {
             write_file(d.at_csv(), read_file(d.at_csv()) + "spr_cache_new,-1,1,8,8,0,0,none,solid,ff0000,-,-,-\n");
         }},
        {"a label font replaced",
         [](const small_data& d) {
             // copy_file refuses an existing target, so the old font goes first. The name stays
             // the same and only the bytes differ.
             fs::remove(d.dir / "fonts" / "DejaVuSans-Bold.ttf");
             fs::copy_file(fs::path(STARCREW_DATA_DIR) / "fonts" / "DejaVuSans.ttf",
                           d.dir / "fonts" / "DejaVuSans-Bold.ttf");
         }},
        {"a label font removed", [](const small_data& d) { fs::remove(d.dir / "fonts" / "wqy-microhei.ttc"); }},
    };
    for (const change& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh folders for each case keep changes from piling up. The names can be reused because
        // the previous pair is removed at the end of each pass.
        small_data data("changed");
        scratch cache("changed_cache");
        const auto key_before = assets::picture_cache_key(data.dir.string());
        // Fills the cache under the old key; the bank returned is not needed.
        load_cached(data.dir.string(), cache.dir.string());
        c.apply(data);
        const auto key_after = assets::picture_cache_key(data.dir.string());
        // Both keys must exist before they are dereferenced below.
        ASSERT_TRUE(key_before && key_after);
        EXPECT_NE(*key_before, *key_after);
        const loaded l = load_cached(data.dir.string(), cache.dir.string());
        // The old file is intact, so the refusal must name the key and not damage.
        EXPECT_TRUE(logged_part(l, "was made for other pictures"));
        expect_same_bank(data.fresh(), l.bank);
        // Written again under the new key.
        const auto cached = platform::read_sprite_cache(assets::picture_cache_path(cache.dir.string()), *key_after, {});
        // Read directly under the new key, which shows that the reload also replaced the file.
        ASSERT_TRUE(cached);
        expect_same_bank(data.fresh(), cached->bank);
    }
}

TEST(picture_cache, a_damaged_or_foreign_file_is_ignored_and_replaced) {
    struct damage {
        const char* what;
        std::string (*apply)(std::string);
        const char* logged;
    };
    // The header is 8 bytes of mark and 32 of digest, so byte 10 lies in the digest and a cut at
    // 20 ends inside the header. The logged text tells the two outcomes apart: a whole header with
    // a digest that does not match is "damaged", while a short header or another mark is "not a
    // sprite cache".
    const damage cases[] = {
        {"a byte flipped in a picture", [](std::string b) { b[b.size() / 2] ^= 0x10; return b; }, "is damaged"},
        {"a byte flipped in the digest", [](std::string b) { b[10] ^= 0x01; return b; }, "is damaged"},
        {"cut short", [](std::string b) { return b.substr(0, b.size() - 100); }, "is damaged"},
        {"cut inside its header", [](std::string b) { return b.substr(0, 20); }, "is not a sprite cache"},
        {"empty", [](std::string) { return std::string(); }, "is not a sprite cache"},
        {"another file", [](std::string) { return std::string("SCSAVE1 {\"not\":\"pictures\"}"); },
         "is not a sprite cache"},
    };
    for (const damage& c : cases) {
        SCOPED_TRACE(c.what);
        small_data data("damaged");
        scratch cache("damaged_cache");
        const std::string path = assets::picture_cache_path(cache.dir.string());
        load_cached(data.dir.string(), cache.dir.string());
        const std::string good = read_file(path);
        write_file(path, c.apply(good));
        const loaded l = load_cached(data.dir.string(), cache.dir.string());
        EXPECT_TRUE(logged_part(l, c.logged));
        expect_same_bank(data.fresh(), l.bank);
        // Byte equality holds only while generating and writing give the same output each time.
        EXPECT_EQ(read_file(path), good);
        // The cache file must be the folder's only entry, so a temporary file left by the write
        // would fail here.
        for (const auto& e : fs::directory_iterator(cache.dir)) EXPECT_EQ(e.path().string(), path);
    }
}

TEST(picture_cache, a_cache_that_cannot_be_written_is_logged_and_the_pictures_are_made) {
    small_data data("unwritable");
    scratch cache("unwritable_cache");
    // A folder cannot be made at a path that a regular file holds, so the write fails whatever the
    // user's rights.
    write_file(cache.at("file"), "x");  // a file where the cache folder would be
    const loaded l = load_cached(data.dir.string(), cache.at("file"));
    EXPECT_TRUE(logged_part(l, "not written"));
    // The failed write must not cost the caller the pictures.
    expect_same_bank(data.fresh(), l.bank);
}
