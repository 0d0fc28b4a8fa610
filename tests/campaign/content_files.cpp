/*
 * Reads delimited text files into numbered records and checks their fields for count and number
 * form. read_content_file takes the lines and form faults from read_text_form, then splits each
 * line; check_field_counts goes over the result. Faults are added to the caller's
 * content_findings, so reading and checking go on after one.
 */
#include "content_files.hpp"

#include <algorithm>
#include <cctype>

#include "support/text_form.hpp"

namespace test {

// An index past the end gives a shared empty string, so rules can test any field of a short
// record.
const std::string& content_record::at(std::size_t i) const {
    static const std::string empty;
    return i < fields.size() ? fields[i] : empty;
}

std::vector<std::string> split_all(const std::string& s, char delimiter) { return split_keep_empty(s, delimiter); }

bool plain_whole(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Both sides of the point need digits, so "-1.5" passes while ".5", "1." and "1.2.3" fail.
bool plain_decimal(const std::string& s) {
    const std::string body = !s.empty() && s[0] == '-' ? s.substr(1) : s;
    const auto dot = body.find('.');
    if (dot == std::string::npos) return plain_whole(body);
    return plain_whole(body.substr(0, dot)) && plain_whole(body.substr(dot + 1));
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

content_file read_content_file(const std::string& data_dir, const std::string& name, char delimiter,
                               content_findings& out, bool required) {
    content_file f;
    f.name = name;
    const text_form form = read_text_form(data_dir, name, required);
    f.present = form.present;
    for (const auto& fault : form.faults) out.error(fault.where, fault.what);
    for (const auto& l : form.lines) f.records.push_back({l.number, split_all(l.text, delimiter)});
    return f;
}

void check_field_counts(const content_file& f, std::size_t count, bool at_least,
                        const std::vector<std::size_t>& numeric, content_findings& out) {
    for (const content_record& r : f.records) {
        const std::size_t n = r.fields.size();
        if (at_least ? n < count : n != count)
            out.error(f.at(r), std::to_string(n) + " fields, " + (at_least ? "at least " : "") + std::to_string(count) +
                                   " expected");
        // A numeric field beyond the record's end is left to the count check.
        for (const std::size_t k : numeric)
            if (k < n && !plain_decimal(r.fields[k]))
                out.error(f.at(r), "field " + std::to_string(k) + " " + quoted(r.fields[k]) + " is not a number");
    }
}

}  // namespace test
