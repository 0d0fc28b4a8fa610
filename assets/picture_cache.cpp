/*
 * Decides whether the generated pictures can be read back from one file or must be drawn again. A
 * digest of the generator code, the SDL_ttf version, the manifest and the fonts is the key: on a
 * match the stored bank and its log lines are used, otherwise load_pictures runs and its result is
 * written under the new key. Without a cache folder or a key the pictures are generated and
 * nothing is stored.
 */
#include "assets/picture_cache.hpp"

#include <SDL_ttf.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>

#include "assets/picture_code.hpp"
#include "assets/picture_labels.hpp"
#include "assets/pictures.hpp"
#include "platform/data_files.hpp"
#include "platform/sprite_cache.hpp"

namespace assets {

namespace {

namespace fs = std::filesystem;

// A font file's identity: its size, its time, and a digest of its head, where the font's tables
// are listed with their checksums.
std::string font_identity(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // A fixed word stands in for an absent font, so putting the font in place later changes the
    // key and the pictures are made again.
    if (ec) return "missing";
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    std::string head(64 * 1024, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return std::to_string(size) + " " + std::to_string(time) + " " + head;
}

}  // namespace

std::optional<std::string> picture_cache_key(const std::string& data_dir) {
    const auto manifest = platform::read_data_text(data_dir, "sprites.csv");
    if (!manifest || sodium_init() < 0) return std::nullopt;
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, crypto_generichash_BYTES);
    const auto add = [&](const std::string& part) {
        // The length in front keeps neighbouring parts apart: "ab" and "c" go in as 2:ab1:c, "a"
        // and "bc" as 1:a2:bc, where the bare texts would give the same bytes.
        const std::string framed = std::to_string(part.size()) + ":" + part;
        crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(framed.data()), framed.size());
    };
    add(picture_code_digest);
    const SDL_version* ttf = TTF_Linked_Version();
    add(std::to_string(ttf->major) + "." + std::to_string(ttf->minor) + "." + std::to_string(ttf->patch));
    add(*manifest);
    for (const std::string& f : picture_labels::font_files()) add(font_identity(platform::data_path(data_dir, f)));
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash_final(&st, digest, sizeof digest);
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex);
}

std::string picture_cache_path(const std::string& cache_dir) {
    return (fs::path(cache_dir) / "pictures.cache").string();
}

int load_pictures_cached(platform::sprite_bank& bank, const std::string& data_dir, const std::string& cache_dir,
                         const platform::log_fn& log) {
    const std::optional<std::string> key = cache_dir.empty() ? std::nullopt : picture_cache_key(data_dir);
    if (!key) return load_pictures(bank, data_dir, log);
    const std::string path = picture_cache_path(cache_dir);
    if (auto cached = platform::read_sprite_cache(path, *key, log)) {
        // What the generation logged is said again, as a fresh start would.
        if (log)
            for (const std::string& n : cached->notes) log(n);
        // Counted before the move below, after which the cached bank's size can no longer be
        // relied on.
        const int n = cached->bank.size();
        // Moving the whole bank is right only while the target is empty; otherwise it would wipe
        // out the pictures already there, so they are added singly.
        if (bank.size() == 0) {
            bank = std::move(cached->bank);
        } else {
            for (int k = 0; k < n; ++k) bank.add(*cached->bank.get(k));
        }
        return n;
    }
    std::vector<std::string> notes;
    const int n = load_pictures(bank, data_dir, [&](const std::string& line) {
        notes.push_back(line);
        if (log) log(line);
    });
    platform::write_sprite_cache(path, *key, bank, notes, log);
    return n;
}

}  // namespace assets
