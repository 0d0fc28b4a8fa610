// Writes a contact sheet of every generated picture (each frame at 2x, big ones at 1x) so the
// art can be looked at: $STARCREW_SHEET or /tmp/sheet.png.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/pictures.hpp"

namespace {

// Pixels are 0xAARRGGBB, row by row from the top, and px must hold w * h of them before put is
// called.
struct canvas_rgba {
    int w, h;
    std::vector<uint32_t> px;
    void put(int x, int y, uint32_t c) {
        // Pixels off the canvas are dropped, so callers need not clip.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const uint32_t a = c >> 24;
        if (a == 0) return;
        uint32_t& d = px[static_cast<size_t>(y) * w + x];
        uint32_t out = 0xFF000000u;
        // Blends blue, green and red in turn. At alpha 128, 255 over 48 gives (255 * 128 + 48 *
        // 127) / 255 = 151. The result is opaque whatever alpha came in.
        for (int s = 0; s < 24; s += 8) {
            const uint32_t cv = (c >> s) & 0xFF, dv = (d >> s) & 0xFF;
            out |= ((cv * a + dv * (255 - a)) / 255) << s;
        }
        d = out;
    }
};

bool write_png(const std::string& path, const canvas_rgba& c) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, which is why the calls below have no checks of
    // their own. The file is closed on this path too.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, c.w, c.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Three bytes a pixel: alpha is left out, as the canvas is opaque.
    std::vector<png_byte> row(static_cast<size_t>(c.w) * 3);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const uint32_t p = c.px[static_cast<size_t>(y) * c.w + x];
            row[x * 3] = (p >> 16) & 0xFF;
            row[x * 3 + 1] = (p >> 8) & 0xFF;
            row[x * 3 + 2] = p & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

}  // namespace

TEST(pictures_sheet, writes_a_contact_sheet_of_every_picture) {
    platform::sprite_bank bank;
    std::vector<std::string> log;
    assets::load_pictures(bank, STARCREW_DATA_DIR, [&](const std::string& l) { log.push_back(l); });
    ASSERT_GT(bank.size(), 0);

    const int sheet_w = 2000, gap = 6;
    struct placed {
        int sprite, x, y, scale, cols;
    };
    std::vector<placed> places;
    // Pictures are packed in shelves: x and y are the next free corner, and shelf is the height of
    // the tallest picture in the current row.
    int x = gap, y = gap, shelf = 0;
    // A closer look at some pictures, when asked: names holding one of the comma-separated $STARCREW_SHEET_FILTER, at 4x.
    const char* filter = std::getenv("STARCREW_SHEET_FILTER");
    for (int i = 0; i < bank.size(); ++i) {
        const platform::sprite& s = *bank.get(i);
        if (filter && *filter) {
            bool wanted = false;
            const std::string f = filter;
            // Empty entries are passed over by end > at: "boss,,ra" tries "boss" and "ra". After
            // the last entry, at becomes size + 1 and ends the loop.
            for (size_t at = 0; at <= f.size();) {
                const size_t end = std::min(f.find(',', at), f.size());
                if (end > at && s.name.find(f.substr(at, end - at)) != std::string::npos) wanted = true;
                at = end + 1;
            }
            if (!wanted) continue;
        }
        const int scale = filter && *filter ? 4 : s.width > 160 || s.height > 160 ? 1 : 2;
        // The extra pixel leaves a thin line between frames.
        const int fw = s.width * scale + 1, fh = s.height * scale + 1;
        // A 48-pixel frame at 2x takes 97, so 1988 / 97 gives 20 columns, and 95 frames need (95 +
        // 19) / 20 = 5 rows. The lower bound of 1 keeps a frame wider than the sheet from giving
        // no columns and a division by zero.
        const int cols = std::max(1, std::min(s.frame_count(), (sheet_w - 2 * gap) / fw));
        const int rows = (s.frame_count() + cols - 1) / cols;
        const int bw = cols * fw, bh = rows * fh;
        if (x + bw > sheet_w - gap) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        places.push_back({i, x, y, scale, cols});
        x += bw + gap;
        shelf = std::max(shelf, bh);
    }
    // The height is known only after all pictures are placed, so drawing needs a second pass.
    canvas_rgba sheet{sheet_w, y + shelf + gap, {}};
    sheet.px.assign(static_cast<size_t>(sheet.w) * sheet.h, 0xFF30303Au);
    for (const placed& p : places) {
        const platform::sprite& s = *bank.get(p.sprite);
        for (int f = 0; f < s.frame_count(); ++f) {
            const int ox = p.x + (f % p.cols) * (s.width * p.scale + 1), oy = p.y + (f / p.cols) * (s.height * p.scale + 1);
            for (int yy = 0; yy < s.height * p.scale; ++yy)
                for (int xx = 0; xx < s.width * p.scale; ++xx) {
                    // A checker shows what is transparent.
                    sheet.put(ox + xx, oy + yy, ((xx / 8 + yy / 8) & 1) ? 0xFF484858u : 0xFF3C3C4Au);
                    // Drawn after the checker because put blends with what is already there.
                    // Dividing by the scale repeats each source pixel as a square block.
                    sheet.put(ox + xx, oy + yy, s.frames[f].pixels[static_cast<size_t>(yy / p.scale) * s.width + xx / p.scale]);
                }
        }
    }
    const char* env = std::getenv("STARCREW_SHEET");
    const std::string path = env && *env ? env : "/tmp/sheet.png";
    EXPECT_TRUE(write_png(path, sheet)) << path;
    // Pages small enough for an image viewer, when asked: <path>.<n>.png
    if (const char* pages = std::getenv("STARCREW_SHEET_PAGES"); pages && *pages) {
        const int page_h = 1300;
        for (int n = 0; n * page_h < sheet.h; ++n) {
            canvas_rgba page{sheet.w, std::min(page_h, sheet.h - n * page_h), {}};
            // A page is as wide as the sheet, so its rows are one unbroken range. A sheet 3000
            // high gives pages of 1300, 1300 and 400.
            page.px.assign(sheet.px.begin() + static_cast<size_t>(n) * page_h * sheet.w,
                           sheet.px.begin() + static_cast<size_t>(n * page_h + page.h) * sheet.w);
            EXPECT_TRUE(write_png(path + "." + std::to_string(n) + ".png", page));
        }
    }
}
