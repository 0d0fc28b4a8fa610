// The protected-file reader: a file made of any bytes, or a good file with bytes of it changed,
// read back as the start-up reads its saves (its backup beside it) and peeked at.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "fuzz_target.hpp"
#include "platform/protected_file.hpp"

namespace fuzz {
const char* const target_name = "protected_file";
std::vector<std::string> tokens() { return {"SCSAVE1 ", "\n", "{", "}", "\"gold\":", "0123456789abcdef", "null"}; }
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

// In memory where the system has it: the reader syncs what it sets aside and restores.
// Removed when the run ends.
struct scratch {
    fs::path path;
    ~scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& folder() {
    static const scratch dir{(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                             ("starcrew_fuzz_protected_" + std::to_string(::getpid()))};
    return dir.path;
}

void write_raw(const fs::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void write_raw(const fs::path& p, const std::string& bytes) {
    write_raw(p, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A good file as the writer makes it, made once (the writer syncs to disk, which is slow).
const std::string& good_file() {
    static const std::string bytes = [] {
        const fs::path dir = folder().string() + "_good";
        fs::create_directories(dir);
        const fs::path p = dir / "good.gms";
        platform::protected_write(p.string(), nlohmann::json{{"gold", 12}, {"egg_num_list", {1, 0, 2}}},
                                  [](const std::string&) {});
        std::ifstream in(p, std::ios::binary);
        std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::error_code ec;
        fs::remove_all(dir, ec);
        return b;
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(folder(), ec);
    fs::create_directories(folder());
    const fs::path file = folder() / "pdm.gms";
    const platform::log_fn quiet = [](const std::string&) {};
    const uint8_t mode = size > 0 ? data[0] % 4 : 0;
    const uint8_t* body = size > 0 ? data + 1 : data;
    const size_t body_size = size > 0 ? size - 1 : 0;
    if (mode == 0) {
        write_raw(file, body, body_size);  // any bytes at all
    } else {
        // A good file (and a good backup, for mode 3) with some of its bytes changed: each pair
        // of input bytes is a place and a value; mode 2 also cuts it short.
        std::string bytes = good_file();
        for (size_t i = 0; i + 1 < body_size; i += 2) bytes[body[i] % bytes.size()] = static_cast<char>(body[i + 1]);
        if (mode == 2 && body_size > 0) bytes.resize(body[0] % (bytes.size() + 1));
        write_raw(file, bytes);
        if (mode == 3) write_raw(file.string() + ".bak", good_file());
    }
    (void)platform::protected_peek(file.string());
    (void)platform::protected_read(file.string(), quiet, [](const nlohmann::json& j) {
        return j.is_object() ? std::string() : std::string("not a map");
    });
    (void)platform::protected_exists(file.string());
    return 0;
}
