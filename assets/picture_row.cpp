/*
 * Turns one CSV manifest line into a picture_row and answers typed lookups on the row's
 * parameters. parse_picture_row checks the fields in turn and stops at the first fault, so a
 * returned row has passed each check. Parameters stay as text pairs and are converted only when
 * looked up, so a malformed number there becomes the caller's fallback and does not reject the
 * row.
 */
#include "assets/picture_row.hpp"

#include <charconv>
#include <cstdlib>

#include "assets/picture_styles.hpp"
#include "platform/data_files.hpp"

namespace assets {

namespace {

// Keeps empty pieces and returns at least one, even for empty text: "a;;b" gives three. The pieces
// are views into `text`, so that storage must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int> whole(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must use up the whole text, so "12px", a leading space and a value too large for
    // int are refused.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<picture_params> picture_params::parse(std::string_view text) {
    picture_params p;
    // Empty text and "-" both mean no parameters, which is a valid result and not a fault.
    if (text.empty() || text == "-") return p;
    for (const std::string_view piece : split(text, '|')) {
        const size_t eq = piece.find('=');
        if (eq == std::string_view::npos || eq == 0) return std::nullopt;
        // Only the first "=" splits, so a value may be empty or contain further "=" signs.
        p.pairs_.emplace_back(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));
    }
    return p;
}

bool picture_params::has(std::string_view key) const {
    for (const auto& [k, v] : pairs_)
        if (k == key) return true;
    return false;
}

// The first pair wins when a key is repeated. A key present with an empty value returns that empty
// text, not the fallback.
std::string picture_params::text(std::string_view key, std::string_view fallback) const {
    for (const auto& [k, v] : pairs_)
        if (k == key) return v;
    return std::string(fallback);
}

int picture_params::number(std::string_view key, int fallback) const {
    // A missing key reads as empty text, which whole() refuses, so one test covers both missing
    // and malformed values.
    const auto v = whole(text(key));
    return v ? *v : fallback;
}

double picture_params::real(std::string_view key, double fallback) const {
    const std::string t = text(key);
    if (t.empty()) return fallback;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // Leftover characters after the number, as in "1.5x", select the fallback.
    return end && *end == 0 ? v : fallback;
}

std::string picture_params::frame_text(std::string_view key, int frame, std::string_view fallback) const {
    if (!has(key)) return std::string(fallback);
    const std::string all = text(key);
    const auto pieces = split(all, ';');
    // split() returns at least one piece, so size() - 1 cannot wrap. For "3;5", frame 4 gives "5"
    // and a negative frame gives "3".
    const size_t i = frame < 0 ? 0 : std::min(static_cast<size_t>(frame), pieces.size() - 1);
    return std::string(pieces[i]);
}

int picture_params::frame_number(std::string_view key, int frame, int fallback) const {
    const auto v = whole(frame_text(key, frame));
    return v ? *v : fallback;
}

std::optional<picture_row> parse_picture_row(const std::string& line, std::string& error) {
    const std::vector<std::string> f = platform::split_csv_line(line);
    if (f.size() != 13) {
        error = "expected 13 fields, found " + std::to_string(f.size());
        return std::nullopt;
    }
    picture_row r;
    r.name = f[0];
    if (r.name.empty()) {
        error = "empty name";
        return std::nullopt;
    }
    const auto number = whole(f[1]), frames = whole(f[2]), w = whole(f[3]), h = whole(f[4]);
    const auto ox = whole(f[5]), oy = whole(f[6]);
    if (!number || !frames || !w || !h || !ox || !oy) {
        error = "number, frames, size and origin must be whole numbers";
        return std::nullopt;
    }
    if (*frames < 1 || *frames > 256) {
        error = "frames must be 1 to 256";
        return std::nullopt;
    }
    if (*w < 1 || *h < 1 || *w > 2048 || *h > 2048) {
        error = "size must be 1 to 2048";
        return std::nullopt;
    }
    // Negative numbers collapse to -1, the same value as the field's default.
    r.number = *number < 0 ? -1 : *number;
    r.frames = *frames;
    r.width = *w;
    r.height = *h;
    r.xorigin = *ox;
    r.yorigin = *oy;
    if (f[7] == "bbox") r.mask = platform::mask_kind::bbox;
    else if (f[7] == "precise") r.mask = platform::mask_kind::precise;
    else if (f[7] == "none") r.mask = platform::mask_kind::none;
    else {
        error = "unknown mask \"" + f[7] + "\"";
        return std::nullopt;
    }
    r.style = f[8];
    if (!find_style(r.style)) {
        error = "unknown style \"" + r.style + "\"";
        return std::nullopt;
    }
    for (int k = 9; k <= 10; ++k) {
        // "-" or an empty field leaves the colour unset, so the style can apply its own default.
        if (f[k] == "-" || f[k].empty()) continue;
        const auto c = parse_colour(f[k]);
        if (!c) {
            error = "bad colour \"" + f[k] + "\"";
            return std::nullopt;
        }
        (k == 9 ? r.colour_a : r.colour_b) = c;
    }
    const auto params = picture_params::parse(f[11]);
    if (!params) {
        error = "bad params \"" + f[11] + "\"";
        return std::nullopt;
    }
    r.params = *params;
    r.role = f[12];
    return r;
}

}  // namespace assets
