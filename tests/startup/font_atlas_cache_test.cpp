// The font atlas kept in the cache folder between starts: read back it draws exactly as the atlas
// built from the font files, and a cache that is damaged or was built from other fonts is
// ignored, the atlas built anew and the cache written again.
#include "support/temp_dir.h"
#include "ui/font_atlas_cache.h"
#include "ui/fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr fonts::TextStyle text_styles[] = {fonts::TextStyle::Small, fonts::TextStyle::Body, fonts::TextStyle::Button,
                                            fonts::TextStyle::Heading, fonts::TextStyle::Monospace};

// How the installed fonts draw: the texture, each style's metrics, text widths and glyph boxes.
std::string how_fonts_draw() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);  // as the renderer takes it
    std::ostringstream out;
    out << width << "x" << height << " white " << atlas.TexUvWhitePixel.x << "," << atlas.TexUvWhitePixel.y
        << " lines " << atlas.TexUvLines[3].x << "," << atlas.TexUvLines[3].w << "\n";
    out << "pixels " << std::hash<std::string_view>{}(std::string_view(reinterpret_cast<char*>(pixels),
                                                                        static_cast<std::size_t>(width) * height * 4))
        << "\n";
    for (auto style : text_styles) {
        const ImFont* font = fonts::font(style);
        out << font->FontSize << " " << font->Ascent << " " << font->Descent << " " << font->FallbackAdvanceX << " "
            << font->Glyphs.Size << " default " << (ImGui::GetIO().FontDefault == font);
        for (const char* text : {"Korvane — Live ✓ 🔴 📂 ⏺\tx", "Ünïcödé Ω Ж ×…", "\xF0\x9F\xA7\xBF unknown"})
            out << " " << font->CalcTextSizeA(font->FontSize, 1e9f, 0, text).x;
        for (ImWchar c : {ImWchar('A'), ImWchar(0x2713), ImWchar(0x1F534), ImWchar(0x23FA)}) {
            const ImFontGlyph* g = font->FindGlyph(c);
            out << " [" << g->Codepoint << " " << g->Visible << " " << g->X0 << " " << g->Y1 << " " << g->U0 << " "
                << g->V1 << "]";
        }
        out << "\n";
    }
    return out.str();
}

bool font_files_loaded() {
    for (const auto& config : ImGui::GetIO().Fonts->ConfigData)
        if (config.FontData) return true;
    return false;
}

struct Start {
    std::string drawn;
    bool built = false;  // the font files were read
};

Start start(const std::optional<fs::path>& cache, const std::optional<fs::path>& shipped = std::nullopt) {
    ImGui::CreateContext();
    fonts::install_font_definitions(cache, shipped);
    Start s{how_fonts_draw(), font_files_loaded()};
    ImGui::DestroyContext();
    return s;
}

// An atlas as another set of fonts bakes it.
std::string baked_for_other_fonts() {
    ImGui::CreateContext();
    fonts::install_font_definitions(std::nullopt);
    font_atlas_cache::StyleFonts styles{0, 1, 1, 2, 3};
    std::string baked = font_atlas_cache::bake(*ImGui::GetIO().Fonts, "other fonts", styles);
    ImGui::DestroyContext();
    return baked;
}

TEST(FontAtlasCache, TheAtlasReadBackDrawsAsTheBuiltOne) {
    test_support::TempDir dir;
    const auto cache = dir / "atlas.bin";
    const auto built = start(std::nullopt);
    ASSERT_TRUE(built.built);
    EXPECT_FALSE(fs::exists(cache));
    const auto first = start(cache);
    EXPECT_TRUE(first.built);
    ASSERT_TRUE(fs::exists(cache)) << "a built atlas is kept";
    const auto later = start(cache);
    EXPECT_FALSE(later.built) << "a later start reads the atlas back";
    EXPECT_EQ(later.drawn, built.drawn);
    EXPECT_EQ(first.drawn, built.drawn);
}

TEST(FontAtlasCache, ADamagedOrForeignCacheIsBuiltAgainAndReplaced) {
    test_support::TempDir dir;
    const auto cache = dir / "atlas.bin";
    const auto built = start(cache);
    const std::string good = test_support::read_file(cache);
    ASSERT_GT(good.size(), 1000u);
    std::string flipped_key = good;
    flipped_key[40] ^= 0x01;
    std::string changed_pixels = good;
    changed_pixels[good.size() / 2] ^= 0x40;
    std::string changed_glyphs = good;
    std::memset(changed_glyphs.data() + 2000, 0xFF, 64);  // past the key, among the glyphs
    const std::string foreign = baked_for_other_fonts();
    ASSERT_FALSE(foreign.empty());
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 30)},
        {"cut in the glyphs", good.substr(0, good.size() / 3)},
        {"cut at the end", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"another key", flipped_key},
        {"a changed pixel", changed_pixels},
        {"overwritten glyphs", changed_glyphs},
        {"built from other fonts", foreign},
        {"not an atlas", std::string(5000, '\x7f')},
    };
    for (const auto& [what, bytes] : damaged) {
        test_support::write_file(cache, bytes);
        const auto again = start(cache);
        EXPECT_TRUE(again.built) << what;
        EXPECT_EQ(again.drawn, built.drawn) << what;
        EXPECT_EQ(test_support::read_file(cache), good) << what << ": the cache is written again";
    }
}

// A first start on a fresh home reads the atlas shipped with the program when it was baked from
// the fonts found here, and writes nothing; one baked from other fonts, or damaged, is built anew
// and kept in the cache as before. A cache of its own comes before the shipped atlas.
TEST(FontAtlasCache, AFreshHomeReadsTheShippedAtlasBakedFromTheSameFonts) {
    test_support::TempDir dir;
    const auto shipped = dir / "share" / "font-atlas.bin";
    const auto built = start(shipped);  // baked as the build bakes it
    ASSERT_TRUE(fs::exists(shipped));
    const std::string good = test_support::read_file(shipped);
    const auto cache = dir / "home" / "atlas.bin";
    const auto fresh = start(cache, shipped);
    EXPECT_FALSE(fresh.built) << "the shipped atlas is read, not built";
    EXPECT_EQ(fresh.drawn, built.drawn);
    EXPECT_FALSE(fs::exists(cache)) << "nothing is written on the way to the first frame";

    const std::string foreign = baked_for_other_fonts();
    for (const auto& [what, bytes] : {std::pair<const char*, std::string>{"baked from other fonts", foreign},
                                      {"cut short", good.substr(0, good.size() / 2)}}) {
        test_support::write_file(shipped, bytes);
        fs::remove(cache);
        const auto again = start(cache, shipped);
        EXPECT_TRUE(again.built) << what;
        EXPECT_EQ(again.drawn, built.drawn) << what;
        EXPECT_EQ(test_support::read_file(cache), good) << what << ": the built atlas is kept in the cache";
        // The cache now serves, whatever the shipped file holds.
        EXPECT_FALSE(start(cache, shipped).built) << what;
    }
    const auto missing = start(dir / "home2" / "atlas.bin", dir / "no such file");
    EXPECT_TRUE(missing.built);
    EXPECT_EQ(missing.drawn, built.drawn);
}

TEST(FontAtlasCache, AnUnwritableCacheFolderOnlyCostsTheBuild) {
    test_support::TempDir dir;
    test_support::write_file(dir / "file", "x");
    const auto cache = dir / "file" / "atlas.bin";  // its folder is a file
    const auto built = start(std::nullopt);
    const auto again = start(cache);
    EXPECT_TRUE(again.built);
    EXPECT_EQ(again.drawn, built.drawn);
}

}  // namespace
