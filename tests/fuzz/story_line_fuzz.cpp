// The story line parser: any bytes as the lines of a script, each taken apart as the story
// controller does (command groups, their arguments as texts and numbers, the "unchange" text).
#include <cstdint>
#include <string>

#include "campaign/story/story_line.hpp"
#include "fuzz_target.hpp"

namespace fuzz {
const char* const target_name = "story_line";
std::vector<std::string> tokens() {
    return {"[", "]", ":", "|", "[bg:", "[cha_move:tom|0|0|r]", "[create_obj:tip|sc_story_dnatip|0|0]", "unchange",
            "#", "[auto_next:30]", "[snd:snd_ring|0]", "\xe3\x80\x82", "-", "1e999"};
}
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t from = 0;
    while (from <= text.size()) {
        const size_t end = std::min(text.find('\n', from), text.size());
        const campaign::story_line l = campaign::parse_story_line(text.substr(from, end - from));
        for (const auto& c : l.commands) {
            const auto args = campaign::split_story_args(c.args);
            for (size_t i = 0; i <= args.size(); ++i) {
                (void)campaign::story_arg_number(args, i);
                (void)campaign::story_arg_text(args, i);
            }
        }
        (void)campaign::reads_unchange(l.text);
        (void)campaign::story_file_name(l.text.size() % 2 ? "cn" : "en", l.text);
        from = end + 1;
    }
    return 0;
}
