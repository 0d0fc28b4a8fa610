// The replay tool's script parser and the expansion of its events.
#include "fuzz_input.hpp"
#include "tools/replay/replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto events = replay::parse_script(fuzz::text(data, size), error);
    if (!events) {
        fuzz::expect(!error.empty());
        return 0;
    }
    // Drags expand into a move a frame: keep the expansion of huge counts out of the run.
    for (const auto& ev : *events)
        if (ev.verb == "drag" && ev.args.size() == 5 && ev.args[4].size() > 4) return 0;
    const auto by_frame = replay::expand(*events);
    fuzz::expect(by_frame.size() >= events->size());
    return 0;
}
