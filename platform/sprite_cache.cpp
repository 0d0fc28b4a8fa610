/*
 * Saves a whole sprite bank with its notes to one file and loads it back. The file is a magic
 * text, a digest, and a body holding the key, the notes and the pictures with run-length packed
 * pixels and masks. Writing goes to a temporary file that is renamed into place at the end.
 * Reading checks magic, digest, key and the form of the whole body before it returns a bank, whose
 * frames are unpacked from the shared file bytes on first use. Writer and reader mirror each other
 * field by field, so a change to one needs the same change in the other.
 */
#include "platform/sprite_cache.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

// A change to the layout of the body needs a new magic, or a file in the old layout with a
// matching key would be read by the new rules.
constexpr std::string_view magic = "SCSPRC1\n";
constexpr size_t digest_bytes = 32;
// 8 bytes of magic and 32 of digest, so the body starts at byte 40.
constexpr size_t header_bytes = magic.size() + digest_bytes;
// The top bit of a count marks a run; the low 31 bits are the number of pixels.
constexpr uint32_t run_flag = 0x80000000u;

// The digest of the body: the body is cut into pieces digested side by side, and the digests of
// the pieces are digested with the body's length.
void body_digest(std::string_view body, unsigned char out[digest_bytes]) {
    // The piece size is part of the format: another size gives another digest for the same body. A
    // body of 2.5 MiB makes three pieces, the last of 0.5 MiB; an empty body still makes one, of
    // length 0.
    constexpr size_t piece = 1 << 20;
    const size_t pieces = std::max<size_t>(1, (body.size() + piece - 1) / piece);
    std::vector<unsigned char> digests(pieces * digest_bytes);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The shared counter hands each piece to one thread, which writes to that piece's own
        // slot, so the result does not depend on which thread finishes first.
        for (size_t k; (k = next++) < pieces;) {
            const size_t at = k * piece, n = std::min(piece, body.size() - std::min(at, body.size()));
            crypto_generichash(&digests[k * digest_bytes], digest_bytes,
                               reinterpret_cast<const unsigned char*>(body.data()) + at, n, nullptr, 0);
        }
    };
    // The calling thread works too, hence the minus one: 3 pieces on 8 cores start 2 helpers, and
    // a single piece starts none. The clamp also covers hardware_concurrency() returning 0 when
    // the count is unknown.
    const size_t helpers = std::min<size_t>(pieces, std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) - 1;
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    const uint64_t size = body.size();
    unsigned char size_bytes[8];
    // Written byte by byte, lowest first, so the digest is the same on machines of either byte
    // order.
    for (int i = 0; i < 8; ++i) size_bytes[i] = static_cast<unsigned char>(size >> (8 * i));
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, digest_bytes);
    crypto_generichash_update(&st, digests.data(), digests.size());
    crypto_generichash_update(&st, size_bytes, sizeof size_bytes);
    crypto_generichash_final(&st, out, digest_bytes);
}

// Appends values to `out` as little-endian 32-bit words. Texts carry their length in front, so
// they may hold any bytes.
class writer {
public:
    void u32(uint32_t v) {
        char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (8 * i));
        out.append(b, 4);
    }
    void i32(int v) { u32(static_cast<uint32_t>(v)); }
    void text(std::string_view s) {
        u32(static_cast<uint32_t>(s.size()));
        out.append(s);
    }
    void box(const rect_i& r) {
        i32(r.left), i32(r.top), i32(r.right), i32(r.bottom);
    }
    // Runs of three or more equal pixels as (flag | count, pixel), the rest as (count, pixels...).
    void pixels(const std::vector<uint32_t>& p) {
        // `literal` is the first pixel not yet written; the pixels from there up to `i` wait to go
        // out under one count.
        size_t i = 0, literal = 0;
        const auto flush = [&](size_t end) {
            if (end == literal) return;
            u32(static_cast<uint32_t>(end - literal));
            for (size_t k = literal; k < end; ++k) u32(p[k]);
        };
        while (i < p.size()) {
            size_t j = i + 1;
            while (j < p.size() && p[j] == p[i] && j - i < run_flag - 1) ++j;
            // A run of two takes two words either way, and cutting a literal stretch costs another
            // count, so short runs stay in it. Pixels A A B B B become (2, A, A) and (flag | 3,
            // B).
            if (j - i >= 3) {
                flush(i);
                u32(run_flag | static_cast<uint32_t>(j - i));
                u32(p[i]);
                literal = j;
            }
            i = j;
        }
        flush(p.size());
    }
    // Alternating run lengths of 0 and 1, starting with 0.
    void mask(const std::vector<uint8_t>& m) {
        uint8_t value = 0;
        size_t i = 0;
        // Cells 0 0 1 1 1 0 give 2, 3, 1. A mask that begins with a solid cell gives a first
        // length of 0; later lengths are at least 1, which the reader insists on.
        while (i < m.size()) {
            size_t j = i;
            while (j < m.size() && (m[j] != 0) == (value != 0)) ++j;
            u32(static_cast<uint32_t>(j - i));
            i = j;
            value ^= 1;
        }
    }
    std::string out;
};

// Reads what the writer wrote. A failed read clears ok_, which nothing sets again, and gives zero
// or an empty text, so callers may read several fields and test once. pos_ never passes the end,
// so the size left never wraps below zero.
class reader {
public:
    explicit reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool at_end() const { return pos_ == in_.size(); }
    void fail() { ok_ = false; }
    uint32_t u32() {
        if (in_.size() - pos_ < 4) return ok_ = false, 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return v;
    }
    int i32() { return static_cast<int>(u32()); }
    std::string text() {
        const uint32_t n = u32();
        // The length is compared with what is left before the text is made, so a wild length
        // cannot ask for a huge string.
        if (!ok_ || in_.size() - pos_ < n) return ok_ = false, std::string();
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    rect_i box() {
        rect_i r;
        r.left = i32(), r.top = i32(), r.right = i32(), r.bottom = i32();
        return r;
    }
    bool pixels(std::vector<uint32_t>& p, size_t area) {
        // Filled as read, never zeroed first.
        p.clear();
        p.reserve(area);
        while (ok_ && p.size() < area) {
            const uint32_t t = u32();
            const size_t n = t & ~run_flag;
            // A count of zero would make no progress, and one beyond the pixels still missing
            // would overfill the frame.
            if (n == 0 || n > area - p.size()) return ok_ = false;
            if (t & run_flag) {
                p.insert(p.end(), n, u32());
            } else {
                // Dividing what is left, instead of multiplying `n` by 4, keeps the test free of
                // overflow where size_t is 32 bits.
                if ((in_.size() - pos_) / 4 < n) return ok_ = false;
                const size_t at = p.size();
                p.resize(at + n);
                std::memcpy(p.data() + at, in_.data() + pos_, n * 4);
                // The words were copied as little-endian bytes; a big-endian machine has to turn
                // each one round.
                if constexpr (std::endian::native == std::endian::big)
                    for (size_t k = at; k < at + n; ++k) {
                        const uint32_t v = p[k];
                        p[k] = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
                    }
                pos_ += n * 4;
            }
        }
        return ok_;
    }
    size_t pos() const { return pos_; }
    // The form of pixels() and mask(), checked and passed over.
    bool skip_pixels(size_t area) {
        // Must refuse whatever pixels() would refuse: the later unpacking in read_frames does not
        // look at the result. A run takes one word after its count, a literal stretch takes as
        // many as it has pixels.
        size_t done = 0;
        while (ok_ && done < area) {
            const uint32_t t = u32();
            const size_t n = t & ~run_flag;
            if (n == 0 || n > area - done) return ok_ = false;
            const size_t words = (t & run_flag) ? 1 : n;
            if ((in_.size() - pos_) / 4 < words) return ok_ = false;
            pos_ += words * 4;
            done += n;
        }
        return ok_;
    }
    bool skip_mask(size_t area) {
        size_t done = 0;
        while (ok_ && done < area) {
            const size_t n = u32();
            // A zero length is valid only at the start, where it says that the first cell is
            // solid.
            if (n > area - done || (n == 0 && done > 0)) return ok_ = false;
            done += n;
        }
        return ok_;
    }
    bool mask(std::vector<uint8_t>& m, size_t area) {
        m.clear();
        m.reserve(area);
        uint8_t value = 0;
        while (ok_ && m.size() < area) {
            const size_t n = u32();
            if (n > area - m.size() || (n == 0 && !m.empty())) return ok_ = false;
            m.insert(m.end(), n, value);
            value ^= 1;
        }
        return ok_;
    }

private:
    std::string_view in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

std::string encode(std::string_view key, const sprite_bank& bank, const std::vector<std::string>& notes) {
    writer w;
    w.text(key);
    w.u32(static_cast<uint32_t>(notes.size()));
    for (const std::string& n : notes) w.text(n);
    w.u32(static_cast<uint32_t>(bank.size()));
    for (int k = 0; k < bank.size(); ++k) {
        // get() makes any frames still put off, so writing a cache makes every picture in the
        // bank.
        const sprite& s = *bank.get(k);
        w.text(s.name);
        w.i32(s.number), w.i32(s.width), w.i32(s.height), w.i32(s.xorigin), w.i32(s.yorigin);
        w.u32(static_cast<uint32_t>(s.mask));
        w.box(s.bbox);
        w.u32(static_cast<uint32_t>(s.frames.size()));
        for (const sprite_frame& f : s.frames) {
            w.box(f.bbox);
            // decode() refuses the file unless this count and the mask's equal width × height, the
            // size compute_masks() gives both.
            w.u32(static_cast<uint32_t>(f.pixels.size()));
            w.pixels(f.pixels);
            w.u32(static_cast<uint32_t>(f.solid.size()));
            w.mask(f.solid);
        }
    }
    // A member is not moved out by a plain return; without std::move the whole body would be
    // copied.
    return std::move(w.out);
}

// The frames of one picture, from a part of a body whose form was checked.
std::vector<sprite_frame> read_frames(std::string_view part, uint32_t frames, size_t area) {
    reader r(part);
    std::vector<sprite_frame> out(frames);
    for (sprite_frame& f : out) {
        f.bbox = r.box();
        // Passes over the count of pixels, as the second u32() does for the mask; decode() has
        // already compared both with `area`.
        r.u32();
        r.pixels(f.pixels, area);
        r.u32();
        r.mask(f.solid, area);
    }
    return out;
}

// The cache in the body of `raw` (from `at`), or why not. The whole body's form is checked here;
// each picture's frames are put off until the picture is first asked for.
std::optional<sprite_cache> decode(std::shared_ptr<const std::string> raw, size_t at, std::string_view key,
                                   std::string& why) {
    const std::string_view body = std::string_view(*raw).substr(at);
    reader r(body);
    // The key comes first in the body, so a cache made for other pictures is turned down before
    // the rest is parsed.
    if (r.text() != key) return why = "was made for other pictures", std::nullopt;
    sprite_cache c;
    const uint32_t notes = r.u32();
    // Testing ok() each time round ends the loop at the first failed read, however large a count
    // the file claims.
    for (uint32_t k = 0; r.ok() && k < notes; ++k) c.notes.push_back(r.text());
    const uint32_t count = r.u32();
    for (uint32_t k = 0; r.ok() && k < count; ++k) {
        sprite s;
        s.name = r.text();
        s.number = r.i32(), s.width = r.i32(), s.height = r.i32(), s.xorigin = r.i32(), s.yorigin = r.i32();
        const uint32_t mask = r.u32();
        // Leaving the loop early needs no message here: the bank then has fewer pictures than
        // `count`, and the test after the loop refuses the file.
        if (mask > static_cast<uint32_t>(mask_kind::none)) break;
        s.mask = static_cast<mask_kind>(mask);
        s.bbox = r.box();
        const uint32_t frames = r.u32();
        // A picture is never wider or higher than a texture can be.
        if (!r.ok() || s.width < 0 || s.height < 0 || s.width > 16384 || s.height > 16384 || frames > body.size())
            break;
        // Every frame holds width × height pixels and mask cells.
        const size_t area = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
        // Marks where this picture's frames begin. The loop below only walks over them, to check
        // their form and find where they end.
        const size_t from = r.pos();
        for (uint32_t f = 0; f < frames; ++f) {
            r.box();
            if (r.u32() != area || !r.skip_pixels(area) || r.u32() != area || !r.skip_mask(area)) {
                r.fail();
                break;
            }
        }
        if (!r.ok()) break;
        // `from` counts from the start of the body, the maker needs an offset into the whole file:
        // with `at` 40, a position of 100 becomes 140.
        const size_t part_at = at + from, part_size = r.pos() - from;
        // Holding `raw` keeps the file's bytes in memory as long as a maker that reads from them
        // exists.
        c.bank.add_put_off(std::move(s), [raw, part_at, part_size, frames, area] {
            return read_frames(std::string_view(*raw).substr(part_at, part_size), frames, area);
        });
    }
    // Bytes left over count as a fault too. Two pictures of one name also fail here, since the
    // second replaces the first and the bank ends up smaller than `count`.
    if (!r.ok() || !r.at_end() || c.bank.size() != static_cast<int>(count))
        return why = "is not a sprite cache", std::nullopt;
    return c;
}

}  // namespace

bool write_sprite_cache(const std::string& path, std::string_view key, const sprite_bank& bank,
                        const std::vector<std::string>& notes, const log_fn& log) {
    const auto fail = [&](const std::string& why) {
        if (log) log("sprite cache " + path + " not written: " + why);
        return false;
    };
    // sodium_init() returns 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0) return fail("the digest library cannot start");
    const std::string body = encode(key, bank, notes);
    unsigned char digest[digest_bytes];
    body_digest(body, digest);

    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    // An error here is not looked at: if the folder is missing, opening the file below fails and
    // reports it.
    if (!folder.empty()) fs::create_directories(folder, ec);
    // A name of its own, so that two games writing at once never share a temporary file.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::string("cannot create ") + tmp + ": " + std::strerror(errno));
    std::string why;
    // write() may take only part: if 60 of 100 bytes go out, `p` moves on by 60 and 40 remain. A
    // call broken off by a signal is tried again. Once `why` is set, later calls do nothing, so
    // the first error is the one reported.
    const auto put = [&](const void* data, size_t n) {
        const char* p = static_cast<const char*>(data);
        while (n > 0 && why.empty()) {
            const ssize_t done = ::write(fd, p, n);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) why = std::string("cannot write ") + tmp + ": " + std::strerror(errno);
            else p += done, n -= static_cast<size_t>(done);
        }
    };
    put(magic.data(), magic.size());
    put(digest, sizeof digest);
    put(body.data(), body.size());
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (why.empty() && ::fsync(fd) != 0) why = std::string("cannot sync ") + tmp + ": " + std::strerror(errno);
    // The file is closed whatever happened before, but a failed close does not replace an earlier
    // reason.
    if (::close(fd) != 0 && why.empty()) why = std::string("cannot close ") + tmp + ": " + std::strerror(errno);
    if (why.empty()) {
        // The temporary file is in the same folder, so the rename replaces an old cache in one
        // step and a reader opens either the old file or the new one.
        fs::rename(tmp, path, ec);
        if (ec) why = "cannot rename " + tmp + " into place: " + ec.message();
    }
    if (!why.empty()) {
        // `why` already holds its text, so reusing `ec` here loses nothing.
        fs::remove(tmp, ec);
        return fail(why);
    }
    return true;
}

std::optional<sprite_cache> read_sprite_cache(const std::string& path, std::string_view key, const log_fn& log) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no result and no log line; the failures below are logged.
    if (!in) return std::nullopt;
    const auto fail = [&](const std::string& why) -> std::optional<sprite_cache> {
        if (log) log("sprite cache " + path + " not used: it " + why);
        return std::nullopt;
    };
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) return fail("cannot be read");
    auto raw = std::make_shared<std::string>(static_cast<size_t>(size), '\0');
    if (!in.read(raw->data(), size)) return fail("cannot be read");
    if (sodium_init() < 0) return fail("cannot be checked: the digest library cannot start");
    const std::string_view all(*raw);
    // The size is tested first, so cutting off the header and comparing the digest stay within the
    // bytes read.
    if (all.size() < header_bytes || !all.starts_with(magic)) return fail("is not a sprite cache");
    const std::string_view body = all.substr(header_bytes);
    unsigned char digest[digest_bytes];
    body_digest(body, digest);
    if (std::memcmp(digest, all.data() + magic.size(), digest_bytes) != 0) return fail("is damaged");
    std::string why;
    // `all` and `body` look into the string that is handed over here, so they must not be used
    // after this call: when decode() fails, the string is gone.
    auto c = decode(std::move(raw), header_bytes, key, why);
    if (!c) return fail(why);
    return c;
}

}  // namespace platform
