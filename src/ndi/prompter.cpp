/*
 * Turns the script into placed glyph bitmaps and paints them into a fresh frame on each render
 * call. render copies the shared state under its lock, has Impl::lay_out rebuild the layout when
 * its inputs changed, moves the scroll offset by the time since the last call, then draws. Glyph
 * positions are stored unscrolled, so scrolling only shifts them and needs no new rasterising.
 */
#include "ndi/prompter.h"

#include "base/unicode_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

extern const unsigned char inter_regular_otf[];
extern const std::size_t inter_regular_otf_size;

namespace ndi {

namespace {

// One byte of coverage per pixel, rows packed without padding: row r starts at r * width. Every
// occurrence of a character in a layout shares one of these.
struct Coverage {
    int width = 0, rows = 0;
    std::vector<std::uint8_t> pixels;
};

struct PlacedGlyph {
    std::shared_ptr<const Coverage> bitmap;
    float x = 0, y = 0;  // whole pixels (rounded half away from zero): the bitmap's top-left
};

// The text, size and width are the key that render compares with the current state; the glyphs and
// height are what was made from them.
struct Layout {
    std::string text;
    float font_size = 0;
    std::uint32_t width = 0;
    std::vector<PlacedGlyph> glyphs;
    float content_height = 0;
};

}  // namespace

// The typeface of this renderer alone: only the output's thread uses it.
struct PrompterRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::optional<Layout> layout;
    std::uint64_t layouts = 0;

    // The face goes first, because closing the library would free it too. Either can be null when
    // make gave up halfway.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Word wrap at the width, hard breaks kept, each line centred; every visible glyph rasterised.
    void lay_out(const std::string& text, float font_size, std::uint32_t width) {
        ++layouts;
        Layout made{text, font_size, width, {}, 0.0f};
        // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 64 pixels
        // become 4096. Sizes under 1 are raised to 1.
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(std::max(font_size, 1.0f) * 64)), 72, 72);
        const float line_height = static_cast<float>(face->size->metrics.height) / 64.0f;
        const float ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
        const float max_width = static_cast<float>(width);
        // Each character once per layout: its advance, and its coverage with its offsets.
        struct GlyphInfo {
            float advance = 0, left = 0, top = 0;
            std::shared_ptr<const Coverage> bitmap;
        };
        // Map entries don't move when others are added, so the references that info returns stay
        // valid during the layout.
        std::map<char32_t, GlyphInfo> known;
        auto info = [&](char32_t c) -> const GlyphInfo& {
            if (auto found = known.find(c); found != known.end()) return found->second;
            GlyphInfo made_info;
            // The face has a single glyph slot that the next load overwrites, so the bitmap is
            // copied out. A character that fails to load is remembered too, with no advance and no
            // bitmap.
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) {
                const FT_GlyphSlot slot = face->glyph;
                made_info.advance = static_cast<float>(slot->advance.x) / 64.0f;
                made_info.left = static_cast<float>(slot->bitmap_left);
                made_info.top = static_cast<float>(slot->bitmap_top);
                const FT_Bitmap& b = slot->bitmap;
                if (b.rows > 0 && b.width > 0) {
                    auto bitmap = std::make_shared<Coverage>();
                    bitmap->width = static_cast<int>(b.width);
                    bitmap->rows = static_cast<int>(b.rows);
                    bitmap->pixels.resize(std::size_t(b.width) * b.rows);
                    // The pitch is the step between FreeType's rows and can exceed the width, so
                    // rows are copied one at a time.
                    for (unsigned row = 0; row < b.rows; ++row)
                        std::copy_n(b.buffer + std::ptrdiff_t(row) * b.pitch, b.width,
                                    bitmap->pixels.begin() + std::ptrdiff_t(row) * b.width);
                    made_info.bitmap = std::move(bitmap);
                }
            }
            return known.emplace(c, std::move(made_info)).first->second;
        };
        auto advance = [&](char32_t c) { return info(c).advance; };
        // The lines, as runs of code points, each with its width.
        struct Line {
            std::u32string chars;
            float width = 0;
        };
        std::vector<Line> lines;
        const std::u32string all = unicode_text::code_points(text);
        std::size_t start = 0;
        // Equality is let in so that text ending in a line break gets its empty last line, and
        // empty text gets one empty line.
        while (start <= all.size()) {
            const std::size_t end = std::min(all.find(U'\n', start), all.size());
            const std::u32string paragraph = all.substr(start, end - start);
            Line line;
            std::size_t i = 0;
            while (i < paragraph.size()) {
                // The next word and the spaces before it.
                std::size_t word_end = i;
                while (word_end < paragraph.size() && paragraph[word_end] == U' ') ++word_end;
                while (word_end < paragraph.size() && paragraph[word_end] != U' ') ++word_end;
                std::u32string piece = paragraph.substr(i, word_end - i);
                float piece_width = 0;
                for (char32_t c : piece) piece_width += advance(c);
                // With a width of 100 and characters of 30, "aa bb" puts "aa" (60) on the line; "
                // bb" (90) would make 150, so it wraps and starts the next line as "bb". Spaces
                // that open a paragraph are kept, as nothing precedes them.
                if (line.width + piece_width > max_width && !line.chars.empty()) {
                    lines.push_back(std::move(line));
                    line = {};
                    // A wrapped line starts with its word, not the spaces before it.
                    while (!piece.empty() && piece.front() == U' ') {
                        piece_width -= advance(piece.front());
                        piece.erase(piece.begin());
                    }
                }
                // A word wider than the frame is broken where it reaches the edge.
                for (char32_t c : piece) {
                    const float a = advance(c);
                    // An empty line takes its first character whatever the width; otherwise a
                    // character wider than the frame would push empty lines.
                    if (line.width + a > max_width && !line.chars.empty()) {
                        lines.push_back(std::move(line));
                        line = {};
                    }
                    line.chars.push_back(c);
                    line.width += a;
                }
                i = word_end;
            }
            // Pushed even when empty, so blank lines in the script keep their height.
            lines.push_back(std::move(line));
            if (end == all.size()) break;
            start = end + 1;
        }
        auto round = [](float v) { return static_cast<float>(std::lround(v)); };
        bool any = false;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            // Adding the ascender puts the top of the first line, not its baseline, at 0.
            const float baseline = static_cast<float>(n) * line_height + ascender;
            float pen = (max_width - lines[n].width) * 0.5f;
            for (char32_t c : lines[n].chars) {
                const GlyphInfo& glyph = info(c);
                if (glyph.bitmap) {
                    // FreeType's top offset counts upwards from the baseline while rows count
                    // downwards, hence the subtraction.
                    const float left = pen + glyph.left, top = baseline - glyph.top;
                    const float bottom = top + static_cast<float>(glyph.bitmap->rows);
                    made.glyphs.push_back({glyph.bitmap, round(left), round(top)});
                    // The height is the lowest bottom edge of a visible glyph, so blank lines at
                    // the end add nothing to the scroll.
                    made.content_height = any ? std::max(made.content_height, bottom) : bottom;
                    any = true;
                }
                pen += glyph.advance;
            }
        }
        layout = std::move(made);
    }
};

// On either failure impl's destructor releases what was opened. The face reads the font bytes in
// place rather than copying them, so they must outlive it, as the static array does.
std::expected<PrompterRenderer, std::string> PrompterRenderer::make(std::shared_ptr<PrompterState> state,
                                                                    std::uint32_t width, std::uint32_t height) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) return std::unexpected(std::string("the font library didn't start"));
    if (FT_New_Memory_Face(impl->library, inter_regular_otf, static_cast<FT_Long>(inter_regular_otf_size), 0,
                           &impl->face) != 0) {
        impl->face = nullptr;
        return std::unexpected(std::string("the Inter typeface couldn't be read"));
    }
    return PrompterRenderer(std::move(impl), std::move(state), width, height);
}

PrompterRenderer::PrompterRenderer(std::unique_ptr<Impl> impl, std::shared_ptr<PrompterState> state,
                                   std::uint32_t width, std::uint32_t height)
    : impl_(std::move(impl)), state_(std::move(state)), width_(width), height_(height) {}
// Defaulted here because destroying the unique_ptr needs the complete Impl.
PrompterRenderer::PrompterRenderer(PrompterRenderer&&) noexcept = default;
PrompterRenderer& PrompterRenderer::operator=(PrompterRenderer&&) noexcept = default;
PrompterRenderer::~PrompterRenderer() = default;

float PrompterRenderer::content_height() const { return impl_->layout ? impl_->layout->content_height : 0.0f; }
std::uint64_t PrompterRenderer::layouts() const { return impl_->layouts; }

std::vector<std::uint8_t> PrompterRenderer::render(Clock::time_point now) {
    std::string text;
    float font_size = 0, speed = 0;
    bool mirror = false, scrolling = false, restart = false;
    {
        std::lock_guard hold(state_->lock);
        // Read and cleared under one lock, so a request acts once, and one made after this waits
        // for the next frame.
        restart = std::exchange(state_->restart, false);
        text = state_->text;
        font_size = state_->font_size;
        speed = state_->scroll_speed;
        mirror = state_->mirror;
        scrolling = state_->scrolling;
    }
    auto& layout = impl_->layout;
    if (!layout || layout->text != text || layout->font_size != font_size || layout->width != width_) {
        impl_->lay_out(text, font_size, width_);
        scroll_offset_ = 0;
    }
    if (restart) scroll_offset_ = 0;
    const float dt = last_tick_ ? std::chrono::duration<float>(now - *last_tick_).count() : 0.0f;
    // Updated while paused as well, so that resuming doesn't jump by the length of the pause. The
    // first frame has no earlier tick and moves nothing.
    last_tick_ = now;
    // At 60 pixels per second, frames 1/15 s apart move 4 pixels. Content 3000 high in a 1920
    // frame stops at 1080, with its last glyph at the bottom edge; text that fits stays at 0.
    if (scrolling)
        scroll_offset_ = std::min(scroll_offset_ + speed * dt,
                                  std::max(layout->content_height - static_cast<float>(height_), 0.0f));

    std::vector<std::uint8_t> frame(std::size_t(width_) * height_ * 4, 0);
    const auto w = static_cast<long>(width_), h = static_cast<long>(height_);
    for (const auto& glyph : layout->glyphs) {
        const Coverage& bitmap = *glyph.bitmap;
        const float top = glyph.y - scroll_offset_;
        if (bitmap.pixels.empty() || top >= static_cast<float>(height_) || top + static_cast<float>(bitmap.rows) <= 0)
            continue;
        // The offset can be fractional, but glyphs land on whole rows: a top of 5.5 draws from row
        // 5.
        const long row0 = static_cast<long>(std::trunc(top));
        const long column0 = static_cast<long>(glyph.x);
        for (int r = 0; r < bitmap.rows; ++r) {
            const long y = row0 + r;
            if (y < 0 || y >= h) continue;
            for (int c = 0; c < bitmap.width; ++c) {
                const std::uint8_t coverage = bitmap.pixels[std::size_t(r) * bitmap.width + c];
                const long x = column0 + c;
                if (coverage == 0 || x < 0 || x >= w) continue;
                std::uint8_t* p = frame.data() + (std::size_t(y) * width_ + std::size_t(x)) * 4;
                // The colour stays full white and the coverage goes into alpha alone, not
                // multiplied in. Pixels without coverage were skipped above, so a glyph's blank
                // corners don't erase its neighbour.
                p[0] = p[1] = p[2] = 255;
                p[3] = coverage;
            }
        }
    }
    // Whole pixels are swapped, which keeps the byte order within each. A width of 5 swaps 0 with
    // 4 and 1 with 3; the guard keeps width_ - 1 from wrapping at 0.
    if (mirror && width_ >= 2)
        for (std::uint32_t y = 0; y < height_; ++y) {
            std::uint8_t* row = frame.data() + std::size_t(y) * width_ * 4;
            for (std::uint32_t a = 0, b = width_ - 1; a < b; ++a, --b) std::swap_ranges(row + a * 4, row + a * 4 + 4, row + b * 4);
        }
    return frame;
}

}  // namespace ndi
