// The story line parser and its argument readers.
#include "campaign/story/story_line.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line = fuzz::text(data, size);
    const campaign::story_line l = campaign::parse_story_line(line);
    // Parsing may shorten the shown text but must not lengthen it.
    fuzz::expect(l.text.size() <= line.size());
    for (const auto& c : l.commands) {
        const auto args = campaign::split_story_args(c.args);
        // The bound is <= on purpose: the last pass asks both readers for an index one past the
        // end, so even an empty list gets a call.
        for (size_t i = 0; i <= args.size(); ++i) {
            (void)campaign::story_arg_number(args, i);
            (void)campaign::story_arg_text(args, i);
        }
        for (const auto& a : args) fuzz::expect(!a.empty());
    }
    (void)campaign::reads_unchange(l.text);
    (void)campaign::story_file_name(size % 2 ? "cn" : "en", line);
    return 0;
}
