/*
 * Finds and reads the shipped text files and picks the folders for data, saves and caches. Reading
 * goes from a name to a path, then to the raw bytes, then to lines; a file that cannot be opened
 * comes back as nullopt through the whole chain. The folder functions ask SDL or the environment
 * first and fall back to paths relative to the working folder.
 */
#include "platform/data_files.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

std::string data_path(const std::string& data_dir, const std::string& name) {
    std::string n = name;
    for (char& c : n)
        if (c == '\\') c = '/';
    std::filesystem::path p = std::filesystem::path(data_dir) / std::filesystem::path(n);
    return p.make_preferred().string();
}

std::optional<std::string> read_data_text(const std::string& data_dir, const std::string& name) {
    // Binary mode keeps the bytes as they are on disk; split_data_lines deals with the line ends.
    // An empty file gives an empty string, not nullopt.
    std::ifstream in(data_path(data_dir, name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> split_data_lines(const std::string& t) {
    std::vector<std::string> lines;
    std::string cur;
    size_t start = 0;
    // A UTF-8 byte-order mark is not part of the first line.
    if (t.size() >= 3 && t.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    for (size_t i = start; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(std::move(cur));
            // The moved-from string is cleared to give it a known state. "a\r\n\r\nb" gives "a",
            // "", "b": blank lines inside the text are kept.
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) lines.push_back(std::move(cur));
    return lines;
}

std::optional<std::vector<std::string>> read_data_lines(const std::string& data_dir,
                                                        const std::string& name) {
    auto text = read_data_text(data_dir, name);
    if (!text) return std::nullopt;
    return split_data_lines(*text);
}

std::string default_data_dir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "./";
    // SDL hands over ownership of the string, so it is copied into dir before it is freed.
    if (base) SDL_free(base);
    return (std::filesystem::path(dir) / "data").string();
}

std::string default_save_dir() {
    char* pref = SDL_GetPrefPath("starcrew", "starcrew");
    std::string dir = pref ? pref : "./save/";
    if (pref) SDL_free(pref);
    // With an error code a folder that cannot be made does not throw; the path is returned all the
    // same.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string default_cache_dir() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative or empty value is passed over, and HOME is tried next.
    if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / "starcrew").string();
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return (std::filesystem::path(home) / ".cache" / "starcrew").string();
#endif
    // Going through default_save_dir also makes the save folder.
    return (std::filesystem::path(default_save_dir()) / "cache").string();
}

std::vector<std::string> split_csv_line(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == ',') {
            out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // Pushed even when empty, so "a," gives two fields and an empty line gives one.
    out.push_back(std::move(cur));
    return out;
}

}  // namespace platform
