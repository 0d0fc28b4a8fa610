/*
 * Parses the command line into options and exits with the status of replay::run. Arguments that
 * parse_args rejects end in status 2, the same number run gives for an unreadable or malformed
 * script.
 */
#include <iostream>

#include "tools/replay/replay.hpp"

int main(int argc, char** argv) {
    replay::options o;
    std::string error;
    if (!replay::parse_args(argc, argv, o, error)) {
        std::cerr << "replay: " << error << "\n"
                  << "usage: replay --save-dir DIR [--data DIR] [--cache-dir DIR] [--seed N] [--frames N] [--script FILE]\n"
                     "       [--os desktop|ios|android] [--network on|off] [--video-a ready|none]\n"
                     "       [--video-b ready|none] [--clock YYYY-MM-DDTHH:MM:SS] [--dump FILE]\n"
                     "       [--dump-at FRAME:FILE]... [--shot-at FRAME:FILE.png]...\n";
        return 2;
    }
    return replay::run(o);
}
