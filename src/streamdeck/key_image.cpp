/*
 * Draws a key's face into a 72 x 72 RGB buffer with FreeType: key_picture fills the colour, splits
 * the text and has render_key_image blend each line in. Text is turned into code points, shortened
 * to fit, measured in font units and then drawn glyph by glyph. One typeface, loaded on first use,
 * serves all callers; the public functions that use it hold its lock, and the helpers that take a
 * face expect that lock to be held already.
 */
#include "streamdeck/key_image.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

extern const unsigned char inter_regular_otf[];
// The array is declared without a bound, so sizeof can't give its length here.
extern const std::size_t inter_regular_otf_size;

namespace streamdeck {

namespace {

// Leaves 3 pixels free on each side of a 72-pixel key.
constexpr float widest_line = 66;

// The typeface, read once; FreeType faces are not shared between threads, hence the lock.
struct Typeface {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::mutex lock;
    Typeface() {
        // On failure the face stays null, which the callers check before drawing or measuring.
        if (FT_Init_FreeType(&library) != 0) return;
        // FreeType reads from this memory for as long as the face lives and makes no copy; the
        // compiled-in array outlasts it.
        if (FT_New_Memory_Face(library, inter_regular_otf, static_cast<FT_Long>(inter_regular_otf_size), 0, &face) != 0)
            face = nullptr;
    }
    ~Typeface() {
        // The face goes first, because closing the library releases any faces it still has.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Typeface& typeface() {
    static Typeface t;
    return t;
}

// The UTF-8 text as code points; a broken sequence reads as U+FFFD.
std::u32string face_code_points(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits tell how many bytes follow; -1 marks a stray continuation byte
        // or an invalid lead. For "é" (C3 A9), C3 >> 5 is 6, so one byte follows; C3 keeps its low
        // five bits, 3, and (3 << 6) | 0x29 gives 0xE9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b >> 6) != 2) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence gives up only its first byte, so the ones after it are read afresh: E2
        // 41 42 becomes U+FFFD, "A", "B".
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// The reverse of face_code_points: U+2026 becomes E2 80 A6. Bytes that were broken on the way in
// come out as an encoded U+FFFD.
std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Pixels per font unit, so that ascent minus descent is `size`.
float scale_for(FT_Face face, float size) {
    // FreeType's descender is normally negative, hence the subtraction: ascender 1900 and
    // descender -500 at size 24 give 24 / 2400 = 0.01.
    return size / static_cast<float>(face->ascender - face->descender);
}

// Sets the face to `size` and gives the line's width from the glyphs' advances (no kerning).
float measure_face_line(FT_Face face, const std::u32string& line, float size) {
    const float scale = scale_for(face, size);
    float width = 0;
    for (char32_t cp : line) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        // Unscaled loading gives advances in font units, so the result doesn't depend on the size
        // last set on the face. A glyph that fails to load adds no width.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0)
            width += static_cast<float>(face->glyph->advance.x) * scale;
    }
    return width;
}

// Each round drops the trailing "…" and one more character, then adds "…" again: "abcd", "abc…",
// "ab…". It stops at a single character, which is kept even if it is too wide.
std::u32string shorten(FT_Face face, std::u32string line, float size) {
    while (line.size() >= 2 && measure_face_line(face, line, size) > widest_line) {
        while (!line.empty() && line.back() == U'…') line.pop_back();
        if (!line.empty()) line.pop_back();
        line.push_back(U'…');
    }
    return line;
}

// Blends by coverage, so glyph edges stay smooth over the key's colour: 100 at half coverage
// becomes 100 + 155 * 0.5 = 177.5, rounded to 178.
std::uint8_t toward_white(std::uint8_t old, float coverage) {
    const float value = static_cast<float>(old) + (255.0f - static_cast<float>(old)) * std::min(std::fabs(coverage), 1.0f);
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

}  // namespace

float line_width(const std::string& line, float size) {
    auto& t = typeface();
    std::lock_guard held(t.lock);
    return t.face ? measure_face_line(t.face, face_code_points(line), size) : 0;
}

std::string fitted_line(const std::string& line, float size) {
    auto& t = typeface();
    std::lock_guard held(t.lock);
    // Without the typeface nothing can be measured, so the line comes back whole.
    return t.face ? utf8(shorten(t.face, face_code_points(line), size)) : line;
}

void render_key_image(KeyImage& image, const std::string& text, float size, float centre_y) {
    auto& t = typeface();
    std::lock_guard held(t.lock);
    // Without the typeface the key shows only its colour.
    if (!t.face || size <= 0) return;
    FT_Face face = t.face;
    const auto line = shorten(face, face_code_points(text), size);
    const float width = measure_face_line(face, line, size);
    const float scale = scale_for(face, size);
    // Whole-pixel sizes keep FreeType's own scaling equal to ours.
    const auto ppem = static_cast<FT_F26Dot6>(std::lround(scale * static_cast<float>(face->units_per_EM) * 64));
    if (FT_Set_Char_Size(face, 0, ppem, 72, 72) != 0) return;
    // A 40-pixel line starts at (72 - 40) / 2 = 16; the lower bound of 1 matters only for a single
    // character too wide to shorten.
    float pen = std::max((key_image_size - width) / 2, 1.0f);
    // Puts the middle between ascent and descent on centre_y. With ascender 1900, descender -500
    // and scale 0.01 the baseline lies 7 below the centre, so 36 gives 43 and the line spans 24 to
    // 48.
    const float baseline = centre_y + static_cast<float>(face->ascender + face->descender) * scale / 2;
    for (char32_t cp : line) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        // The pen's fraction goes into the glyph's outline and its whole part into `left`, so
        // spacing isn't rounded per glyph: at 16.25 the outline moves 16/64 pixel.
        FT_Vector shift{static_cast<FT_Pos>(std::lround((pen - std::floor(pen)) * 64)), 0};
        FT_Set_Transform(face, nullptr, &shift);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int left = static_cast<int>(std::floor(pen)) + slot->bitmap_left;
        // bitmap_top counts upward from the baseline while image rows count downward, hence the
        // minus.
        const int top = static_cast<int>(std::lround(baseline)) - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
                if (x < 0 || x >= key_image_size || y < 0 || y >= key_image_size) continue;
                const float coverage = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
                if (coverage <= 0) continue;
                auto* px = &image.rgb[(static_cast<std::size_t>(y) * key_image_size + x) * 3];
                for (int c = 0; c < 3; ++c) px[c] = toward_white(px[c], coverage);
            }
        FT_Set_Transform(face, nullptr, nullptr);
        // Advances by the same unscaled sum that measure_face_line used, so the drawn line matches
        // the width it was centred by.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0) pen += static_cast<float>(face->glyph->advance.x) * scale;
    }
    // The face is shared, and a glyph skipped above leaves its shift set; the next caller must not
    // inherit it.
    FT_Set_Transform(face, nullptr, nullptr);
}

KeyImage key_picture(const KeyFace& face) {
    KeyImage image;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3)
        for (int c = 0; c < 3; ++c) image.rgb[i + c] = face.colour[c];
    if (face.text.empty()) return image;
    const auto feed = face.text.find('\n');
    if (feed == std::string::npos) {
        render_key_image(image, face.text, 17, 36);
        return image;
    }
    const std::string first = face.text.substr(0, feed);
    // Counts code points, not bytes: "Zoé" is four bytes but three characters, so it gets the
    // large size.
    if (face_code_points(first).size() < 4)
        render_key_image(image, first, 26, 26);
    else
        render_key_image(image, first, 17, 28);
    render_key_image(image, face.text.substr(feed + 1), 13, 52);
    return image;
}

}  // namespace streamdeck
