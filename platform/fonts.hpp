#pragma once
// The game's fonts, found by name: TrueType fonts at a pixel size and fonts made from glyph
// sprites. data/fonts.csv lists them (name, kind "ttf" or "sprite", source, size, role). Both
// canvases measure and lay text out through the registry, so widths agree with and without a window.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text_layout.hpp"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class engine;
class sprite_bank;

enum class font_kind { ttf, sprite };

struct font_spec {
    std::string name;
    font_kind kind = font_kind::ttf;
    std::string source;  // a file under data/fonts/, or a sprite name
    int size = 16;
    std::string role;
};

class font {
public:
    explicit font(font_kind k) : kind_(k) {}
    virtual ~font() = default;
    font_kind kind() const { return kind_; }
    // Drawn width of one line (no "#" in it).
    virtual double width(std::string_view line) = 0;
    // Distance between the tops of two lines.
    virtual double line_height() = 0;

private:
    font_kind kind_;
};

// A TrueType font at a pixel size, opened on first use.
class ttf_font : public font {
public:
    ttf_font(std::string path, int size);
    ~ttf_font() override;
    ttf_font(const ttf_font&) = delete;
    ttf_font& operator=(const ttf_font&) = delete;

    TTF_Font* handle();  // null when the file cannot be read
    const std::string& path() const { return path_; }
    int size() const { return size_; }
    double width(std::string_view line) override;
    double line_height() override;

private:
    std::string path_;
    int size_;
    TTF_Font* font_ = nullptr;
    bool tried_ = false;
};

// A font made from a sprite whose frames are the glyphs of consecutive characters from `first`
// on. Widths are proportional (a glyph's opaque columns) and glyphs are set `sep` pixels apart
// (-1: one pixel closer than their widths). A glyph without pixels (the space) is a third of the
// glyph height wide.
class sprite_font : public font {
public:
    sprite_font(const sprite_bank& bank, std::string sprite_name, int first = 32, int sep = -1);

    struct glyph {
        int frame = -1;   // -1: not covered by the font
        int left = 0;     // first opaque column of the frame
        int width = 0;    // opaque columns (or the space's width)
        bool blank = false;  // no pixels to draw
    };
    // The glyph of a code point; frame -1 when the font has none (drawn as nothing, no width).
    glyph find(char32_t c);
    int sprite_index();  // -1 when the sprite is missing
    int sep() const { return sep_; }
    double width(std::string_view line) override;
    double line_height() override;

private:
    bool ready();  // builds the glyph table once the sprite exists
    glyph glyph_of(char32_t c) const;
    const sprite_bank& bank_;
    std::string sprite_name_;
    int first_, sep_;
    int sprite_ = -1;
    const void* built_from_ = nullptr;  // the frame pixels the table was made from
    int height_ = 0;
    std::vector<glyph> glyphs_;
};

// A text as draw_text places it: the face it is drawn in, its lines and their widths.
struct laid_text {
    font* face = nullptr;
    text_block block;
    double line_height = 0;  // the face's own
    // Distance between line tops for a separation asked for (-1: the face's own).
    double line_step(double line_sep) const { return line_sep < 0 ? line_height : line_sep; }
    // Height of the whole block.
    double height(double line_sep) const {
        return block.lines.empty() ? 0 : line_step(line_sep) * double(block.lines.size() - 1) + line_height;
    }
};

class font_registry {
public:
    using log_fn = std::function<void(const std::string&)>;
    // Reads `data_dir`/fonts.csv; TrueType files are looked for in `data_dir`/fonts/ (and in the
    // system's font folders); sprite fonts take their glyphs from `sprites`.
    font_registry(std::string data_dir, const sprite_bank& sprites, log_fn log = {});
    ~font_registry();
    font_registry(const font_registry&) = delete;
    font_registry& operator=(const font_registry&) = delete;

    // A font's id by name; -1 (the default font) when there is none of that name.
    int find(std::string_view name) const;
    int size() const { return static_cast<int>(specs_.size()); }
    const font_spec& spec(int id) const { return specs_[resolve_id(id)]; }
    int default_font() const { return default_; }
    // The font of an id (-1: the default font), or null when the registry is empty.
    font* get(int id);
    // The face a text is drawn in: a text with any CJK character is drawn wholly in the CJK font
    // at the size of the TrueType font asked for.
    font* face(int id, std::string_view text);
    // The text laid out: "#" breaks and wrapping at `wrap_width` (-1: none). Cached.
    const laid_text& layout(int id, std::string_view text, double wrap_width = -1);

private:
    int resolve_id(int id) const { return id >= 0 && id < size() ? id : default_; }
    std::string font_file(const std::string& name) const;
    ttf_font* cjk_at(int size);

    std::string data_dir_;
    const sprite_bank& sprites_;
    log_fn log_;
    std::vector<font_spec> specs_;
    std::vector<std::unique_ptr<font>> fonts_;
    std::unordered_map<std::string, int> by_name_;
    int default_ = -1;
    std::string cjk_file_;
    std::map<int, std::unique_ptr<ttf_font>> cjk_by_size_;
    struct layout_key {
        int id;
        double wrap;
        std::string text;
        bool operator==(const layout_key&) const = default;
    };
    struct layout_hash {
        size_t operator()(const layout_key& k) const;
    };
    std::unordered_map<layout_key, laid_text, layout_hash> layouts_;
    bool ttf_ready_ = false;
};

// The engine's fonts, read from its data folder on first use (again after a restart).
font_registry& fonts(engine& e);

}  // namespace platform
