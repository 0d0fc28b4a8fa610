/*
 * Turns rows of font data into font objects and answers measuring and layout requests on them. The
 * registry constructor parses the rows and fills specs_ and fonts_ side by side, so an id is an
 * index into both. A layout request resolves its id, looks in the cache, lets face pick the font
 * object and then hands that object's width to lay_out. TrueType handles and sprite glyph tables
 * are built on first use, so an absent file or sprite shows up as zero widths, not as a failed
 * construction.
 */
#include "platform/fonts.hpp"

#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/data_files.hpp"
#include "platform/engine.hpp"
#include "platform/sprite.hpp"

namespace platform {

namespace {

constexpr size_t layout_cache_limit = 4096;
constexpr const char* default_font_name = "font_latin";
constexpr const char* cjk_font_name = "font_cjk";

// Where the distribution keeps the fonts the build copies, for a data folder without them.
const char* const system_font_dirs[] = {"/usr/share/fonts/truetype/dejavu",
                                        "/usr/share/fonts/truetype/wqy"};

// Used when the data folder has no fonts.csv: the two language fonts.
const char* const fallback_rows[] = {
    "font_latin,ttf,DejaVuSans.ttf,16,shown texts in English",
    "font_cjk,ttf,wqy-microhei.ttc,16,shown texts in Chinese"};

// A row needs four fields, a name and a known kind, or it yields nothing. The fifth field is
// optional, so "a,ttf,b.ttf,16" is accepted with an empty role.
std::optional<font_spec> parse_row(const std::string& line) {
    const std::vector<std::string> f = split_csv_line(line);
    if (f.size() < 4 || f[0].empty()) return std::nullopt;
    font_spec s;
    s.name = f[0];
    if (f[1] == "ttf")
        s.kind = font_kind::ttf;
    else if (f[1] == "sprite")
        s.kind = font_kind::sprite;
    else
        return std::nullopt;
    s.source = f[2];
    s.size = std::atoi(f[3].c_str());
    if (f.size() > 4) s.role = f[4];
    return s;
}

}  // namespace

// ---------------------------------------------------------------- ttf_font

ttf_font::ttf_font(std::string path, int size) : font(font_kind::ttf), path_(std::move(path)), size_(size) {}

ttf_font::~ttf_font() {
    if (font_) TTF_CloseFont(font_);
}

TTF_Font* ttf_font::handle() {
    // The flag is set before the attempt, so a font that failed to open is not read from disk
    // again at each measurement.
    if (!tried_) {
        tried_ = true;
        if (!path_.empty()) font_ = TTF_OpenFont(path_.c_str(), size_);
    }
    return font_;
}

double ttf_font::width(std::string_view line) {
    TTF_Font* f = handle();
    if (!f || line.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf expects a null-terminated string, which a view does not guarantee, hence the copy.
    if (TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h) != 0) return 0;
    return w;
}

double ttf_font::line_height() {
    TTF_Font* f = handle();
    return f ? TTF_FontLineSkip(f) : size_;
}

// ---------------------------------------------------------------- sprite_font

sprite_font::sprite_font(const sprite_bank& bank, std::string sprite_name, int first, int sep)
    : font(font_kind::sprite), bank_(bank), sprite_name_(std::move(sprite_name)), first_(first), sep_(sep) {}

int sprite_font::sprite_index() {
    return ready() ? sprite_ : -1;
}

// Every public query passes through here first. The table is kept while both the sprite index and
// the address of the first frame's pixels are unchanged; otherwise all glyphs are measured again.
bool sprite_font::ready() {
    const int idx = bank_.find(sprite_name_);
    const sprite* s = idx >= 0 ? bank_.get(idx) : nullptr;
    if (!s || s->frame_count() == 0) {
        sprite_ = -1;
        return false;
    }
    const void* from = s->frames[0].pixels.data();
    if (idx == sprite_ && from == built_from_) return true;
    sprite_ = idx;
    built_from_ = from;
    height_ = s->height;
    glyphs_.assign(s->frame_count(), glyph{});
    for (int f = 0; f < s->frame_count(); ++f) {
        const std::vector<uint32_t>& px = s->frames[f].pixels;
        // The bounds start inverted, so right < left after the scan means no opaque pixel was
        // found. In an 8 pixel wide frame with opaque columns 2 to 5 they end as 2 and 5, giving
        // width 4.
        int left = s->width, right = -1;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                if (size_t(y * s->width + x) < px.size() && (px[y * s->width + x] >> 24) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        glyph& g = glyphs_[f];
        g.frame = f;
        if (right < left) {
            g.left = 0;
            // A height of 16 gives 5; the lower bound keeps a blank glyph of a tiny sprite from
            // having no width.
            g.width = std::max(1, int(std::lround(s->height / 3.0)));
            g.blank = true;
        } else {
            g.left = left;
            g.width = right - left + 1;
        }
    }
    return true;
}

// Expects a table that ready has built. With first_ at 32, 'A' (65) takes frame 33; codes before
// the first or past the last frame get frame -1.
sprite_font::glyph sprite_font::glyph_of(char32_t c) const {
    if (c < char32_t(first_)) return {};
    const size_t k = c - char32_t(first_);
    return k < glyphs_.size() ? glyphs_[k] : glyph{};
}

sprite_font::glyph sprite_font::find(char32_t c) { return ready() ? glyph_of(c) : glyph{}; }

double sprite_font::width(std::string_view line) {
    if (!ready()) return 0;
    double w = 0;
    bool any = false;
    for (const char32_t c : utf8_decode(line)) {
        const glyph g = glyph_of(c);
        if (g.frame < 0) continue;
        w += g.width + sep_;
        any = true;
    }
    // Each glyph added a separation, but the last has no neighbour, so one is taken back. Widths 4
    // and 5 with sep -1 sum to 7 and return 8.
    return any ? w - sep_ : 0;
}

double sprite_font::line_height() { return ready() ? height_ : 0; }

// ---------------------------------------------------------------- font_registry

size_t font_registry::layout_hash::operator()(const layout_key& k) const {
    // Mixes the same three fields that layout_key compares, so equal keys hash alike.
    size_t h = std::hash<std::string>()(k.text);
    h ^= std::hash<int>()(k.id) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<double>()(k.wrap) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

font_registry::font_registry(std::string data_dir, const sprite_bank& sprites, log_fn log)
    : data_dir_(std::move(data_dir)), sprites_(sprites), log_(std::move(log)) {
    ttf_ready_ = TTF_Init() == 0;
    if (!ttf_ready_ && log_) log_(std::string("fonts: TrueType unavailable: ") + TTF_GetError());
    std::vector<std::string> rows;
    if (auto lines = read_data_lines(data_dir_, "fonts.csv")) {
        rows = std::move(*lines);
    } else {
        if (log_) log_("fonts: no fonts.csv in " + data_dir_ + ", using the language fonts only");
        rows.assign(std::begin(fallback_rows), std::end(fallback_rows));
    }
    for (const std::string& row : rows) {
        auto s = parse_row(row);
        if (!s) {
            if (log_ && !row.empty()) log_("fonts: bad row: " + row);
            continue;
        }
        // The first row of a name wins; later duplicates are dropped before they take an id.
        if (by_name_.count(s->name)) continue;
        by_name_[s->name] = static_cast<int>(specs_.size());
        if (s->kind == font_kind::ttf) {
            const std::string file = font_file(s->source);
            // A missing file still gets a font object with an empty path, which keeps the ids of
            // specs_ and fonts_ aligned.
            if (file.empty() && log_) log_("fonts: missing font file " + s->source);
            fonts_.push_back(std::make_unique<ttf_font>(file, s->size));
            if (s->name == cjk_font_name) cjk_file_ = file;
        } else {
            fonts_.push_back(std::make_unique<sprite_font>(sprites_, s->source));
        }
        // Moving the spec comes last because the lines above still read its name and source.
        specs_.push_back(std::move(*s));
    }
    // The default is the Latin font, else the first TrueType font, else id 0. It stays -1 only
    // when no row was accepted, and get then returns null.
    default_ = find(default_font_name);
    if (default_ < 0)
        for (int i = 0; i < size() && default_ < 0; ++i)
            if (specs_[i].kind == font_kind::ttf) default_ = i;
    if (default_ < 0 && size() > 0) default_ = 0;
}

font_registry::~font_registry() {
    // The fonts must be closed while SDL_ttf is still running, so both owners are emptied before
    // TTF_Quit. Cached layouts go first because they hold plain pointers to those fonts.
    layouts_.clear();
    cjk_by_size_.clear();
    fonts_.clear();
    if (ttf_ready_) TTF_Quit();
}

std::string font_registry::font_file(const std::string& name) const {
    namespace fs = std::filesystem;
    // The error code overload of exists makes an unreadable folder count as not found instead of
    // throwing.
    std::error_code ec;
    const fs::path here = fs::path(data_path(data_dir_, "fonts")) / name;
    if (fs::exists(here, ec)) return here.string();
    for (const char* dir : system_font_dirs) {
        const fs::path p = fs::path(dir) / name;
        if (fs::exists(p, ec)) return p.string();
    }
    return {};
}

int font_registry::find(std::string_view name) const {
    const auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? -1 : it->second;
}

font* font_registry::get(int id) {
    const int k = resolve_id(id);
    return k >= 0 ? fonts_[k].get() : nullptr;
}

// Keeps one CJK font for each size asked for. The map owns them until the registry is destroyed,
// so the returned pointers may be stored in cached layouts.
ttf_font* font_registry::cjk_at(int size) {
    if (cjk_file_.empty()) return nullptr;
    auto& slot = cjk_by_size_[size];
    if (!slot) slot = std::make_unique<ttf_font>(cjk_file_, size);
    return slot.get();
}

font* font_registry::face(int id, std::string_view text) {
    font* f = get(id);
    // Only TrueType fonts are swapped for the CJK font; a sprite font keeps the text even if it
    // has no glyphs for it.
    if (!f || f->kind() != font_kind::ttf || !has_cjk(text)) return f;
    ttf_font* c = cjk_at(static_cast<ttf_font*>(f)->size());
    return c ? c : f;
}

const laid_text& font_registry::layout(int id, std::string_view text, double wrap_width) {
    // The key is normalised so that equal requests share an entry: id -1 becomes the default id,
    // and every negative wrap width becomes -1.
    layout_key key{resolve_id(id), wrap_width < 0 ? -1 : wrap_width, std::string(text)};
    const auto it = layouts_.find(key);
    if (it != layouts_.end()) return it->second;
    // The whole cache is dropped at the limit, before the new entry goes in. References returned
    // by earlier calls end here, so callers must not hold one across another layout call.
    if (layouts_.size() >= layout_cache_limit) layouts_.clear();
    laid_text t;
    t.face = face(id, text);
    if (t.face) {
        font* f = t.face;
        t.block = lay_out(text, key.wrap, [f](std::string_view l) { return f->width(l); });
        t.line_height = f->line_height();
    } else {
        // Without any font the text is still laid out, with every line measured as 0 wide.
        t.block = lay_out(text, key.wrap, [](std::string_view) { return 0.0; });
    }
    return layouts_.emplace(std::move(key), std::move(t)).first->second;
}

// ---------------------------------------------------------------- the engine's fonts

namespace {
struct engine_fonts {
    std::unique_ptr<font_registry> registry;
};
}  // namespace

font_registry& fonts(engine& e) {
    engine_fonts& s = e.state<engine_fonts>();
    if (!s.registry) {
        const std::string dir = e.data_dir.empty() ? default_data_dir() : e.data_dir;
        // The log callback refers to the engine, so the engine must outlive the registry.
        s.registry = std::make_unique<font_registry>(dir, e.sprites,
                                                     [&e](const std::string& l) { e.log(l); });
    }
    return *s.registry;
}

}  // namespace platform
