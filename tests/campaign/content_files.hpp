#pragma once
// Reading the shipped text files for the content validator: each file's form checked (UTF-8
// without a byte-order mark, LF line ends, one final newline, no empty line) and its records
// split into fields, each with its line number.
#include <string>
#include <vector>

#include "core/table_rules.hpp"

namespace test {

struct content_record {
    int line = 0;  // from 1
    std::vector<std::string> fields;
    const std::string& at(std::size_t i) const;
};

struct content_file {
    std::string name;  // relative to the data folder
    bool present = false;
    std::vector<content_record> records;
    std::string at(const content_record& r) const { return name + ":" + std::to_string(r.line); }
};

class content_findings {
public:
    void error(const std::string& where, const std::string& what) { out.push_back({true, where, what}); }
    void warn(const std::string& where, const std::string& what) { out.push_back({false, where, what}); }
    std::vector<table_finding> out;
    std::vector<std::string> info;
};

// Reads `name` under `data_dir`, reporting its form; a missing file is an error when required.
content_file read_content_file(const std::string& data_dir, const std::string& name, char delimiter,
                               content_findings& out, bool required = true);
// Field counts (exactly, or at least, `count`) and the fields that must be decimal numbers.
void check_field_counts(const content_file& f, std::size_t count, bool at_least,
                        const std::vector<std::size_t>& numeric, content_findings& out);

// Splits at every delimiter, keeping empty pieces.
std::vector<std::string> split_all(const std::string& s, char delimiter);
// An optional "-", digits, optionally "." and digits.
bool plain_decimal(const std::string& s);
// Digits only.
bool plain_whole(const std::string& s);
std::string quoted(const std::string& s);

}  // namespace test
