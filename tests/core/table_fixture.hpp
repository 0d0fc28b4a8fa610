#pragma once
// Folders and files for the table tests: a fresh temporary folder per test, text files written
// into it, and copies of the shipped tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace test {

class temp_folder {
public:
    temp_folder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("starcrew_tables_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~temp_folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped data folder of the source tree.
inline std::filesystem::path shipped_data() { return std::filesystem::path(STARCREW_SOURCE_DIR) / "data"; }

inline const char* const shipped_tables[] = {"data_exp.csv",   "data_stat_p.csv", "data_item.csv",
                                             "evo/et1.csv",    "evo/ereq1.csv",   "evo/dnat.csv"};

// Copies the six shipped tables into `dir`.
inline void copy_shipped_tables(const std::filesystem::path& dir) {
    for (const char* name : shipped_tables) write_file(dir / name, read_file(shipped_data() / name));
}

}  // namespace test
