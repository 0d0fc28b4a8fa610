/*
 * Turns the command line into options and plays one run, whose result becomes the exit status; a
 * bad command line prints the reason and the usage and exits with 2.
 */
#include <iostream>

#include "tools/autoplay/autoplay.hpp"

int main(int argc, char** argv) {
    autoplay::options o;
    std::string error;
    if (!autoplay::parse_args(argc, argv, o, error)) {
        std::cerr << "autoplay: " << error << "\n"
                  << "usage: autoplay --save-dir DIR [--data DIR] [--seed N] [--until-day N]\n"
                     "       [--until-scene NAME] [--until-mission CODE] [--max-frames N]\n"
                     "       [--pass-over CODE,CODE] [--summary FILE.json] [--dump FILE.json] [--trace]\n";
        return 2;
    }
    return autoplay::run(o);
}
