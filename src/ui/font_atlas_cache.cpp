/*
 * Writes a built ImGui font atlas as one run of bytes and rebuilds an atlas from it without
 * opening a font file. The bytes hold a format mark, the key, texture facts, custom rectangles,
 * fonts with their glyphs, the style indices, the pixels and last a checksum. `bake` and `read`
 * must go through these fields in the same order and with the same types. `restore` touches the
 * atlas only after `read` has accepted the whole input.
 */
#include "ui/font_atlas_cache.h"

#include "platform/paths.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace font_atlas_cache {
namespace {

// Values are stored raw, without field names or sizes, so a change to the order or the types
// written needs a new mark here; otherwise older files would be read by the wrong layout.
constexpr std::string_view magic = "korvane font atlas 1\n";
// `read` checks counts against these limits before it resizes a vector, so a bad count can't ask
// for a huge allocation.
constexpr std::uint32_t max_fonts = 64;
constexpr std::uint32_t max_rects = 1024;
constexpr std::uint32_t max_glyphs = 0xFFFE;  // the lookup table's own limit
constexpr int max_side = 1 << 15;

class Out {
public:
    // Appends the value's memory as it stands, in the machine's own byte order. The type must hold
    // no pointers and should have no padding, whose bytes would be arbitrary.
    template <class T>
    void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    // The length goes first, as eight bytes, so that `get_bytes` knows where the data ends.
    void put_bytes(std::string_view data) {
        put(static_cast<std::uint64_t>(data.size()));
        bytes.append(data);
    }
    std::string bytes;
};

// Reads from the front of a view and shrinks it as it goes. It owns nothing: views handed out by
// `get_bytes` point into the caller's bytes.
class In {
public:
    explicit In(std::string_view bytes) : rest_(bytes) {}
    template <class T>
    bool get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // Too few bytes left: the value and the position stay as they were.
        if (rest_.size() < sizeof(T)) return false;
        // Copied rather than cast, since a value may start at any offset after a key of any
        // length.
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return true;
    }
    bool get_bytes(std::string_view& data) {
        std::uint64_t size = 0;
        if (!get(size) || rest_.size() < size) return false;
        data = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return true;
    }
    bool done() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// One glyph as stored: 4 + 1 + 1 + 2 bytes and nine floats make 44, with no gaps.
struct Glyph {
    std::uint32_t codepoint = 0;
    std::uint8_t colored = 0, visible = 0;
    std::uint16_t unused = 0;  // no padding: the bytes are the same each time
    float advance = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct Rect {
    std::uint16_t width = 0, height = 0, x = 0, y = 0;
    std::uint32_t glyph_id = 0;
    float advance = 0;
    ImVec2 offset;
};

struct FontPart {
    float size = 0, scale = 1, ascent = 0, descent = 0;
    std::uint32_t fallback = 0, ellipsis = 0, dot = 0;
    std::int32_t surface = 0;
    std::array<char, 40> name{};
    std::vector<Glyph> glyphs;
};

// Everything `read` takes from the bytes. `pixels` is a view into the input, so the input must
// outlive this object; the rest is copied.
struct Baked {
    std::int32_t width = 0, height = 0;
    std::uint8_t bytes_per_pixel = 1;
    std::uint8_t uses_colors = 0;
    ImVec2 uv_scale, uv_white;
    std::array<ImVec4, IM_DRAWLIST_TEX_LINES_WIDTH_MAX + 1> uv_lines{};
    std::int32_t pack_cursors = -1, pack_lines = -1;
    std::vector<Rect> rects;
    std::vector<FontPart> fonts;
    StyleFonts styles{};
    std::string_view pixels;
};

// A damaged byte anywhere, the texture's included, changes this.
std::uint64_t checksum(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

std::optional<Baked> read(std::string_view bytes, const std::string& key) {
    // The size test also keeps the subtraction below from wrapping and the body at least as long
    // as the mark.
    if (!bytes.starts_with(magic) || bytes.size() < magic.size() + sizeof(std::uint64_t)) return std::nullopt;
    const auto body = bytes.substr(0, bytes.size() - sizeof(std::uint64_t));
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + body.size(), sizeof(sum));
    In in(body.substr(magic.size()));
    std::string_view stored_key;
    // The key is compared before the checksum, so a file kept for other fonts is refused without
    // hashing its whole texture.
    if (!in.get_bytes(stored_key) || stored_key != key || checksum(body) != sum) return std::nullopt;
    Baked b;
    std::uint32_t rects = 0, fonts = 0;
    if (!in.get(b.width) || !in.get(b.height) || !in.get(b.bytes_per_pixel) || !in.get(b.uses_colors) ||
        !in.get(b.uv_scale) || !in.get(b.uv_white) || !in.get(b.uv_lines) || !in.get(b.pack_cursors) ||
        !in.get(b.pack_lines) || !in.get(rects) || rects > max_rects)
        return std::nullopt;
    if (b.width <= 0 || b.height <= 0 || b.width > max_side || b.height > max_side ||
        (b.bytes_per_pixel != 1 && b.bytes_per_pixel != 4))
        return std::nullopt;
    b.rects.resize(rects);
    for (auto& r : b.rects)
        if (!in.get(r)) return std::nullopt;
    if (!in.get(fonts) || fonts == 0 || fonts > max_fonts) return std::nullopt;
    b.fonts.resize(fonts);
    for (auto& f : b.fonts) {
        std::uint32_t glyphs = 0;
        if (!in.get(f.size) || !in.get(f.scale) || !in.get(f.ascent) || !in.get(f.descent) || !in.get(f.fallback) ||
            !in.get(f.ellipsis) || !in.get(f.dot) || !in.get(f.surface) || !in.get(f.name) || !in.get(glyphs) ||
            glyphs == 0 || glyphs > max_glyphs)
            return std::nullopt;
        f.glyphs.resize(glyphs);
        for (auto& g : f.glyphs)
            if (!in.get(g) || g.codepoint > IM_UNICODE_CODEPOINT_MAX) return std::nullopt;
    }
    if (!in.get(b.styles)) return std::nullopt;
    // The caller indexes the atlas's fonts with these directly. With four fonts, -1 to 3 pass and
    // 4 is refused.
    for (int index : b.styles)
        if (index < -1 || index >= static_cast<int>(fonts)) return std::nullopt;
    // These ids index the rectangles; -1 passes as well, for an atlas that has no such rectangle.
    if (b.pack_cursors >= static_cast<int>(rects) || b.pack_lines >= static_cast<int>(rects)) return std::nullopt;
    if (!in.get_bytes(b.pixels) || !in.done()) return std::nullopt;
    // `restore` copies the pixels by their own length while ImGui reads them by width and height,
    // so the two must agree exactly: 512 × 256 at 4 bytes needs 524288.
    if (b.pixels.size() != static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * b.bytes_per_pixel)
        return std::nullopt;
    return b;
}

}  // namespace

std::string bake(const ImFontAtlas& atlas, const std::string& key, const StyleFonts& styles) {
    // One byte per pixel is preferred when both forms exist, as ImGui can make the RGBA form from
    // it.
    const bool alpha = atlas.TexPixelsAlpha8 != nullptr;
    if (!atlas.TexReady || (!alpha && !atlas.TexPixelsRGBA32) || atlas.Fonts.Size == 0) return {};
    Out out;
    out.bytes.append(magic);
    out.put_bytes(key);
    out.put(static_cast<std::int32_t>(atlas.TexWidth));
    out.put(static_cast<std::int32_t>(atlas.TexHeight));
    out.put(static_cast<std::uint8_t>(alpha ? 1 : 4));
    out.put(static_cast<std::uint8_t>(atlas.TexPixelsUseColors));
    out.put(atlas.TexUvScale);
    out.put(atlas.TexUvWhitePixel);
    std::array<ImVec4, IM_DRAWLIST_TEX_LINES_WIDTH_MAX + 1> lines{};
    std::memcpy(lines.data(), atlas.TexUvLines, sizeof(lines));
    out.put(lines);
    out.put(static_cast<std::int32_t>(atlas.PackIdMouseCursors));
    out.put(static_cast<std::int32_t>(atlas.PackIdLines));
    out.put(static_cast<std::uint32_t>(atlas.CustomRects.Size));
    for (const auto& r : atlas.CustomRects) {
        if (r.Font) return {};  // a font's own rectangle: not kept
        out.put(Rect{r.Width, r.Height, r.X, r.Y, r.GlyphID, r.GlyphAdvanceX, r.GlyphOffset});
    }
    out.put(static_cast<std::uint32_t>(atlas.Fonts.Size));
    for (const ImFont* font : atlas.Fonts) {
        if (font->Glyphs.Size == 0) return {};
        out.put(font->FontSize);
        out.put(font->Scale);
        out.put(font->Ascent);
        out.put(font->Descent);
        // Characters are widened to 32 bits, so the stored layout doesn't depend on the size of
        // ImWchar.
        out.put(static_cast<std::uint32_t>(font->FallbackChar));
        out.put(static_cast<std::uint32_t>(font->EllipsisChar));
        out.put(static_cast<std::uint32_t>(font->DotChar));
        out.put(static_cast<std::int32_t>(font->MetricsTotalSurface));
        std::array<char, 40> name{};
        // At most 39 characters are copied into the zeroed array, so the name stays terminated; a
        // font without a configuration gets an empty one.
        if (font->ConfigData) std::memcpy(name.data(), font->ConfigData->Name, name.size() - 1);
        out.put(name);
        out.put(static_cast<std::uint32_t>(font->Glyphs.Size));
        for (const auto& g : font->Glyphs)
            out.put(Glyph{g.Codepoint, static_cast<std::uint8_t>(g.Colored), static_cast<std::uint8_t>(g.Visible), 0,
                          g.AdvanceX, g.X0, g.Y0, g.X1, g.Y1, g.U0, g.V0, g.U1, g.V1});
    }
    // One font may serve several styles. When Button shares Body's font, four fonts serve five
    // styles as 0, 1, 1, 2, 3.
    out.put(styles);
    const std::size_t pixels = static_cast<std::size_t>(atlas.TexWidth) * static_cast<std::size_t>(atlas.TexHeight);
    out.put_bytes(alpha ? std::string_view(reinterpret_cast<const char*>(atlas.TexPixelsAlpha8), pixels)
                        : std::string_view(reinterpret_cast<const char*>(atlas.TexPixelsRGBA32), pixels * 4));
    // Computed over all bytes so far, the mark included, before its own eight are appended; `read`
    // cuts those off and hashes the same span.
    out.put(checksum(out.bytes));
    // A member isn't moved on return by itself; without the move the whole texture would be
    // copied.
    return std::move(out.bytes);
}

bool restore(ImFontAtlas& atlas, std::string_view bytes, const std::string& key, StyleFonts& styles) {
    auto baked = read(bytes, key);
    if (!baked) return false;
    atlas.Clear();
    // One configuration per font, for its size and name; the font files are not loaded.
    atlas.ConfigData.resize(static_cast<int>(baked->fonts.size()));
    for (std::size_t i = 0; i < baked->fonts.size(); ++i) {
        const auto& part = baked->fonts[i];
        // The font keeps a pointer to this element, so the vector got its full size before the
        // loop: growing it here would move the elements and leave earlier fonts pointing at freed
        // memory.
        ImFontConfig& config = atlas.ConfigData[static_cast<int>(i)];
        // ImVector's resize doesn't construct new elements, so the defaults are assigned here.
        // They also zero the name, whose last byte the copy below leaves alone.
        config = ImFontConfig();
        config.FontDataOwnedByAtlas = false;
        config.SizePixels = part.size;
        std::memcpy(config.Name, part.name.data(), sizeof(config.Name) - 1);
        ImFont* font = IM_NEW(ImFont);
        atlas.Fonts.push_back(font);
        config.DstFont = font;
        font->ContainerAtlas = &atlas;
        font->ConfigData = &config;
        // One is enough even for a font merged from several faces, since their glyphs are already
        // in its single glyph list.
        font->ConfigDataCount = 1;
        font->FontSize = part.size;
        font->Scale = part.scale;
        font->Ascent = part.ascent;
        font->Descent = part.descent;
        font->FallbackChar = static_cast<ImWchar>(part.fallback);
        font->EllipsisChar = static_cast<ImWchar>(part.ellipsis);
        font->DotChar = static_cast<ImWchar>(part.dot);
        font->MetricsTotalSurface = part.surface;
        font->Glyphs.resize(static_cast<int>(part.glyphs.size()));
        for (std::size_t g = 0; g < part.glyphs.size(); ++g) {
            const auto& from = part.glyphs[g];
            ImFontGlyph& to = font->Glyphs[static_cast<int>(g)];
            to.Codepoint = from.codepoint;
            to.Colored = from.colored != 0;
            to.Visible = from.visible != 0;
            to.AdvanceX = from.advance;
            to.X0 = from.x0, to.Y0 = from.y0, to.X1 = from.x1, to.Y1 = from.y1;
            to.U0 = from.u0, to.V0 = from.v0, to.U1 = from.u1, to.V1 = from.v1;
        }
        // The lookup tables aren't stored; they are derived from the glyphs and the fallback
        // character, so both must be set first.
        font->BuildLookupTable();
    }
    for (const auto& r : baked->rects) {
        ImFontAtlasCustomRect rect;
        rect.Width = r.width, rect.Height = r.height, rect.X = r.x, rect.Y = r.y;
        rect.GlyphID = r.glyph_id;
        rect.GlyphAdvanceX = r.advance;
        rect.GlyphOffset = r.offset;
        atlas.CustomRects.push_back(rect);
    }
    atlas.PackIdMouseCursors = baked->pack_cursors;
    atlas.PackIdLines = baked->pack_lines;
    atlas.TexWidth = baked->width;
    atlas.TexHeight = baked->height;
    atlas.TexUvScale = baked->uv_scale;
    atlas.TexUvWhitePixel = baked->uv_white;
    std::memcpy(atlas.TexUvLines, baked->uv_lines.data(), sizeof(atlas.TexUvLines));
    // The atlas frees its pixels with ImGui's allocator, so they must come from it too; the copy
    // also lets the caller drop `bytes` afterwards.
    void* pixels = IM_ALLOC(baked->pixels.size());
    std::memcpy(pixels, baked->pixels.data(), baked->pixels.size());
    if (baked->bytes_per_pixel == 1) atlas.TexPixelsAlpha8 = static_cast<unsigned char*>(pixels);
    else atlas.TexPixelsRGBA32 = static_cast<unsigned int*>(pixels);
    atlas.TexPixelsUseColors = baked->uses_colors != 0;
    // Marks the atlas as built. Without it ImGui would want to build it from configurations that
    // carry no font data.
    atlas.TexReady = true;
    // Written only on success, so a caller may try another file with the same array after a
    // failure.
    styles = baked->styles;
    return true;
}

std::filesystem::path default_file() { return paths::app_cache_dir() / "font-atlas.bin"; }

// Tries the installed place first, then the build tree's path if one was compiled in. Errors go to
// `ec`, so an unreadable link or folder counts as not found instead of throwing.
std::optional<std::filesystem::path> shipped_file() {
    std::error_code ec;
    if (auto program = std::filesystem::read_symlink("/proc/self/exe", ec); !ec) {
        // Two steps up from the program file: /opt/x/bin/program gives /opt/x, and share/ is
        // looked for there.
        auto installed = program.parent_path().parent_path() / "share" / "korvane" / "font-atlas.bin";
        if (std::filesystem::exists(installed, ec)) return installed;
    }
#ifdef KORVANE_SHIPPED_FONT_ATLAS
    std::filesystem::path built = KORVANE_SHIPPED_FONT_ATLAS;
    if (std::filesystem::exists(built, ec)) return built;
#endif
    return std::nullopt;
}

}  // namespace font_atlas_cache
