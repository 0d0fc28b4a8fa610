#include "platform/protected_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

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


// A file's bytes as they are on disk, and its payload when the digest matches.
struct checked_file {
    std::string raw;
    std::optional<std::string> payload;
    std::string why;  // when there is no payload
};

checked_file read_checked(const std::string& path) {
    checked_file f;
    std::ifstream in(path, std::ios::binary);
    if (!in) return f.why = "cannot be opened", f;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) return f.why = "cannot be read", f;
    f.raw.assign(static_cast<std::size_t>(size), '\0');
    if (!in.read(f.raw.data(), size)) return f.why = "cannot be read", f;

    const std::string_view all(f.raw);
    if (all.size() < header_bytes || !all.starts_with(format_tag) || all[header_bytes - 1] != '\n')
        return f.why = "has no valid header", f;
    const std::string_view stored = all.substr(format_tag.size(), 2 * digest_bytes);
    if (digest_hex(all.substr(header_bytes)) != stored) return f.why = "digest does not match", f;
    f.payload = f.raw.substr(header_bytes);
    return f;
}

struct loaded_file {
    std::string raw;
    std::optional<nlohmann::json> data;
    std::string why;  // when there is no data
};

loaded_file load_checked(const std::string& path, const content_check& check) {
    checked_file file = read_checked(path);
    loaded_file out{std::move(file.raw), std::nullopt, std::move(file.why)};
    if (!file.payload) return out;
    try {
        out.data = nlohmann::json::parse(*file.payload);
    } catch (const nlohmann::json::exception& e) {
        out.why = std::string("payload is not JSON: ") + e.what();
        return out;
    }
    if (check) {
        if (std::string why = check(*out.data); !why.empty()) {
            out.data.reset();
            out.why = std::move(why);
        }
    }
    return out;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The first free name among path + suffix, path + suffix + ".2", path + suffix + ".3" ...
std::string free_name(const std::string& path, const std::string& suffix) {
    std::string target = path + suffix;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 10000; ++n) target = path + suffix + "." + std::to_string(n);
    return target;
}

// Renames a file out of the way, under the first free name with that suffix.
void move_aside(const std::string& path, const std::string& suffix, std::vector<std::string>& lines) {
    if (!file_exists(path)) return;
    const std::string target = free_name(path, suffix);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec)
        lines.push_back("protected file " + path + ": cannot be set aside: " + ec.message());
    else
        lines.push_back("protected file " + path + ": set aside as " + target);
}

// "what path: reason", with the reason taken from errno before anything can change it.
std::string system_error(const char* what, const std::string& path) {
    const int err = errno;
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Writes and syncs the whole file, or says why not.
std::optional<std::string> write_synced(const std::string& path, const std::string_view bytes,
                                        const std::optional<std::size_t> stop_after_bytes = std::nullopt) {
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

// A second name for the file at `path` (which stays where it is): a hard link, or a synced copy
// of `raw` where links cannot be made. `target` must not exist.
std::optional<std::string> keep_copy(const std::string& path, const std::string& raw, const std::string& target) {
    if (::link(path.c_str(), target.c_str()) == 0) return std::nullopt;
    if (auto why = write_synced(target, raw)) {
        std::error_code ec;
        fs::remove(target, ec);
        return why;
    }
    return std::nullopt;
}

// Replaces the file at `path` by `bytes`, through a synced temporary file renamed over it.
std::optional<std::string> replace_file(const std::string& path, const std::string_view bytes,
                                        const std::optional<std::size_t> stop_after_bytes = std::nullopt) {
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    if (auto why = write_synced(tmp, bytes, stop_after_bytes)) {
        fs::remove(tmp, ec);
        return why;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        const std::string why = "cannot rename " + tmp + " into place: " + ec.message();
        fs::remove(tmp, ec);
        return why;
    }
    return std::nullopt;
}

std::string folder_of(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// One file of a write, all but the folder sync. Log lines go to `lines`.
bool write_one(const protected_job& job, std::vector<std::string>& lines) {
    const std::string& path = job.path;
    const auto fail = [&](const std::string& why) {
        lines.push_back("protected write failed: " + path + ": " + why);
        return false;
    };
    if (!crypto_ready()) return fail("the digest library cannot start");
    if (!job.payload) return fail("nothing to write");

    std::string text;
    try {
        text = job.payload->dump();
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    const std::string file = std::string(format_tag) + digest_hex(text) + "\n" + text;

    const std::string tmp = path + ".tmp";
    const std::string bak = path + ".bak";
    std::error_code ec;
    if (const auto why = write_synced(tmp, file, job.stop_after_bytes)) {
        fs::remove(tmp, ec);
        return fail(*why);
    }

    if (file_exists(path)) {
        // The previous file stays in place until the new one replaces it. A good one becomes the
        // .bak, so the .bak always holds a good file; a damaged one is kept aside.
        const checked_file old = read_checked(path);
        if (old.payload) {
            const std::string bak_tmp = bak + ".tmp";
            fs::remove(bak_tmp, ec);
            std::optional<std::string> why = keep_copy(path, old.raw, bak_tmp);
            if (!why) {
                fs::rename(bak_tmp, bak, ec);
                if (ec) why = ec.message();
            }
            if (why) {
                fs::remove(bak_tmp, ec);
                fs::remove(tmp, ec);
                return fail("cannot keep the previous file as " + bak + ": " + *why);
            }
        } else {
            lines.push_back("protected file " + path + ": previous file " + old.why);
            const std::string target = free_name(path, ".bad");
            if (const auto why = keep_copy(path, old.raw, target))
                lines.push_back("protected file " + path + ": cannot be set aside: " + *why);
            else
                lines.push_back("protected file " + path + ": set aside as " + target);
        }
    } else {
        // The file was deleted: what its .bak holds belongs to no save any more.
        move_aside(bak, ".old", lines);
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(tmp, ec);
        return fail("cannot rename " + tmp + " into place: " + why);
    }
    return true;
}

void say_all(const log_fn& log, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) say(log, l);
}

}  // namespace

std::vector<bool> protected_write_all(const std::vector<protected_job>& jobs, const log_fn& log) {
    const std::size_t n = jobs.size();
    std::vector<char> ok(n, 0);
    std::vector<std::vector<std::string>> lines(n);
    const auto run = [&](std::size_t k) { ok[k] = write_one(jobs[k], lines[k]) ? 1 : 0; };
    // Each file syncs on its own thread, so the syncs overlap; the first runs on this one.
    std::vector<std::thread> workers;
    for (std::size_t k = 1; k < n; ++k) {
        try {
            workers.emplace_back(run, k);
        } catch (const std::system_error&) {
            run(k);
        }
    }
    if (n > 0) run(0);
    for (std::thread& t : workers) t.join();

    // One sync per folder makes every rename of the write durable.
    std::vector<std::string> folders;
    for (std::size_t k = 0; k < n; ++k) {
        const std::string f = folder_of(jobs[k].path);
        if (ok[k] && std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    }
    for (const std::string& f : folders) sync_folder(f);
    for (const auto& l : lines) say_all(log, l);
    return std::vector<bool>(ok.begin(), ok.end());
}

bool protected_write(const std::string& path, const nlohmann::json& payload, const log_fn& log,
                     const std::optional<std::size_t> stop_after_bytes) {
    return protected_write_all({{path, &payload, stop_after_bytes}}, log).front();
}

std::optional<nlohmann::json> protected_read(const std::string& path, const log_fn& log,
                                             const content_check& check) {
    if (!crypto_ready()) {
        say(log, "protected read failed: " + path + ": the digest library cannot start");
        return std::nullopt;
    }
    if (!file_exists(path)) {
        say(log, "protected read failed: " + path + " does not exist");
        return std::nullopt;
    }
    loaded_file main = load_checked(path, check);
    if (main.data) return std::move(main.data);

    std::vector<std::string> lines;
    const std::string bak = path + ".bak";
    std::string why_bak = "does not exist";
    if (file_exists(bak)) {
        loaded_file backup = load_checked(bak, check);
        if (backup.data) {
            lines.push_back("protected read: " + path + " " + main.why + "; loaded " + bak);
            // The damaged file is kept aside and the good one put back in its place, so the
            // file is never missing and the next write keeps the good one as its .bak.
            const std::string target = free_name(path, ".bad");
            if (const auto why = keep_copy(path, main.raw, target)) {
                lines.push_back("protected file " + path + ": cannot be set aside: " + *why);
            } else {
                lines.push_back("protected file " + path + ": set aside as " + target);
                if (const auto put_back = replace_file(path, backup.raw))
                    lines.push_back("protected file " + path + ": cannot put " + bak + " back: " + *put_back);
                else
                    sync_folder(folder_of(path));
            }
            say_all(log, lines);
            return std::move(backup.data);
        }
        why_bak = backup.why;
    }
    lines.push_back("protected read failed: " + path + " " + main.why + "; " + bak + " " + why_bak);
    move_aside(path, ".bad", lines);
    move_aside(bak, ".bad", lines);
    say_all(log, lines);
    return std::nullopt;
}

std::optional<nlohmann::json> protected_peek(const std::string& path) {
    if (!crypto_ready()) return std::nullopt;
    return load_checked(path, {}).data;
}

bool protected_exists(const std::string& path) { return file_exists(path); }

}  // namespace platform
