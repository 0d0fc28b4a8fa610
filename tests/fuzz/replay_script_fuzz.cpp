// The replay script parser: any bytes as a script, parsed, and its events spread over frames.
#include <cstdint>
#include <string>

#include "fuzz_target.hpp"
#include "tools/replay/replay.hpp"

namespace fuzz {
const char* const target_name = "replay_script";
std::vector<std::string> tokens() {
    return {"\n", "#", " tap ", " drag ", " press ", " release ", " move ", " key ", "18446744073709551615", "-1",
            "1e308", "nan", " 240 700 240 100 6", "999999999"};
}
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto events = replay::parse_script(std::string(reinterpret_cast<const char*>(data), size), error);
    if (events) (void)replay::expand(*events);
    return 0;
}
