// The protected-file reader on any bytes, and on any payload behind a good header: it returns
// a payload only from a file whose digest holds, and never leaves the file missing when a
// good .bak stood beside it.
#include <sodium.h>

#include <filesystem>
#include <string>

#include "fuzz_input.hpp"
#include "platform/protected_file.hpp"

namespace {

std::string good_file(const std::string& payload) {
    unsigned char d[crypto_generichash_BYTES];
    crypto_generichash(d, sizeof d, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), nullptr, 0);
    static const char* hex = "0123456789abcdef";
    std::string h;
    for (unsigned char c : d) {
        h.push_back(hex[c >> 4]);
        h.push_back(hex[c & 15]);
    }
    return "SCSAVE1 " + h + "\n" + payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    if (size == 0) return 0;
    const fs::path dir = fuzz::scratch() / "saves";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "pdm.gms").string();
    const std::string body = fuzz::text(data + 1, size - 1);
    const bool with_header = data[0] & 1, with_bak = data[0] & 2;
    fuzz::write(path, with_header ? good_file(body) : body);
    if (with_bak) fuzz::write(path + ".bak", good_file("{\"gold\":5}"));
    (void)platform::protected_peek(path);
    const auto j = platform::protected_read(path, {}, [](const nlohmann::json& p) {
        return p.is_object() ? std::string() : std::string("is no map");
    });
    if (j) fuzz::expect(j->is_object());
    if (with_bak) fuzz::expect(fs::exists(path));
    return 0;
}
