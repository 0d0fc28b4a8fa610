// A seeded random driver for the fuzz targets, used where libFuzzer is not built in: it reads
// the seed files, then feeds the target mutations of them (bytes flipped, inserted, removed,
// pieces repeated, seeds spliced, the target's own tokens put in) until its time or run count
// is spent. The same seed gives the same inputs. An input that crashes the target, trips a
// sanitizer or runs longer than the hang limit is written to the crash folder first.
//
// No input is longer than --max-len bytes (64 KiB when not given).
//
//   <target> [--seed N] [--seconds S] [--runs N] [--crash-dir DIR] [--hang-seconds S] [--max-len BYTES]
//            SEED_DIR...
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// What a crash handler writes: the input under way, to a path made before it runs.
struct in_flight {
    const uint8_t* data = nullptr;
    size_t size = 0;
    char path[4096] = {};
};
in_flight current;  // read by the signal handlers; written only between inputs

void save_current() {
    if (!current.data || current.path[0] == 0) return;
    const int fd = ::open(current.path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    while (done < current.size) {
        const ssize_t n = ::write(fd, current.data + done, current.size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    const char note[] = "fuzz: the failing input is saved in ";
    [[maybe_unused]] ssize_t r = ::write(2, note, sizeof note - 1);
    r = ::write(2, current.path, std::strlen(current.path));
    r = ::write(2, "\n", 1);
}

void on_signal(int sig) {
    if (sig == SIGALRM) {
        const char note[] = "fuzz: an input ran past the hang limit\n";
        [[maybe_unused]] ssize_t r = ::write(2, note, sizeof note - 1);
    }
    save_current();
    ::signal(sig, SIG_DFL);
    if (sig == SIGALRM) ::_exit(3);
    ::raise(sig);
}

}  // namespace

// Called by the sanitizers before they end the process.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace {

std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class mutator {
public:
    mutator(uint64_t seed, std::vector<std::vector<uint8_t>> seeds, std::vector<std::string> tokens, size_t max_size)
        : rng_(seed), seeds_(std::move(seeds)), tokens_(std::move(tokens)), max_size_(max_size) {
        if (seeds_.empty()) seeds_.push_back({});
    }
    std::vector<uint8_t> next() {
        std::vector<uint8_t> v = seeds_[pick(seeds_.size())];
        const int steps = 1 + static_cast<int>(pick(8));
        for (int s = 0; s < steps; ++s) mutate(v);
        if (v.size() > max_size_) v.resize(max_size_);
        return v;
    }

private:
    size_t pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    void mutate(std::vector<uint8_t>& v) {
        const size_t at = pick(v.size() + 1);
        switch (pick(8)) {
        case 0:  // a bit flipped
            if (!v.empty()) v[pick(v.size())] ^= static_cast<uint8_t>(1u << pick(8));
            break;
        case 1:  // a random byte
            if (!v.empty()) v[pick(v.size())] = static_cast<uint8_t>(pick(256));
            break;
        case 2:  // bytes inserted
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), 1 + pick(4), static_cast<uint8_t>(pick(256)));
            break;
        case 3:  // a run removed
            if (!v.empty()) {
                const size_t from = pick(v.size()), n = 1 + pick(std::min<size_t>(v.size() - from, 64));
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(from + n));
            }
            break;
        case 4:  // a piece repeated
            if (!v.empty()) {
                const size_t from = pick(v.size()), n = 1 + pick(std::min<size_t>(v.size() - from, 128));
                const std::vector<uint8_t> piece(v.begin() + static_cast<std::ptrdiff_t>(from),
                                                 v.begin() + static_cast<std::ptrdiff_t>(from + n));
                v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
            }
            break;
        case 5:  // spliced with another seed
        {
            const auto& o = seeds_[pick(seeds_.size())];
            if (o.empty()) break;
            const size_t from = pick(o.size()), n = 1 + pick(std::min<size_t>(o.size() - from, 256));
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), o.begin() + static_cast<std::ptrdiff_t>(from),
                     o.begin() + static_cast<std::ptrdiff_t>(from + n));
            break;
        }
        case 6:  // cut short
            v.resize(at);
            break;
        default:  // one of the target's tokens
            if (!tokens_.empty()) {
                const std::string& t = tokens_[pick(tokens_.size())];
                v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), t.begin(), t.end());
            }
            break;
        }
    }
    std::mt19937_64 rng_;
    std::vector<std::vector<uint8_t>> seeds_;
    std::vector<std::string> tokens_;
    size_t max_size_;
};

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1, runs = 0, max_len = 1 << 16;
    double seconds = 10;
    unsigned hang_seconds = 10;
    std::string crash_dir = ".";
    std::vector<std::string> seed_dirs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--seed") seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--seconds") seconds = std::atof(value().c_str());
        else if (a == "--runs") runs = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--crash-dir") crash_dir = value();
        else if (a == "--max-len") max_len = std::max<uint64_t>(1, std::strtoull(value().c_str(), nullptr, 10));
        else if (a == "--hang-seconds") hang_seconds = static_cast<unsigned>(std::atoi(value().c_str()));
        else seed_dirs.push_back(a);
    }
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& d : seed_dirs) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(d, ec)) seeds.push_back(read_bytes(d));
        for (const auto& f : std::filesystem::recursive_directory_iterator(d, ec))
            if (f.is_regular_file()) seeds.push_back(read_bytes(f.path()));
    }
    for (auto& s : seeds)
        if (s.size() > max_len) s.resize(max_len);
    std::filesystem::create_directories(crash_dir);
    const std::string path = (std::filesystem::path(crash_dir) / (std::string(fuzz::target_name) + "-crash-seed-" +
                                                                  std::to_string(seed)))
                                 .string();
    std::snprintf(current.path, sizeof current.path, "%s", path.c_str());
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGALRM}) std::signal(sig, on_signal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(save_current);

    mutator m(seed, seeds, fuzz::tokens(), max_len);
    const auto start = std::chrono::steady_clock::now();
    uint64_t n = 0;
    const auto run = [&](const std::vector<uint8_t>& input) {
        current.data = input.data();
        current.size = input.size();
        ::alarm(hang_seconds);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ::alarm(0);
        current.data = nullptr;
        ++n;
    };
    for (const auto& s : seeds) run(s);
    for (;;) {
        if (runs && n >= runs) break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            break;
        run(m.next());
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %llu runs in %.1f s (%.0f a second), %zu seeds, seed %llu\n", fuzz::target_name,
                static_cast<unsigned long long>(n), took, n / std::max(took, 1e-9), seeds.size(),
                static_cast<unsigned long long>(seed));
    return 0;
}
