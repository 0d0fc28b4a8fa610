#include "platform/protected_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view format_tag = "SCSAVE1 ";
constexpr std::size_t digest_bytes = crypto_generichash_BYTES;
constexpr std::size_t header_bytes = format_tag.size() + 2 * digest_bytes + 1;

void say(const log_fn& log, const std::string& line) {
    if (log) log(line);
}

bool crypto_ready() { return sodium_init() >= 0; }  // idempotent and thread-safe

std::string digest_hex(const std::string_view payload) {
    unsigned char digest[digest_bytes];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(payload.data()),
                       payload.size(), nullptr, 0);
    char hex[2 * digest_bytes + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex, 2 * digest_bytes);
}

// The payload of a file whose digest matches, or why there is none.
struct checked_file {
    std::optional<std::string> payload;
    std::string why;
};

checked_file read_checked(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot be opened"};
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) return {std::nullopt, "cannot be read"};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) return {std::nullopt, "cannot be read"};

    const std::string_view all(bytes);
    if (all.size() < header_bytes || !all.starts_with(format_tag) || all[header_bytes - 1] != '\n')
        return {std::nullopt, "has no valid header"};
    const std::string_view stored = all.substr(format_tag.size(), 2 * digest_bytes);
    if (digest_hex(all.substr(header_bytes)) != stored) return {std::nullopt, "digest does not match"};
    bytes.erase(0, header_bytes);
    return {std::move(bytes), {}};
}

struct loaded_file {
    std::optional<nlohmann::json> data;
    std::string why;  // when there is no data
};

loaded_file load_checked(const std::string& path) {
    auto file = read_checked(path);
    if (!file.payload) return {std::nullopt, file.why};
    try {
        return {nlohmann::json::parse(*file.payload), {}};
    } catch (const nlohmann::json::exception& e) {
        return {std::nullopt, std::string("payload is not JSON: ") + e.what()};
    }
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Renames a damaged file to the first free name among path.bad, path.bad.2, path.bad.3 ...
void set_aside(const std::string& path, const log_fn& log) {
    if (!file_exists(path)) return;
    std::string target = path + ".bad";
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 10000; ++n) target = path + ".bad." + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec)
        say(log, "protected file " + path + ": cannot be set aside: " + ec.message());
    else
        say(log, "protected file " + path + ": set aside as " + target);
}

// "what path: reason", with the reason taken from errno before anything can change it.
std::string system_error(const char* what, const std::string& path) {
    const int err = errno;
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Writes and syncs the whole file, or says why not.
std::optional<std::string> write_synced(const std::string& path, const std::string_view bytes,
                                        const std::optional<std::size_t> stop_after_bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return system_error("cannot create", path);
    const std::size_t limit = stop_after_bytes ? std::min(*stop_after_bytes, bytes.size()) : bytes.size();
    std::optional<std::string> why;
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = system_error("cannot write", path);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!why && stop_after_bytes) why = "write stopped after " + std::to_string(done) + " bytes";
    if (!why && ::fsync(fd) != 0) why = system_error("cannot sync", path);
    if (::close(fd) != 0 && !why) why = system_error("cannot close", path);
    return why;
}

void sync_folder(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool protected_write(const std::string& path, const nlohmann::json& payload, const log_fn& log,
                     const std::optional<std::size_t> stop_after_bytes) {
    const auto fail = [&](const std::string& why) {
        say(log, "protected write failed: " + path + ": " + why);
        return false;
    };
    if (!crypto_ready()) return fail("the digest library cannot start");

    std::string text;
    try {
        text = payload.dump();
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    const std::string file = std::string(format_tag) + digest_hex(text) + "\n" + text;

    const std::string tmp = path + ".tmp";
    const std::string bak = path + ".bak";
    std::error_code ec;
    if (const auto why = write_synced(tmp, file, stop_after_bytes)) {
        fs::remove(tmp, ec);
        return fail(*why);
    }

    // Keep the previous file as .bak only when it is good, so .bak always holds a good file.
    bool moved_to_bak = false;
    if (file_exists(path)) {
        if (const auto old = read_checked(path); !old.payload) {
            say(log, "protected file " + path + ": previous file " + old.why);
            set_aside(path, log);
        } else {
            fs::rename(path, bak, ec);
            if (ec) {
                const std::string why = ec.message();
                fs::remove(tmp, ec);
                return fail("cannot keep the previous file as " + bak + ": " + why);
            }
            moved_to_bak = true;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        const std::string why = ec.message();
        if (moved_to_bak) fs::rename(bak, path, ec);
        fs::remove(tmp, ec);
        return fail("cannot rename " + tmp + " into place: " + why);
    }
    sync_folder(path);
    return true;
}

std::optional<nlohmann::json> protected_read(const std::string& path, const log_fn& log) {
    if (!crypto_ready()) {
        say(log, "protected read failed: " + path + ": the digest library cannot start");
        return std::nullopt;
    }
    const std::string bak = path + ".bak";
    const bool has_main = file_exists(path);
    const bool has_bak = file_exists(bak);
    if (!has_main && !has_bak) {
        say(log, "protected read failed: " + path + " does not exist");
        return std::nullopt;
    }

    std::string why_main = "does not exist";
    if (has_main) {
        auto main = load_checked(path);
        if (main.data) return std::move(main.data);
        why_main = main.why;
    }
    std::string why_bak = "does not exist";
    if (has_bak) {
        auto backup = load_checked(bak);
        if (backup.data) {
            say(log, "protected read: " + path + " " + why_main + "; loaded " + bak);
            // Set aside, the damaged file cannot replace the good .bak at the next write.
            set_aside(path, log);
            return std::move(backup.data);
        }
        why_bak = backup.why;
    }
    say(log, "protected read failed: " + path + " " + why_main + "; " + bak + " " + why_bak);
    set_aside(path, log);
    set_aside(bak, log);
    return std::nullopt;
}

bool protected_exists(const std::string& path) { return file_exists(path) || file_exists(path + ".bak"); }

}  // namespace platform
