#include "ui/fonts.h"

#include "platform/files.h"
#include "ui/font_atlas_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui_freetype.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace fonts {
namespace {

constexpr std::array text_faces{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
};
// Merged behind the text face, in this order: the symbol face, then Symbola for the emoji
// (an outline font, as the monochrome emoji face is; colour-bitmap emoji fonts draw blank in
// this ImGui's FreeType builder and would hide Symbola's glyphs, so they are never merged).
constexpr std::array symbol_faces{
    "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
};
constexpr std::array emoji_faces{
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
    "/usr/share/fonts/truetype/ancient-scripts/Symbola.ttf",
};

std::array<ImFont*, 5> g_fonts{};

struct PreviewFace {
    std::string key;
    std::vector<unsigned char> bytes;
};
std::optional<PreviewFace> g_queued_preview;
ImFont* g_preview_font = nullptr;
std::string g_preview_key;

// A face's line height (ascender to descender) in ems; none when it cannot be read.
std::optional<float> line_height_in_ems(const char* path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    std::optional<float> height;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, 0, &face) == 0) {
        if (face->units_per_EM > 0)
            height = static_cast<float>(face->ascender - face->descender) / static_cast<float>(face->units_per_EM);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return height;
}

// The builder sizes a face by its line height, so a symbol face with a taller line would draw
// its glyphs smaller than the text's letters: this is the factor that gives it the text face's em.
float em_match(const char* face, const char* text_face) {
    auto face_height = line_height_in_ems(face);
    auto text_height = text_face ? line_height_in_ems(text_face) : std::nullopt;
    if (!face_height || !text_height) return 1.0f;
    return *face_height / *text_height;
}

const char* first_existing(const auto& candidates) {
    for (const char* path : candidates)
        if (std::filesystem::exists(path)) return path;
    return nullptr;
}

}  // namespace

float style_size(TextStyle style) {
    switch (style) {
        case TextStyle::Small: return 12.5f;
        case TextStyle::Body: return 15.0f;
        case TextStyle::Button: return 15.0f;
        case TextStyle::Heading: return 20.0f;
        case TextStyle::Monospace: return 14.0f;
    }
    return 15.0f;
}

const ImWchar* glyph_ranges() {
    static const ImWchar ranges[] = {
        0x0020, 0x024F,    // Latin, Latin-1, Latin Extended
        0x0370, 0x03FF,    // Greek
        0x0400, 0x04FF,    // Cyrillic
        0x2000, 0x206F,    // general punctuation: … — · “ ”
        0x20A0, 0x20CF,    // currency
        0x2100, 0x214F,    // letter-like symbols
        0x2190, 0x21FF,    // arrows
        0x2200, 0x22FF,    // mathematical operators: ×
        0x2300, 0x23FF,    // technical: ⏺ ⏸ ⏹
        0x2460, 0x24FF,    // enclosed alphanumerics
        0x2500, 0x25FF,    // box drawing, blocks, geometric shapes
        0x2600, 0x27BF,    // symbols and dingbats: ⚠ ✓ ✕
        0x27F0, 0x27FF,    // supplemental arrows: ⟲
        0x2B00, 0x2BFF,    // more arrows and shapes
        0xFE0F, 0xFE0F,    // emoji presentation selector
        0x1F170, 0x1F1FF,  // enclosed letters: 🅰
        0x1F300, 0x1FAFF,  // emoji: 🔴 📂 🎚 👥 🗑
        0,
    };
    return ranges;
}

namespace {

using FallbackFaces = std::array<const char*, 2>;  // the symbol face, then the emoji face

constexpr std::array all_styles{TextStyle::Small, TextStyle::Body, TextStyle::Button, TextStyle::Heading,
                                TextStyle::Monospace};

// What the atlas is built from: the faces found, each with its size and time, the glyph ranges
// and the sizes. Another key is another atlas.
std::string atlas_key(const char* text_face, const FallbackFaces& fallback_faces) {
    // Raised whenever build_atlas changes what it makes from the same files.
    constexpr int recipe = 1;
    std::string key = "recipe " + std::to_string(recipe) + " imgui " + std::to_string(IMGUI_VERSION_NUM) + " wchar " +
                      std::to_string(sizeof(ImWchar));
    auto add_face = [&](const char* path) {
        key += "\nface ";
        if (!path) return;
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        const auto time = std::filesystem::last_write_time(path, ec).time_since_epoch().count();
        key += std::string(path) + " " + std::to_string(size) + " " + std::to_string(time);
    };
    add_face(text_face);
    for (const char* face : fallback_faces) add_face(face);
    key += "\nranges";
    for (const ImWchar* r = glyph_ranges(); *r; ++r) key += " " + std::to_string(*r);
    key += "\nsizes";
    for (auto style : all_styles) key += " " + std::to_string(style_size(style));
    return key;
}

// The atlas built from the font files, as it always was.
void build_atlas(const char* text_face, const FallbackFaces& fallback_faces) {
    ImGuiIO& io = ImGui::GetIO();
    std::array<float, std::tuple_size_v<FallbackFaces>> fallback_scale{};
    for (size_t i = 0; i < fallback_faces.size(); ++i)
        fallback_scale[i] = fallback_faces[i] ? em_match(fallback_faces[i], text_face) : 1.0f;
    for (auto style : all_styles) {
        float size = style_size(style);
        ImFont* loaded = nullptr;
        if (style == TextStyle::Button) {
            g_fonts[static_cast<int>(style)] = g_fonts[static_cast<int>(TextStyle::Body)];
            continue;
        }
        if (text_face) loaded = io.Fonts->AddFontFromFileTTF(text_face, size, nullptr, glyph_ranges());
        if (!loaded) {
            ImFontConfig config;
            config.SizePixels = size;
            loaded = io.Fonts->AddFontDefault(&config);
        }
        for (size_t i = 0; i < fallback_faces.size(); ++i) {
            if (!fallback_faces[i]) continue;
            ImFontConfig merge;
            merge.MergeMode = true;
            merge.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LoadColor;
            io.Fonts->AddFontFromFileTTF(fallback_faces[i], size * fallback_scale[i], &merge, glyph_ranges());
        }
        g_fonts[static_cast<int>(style)] = loaded;
    }
    io.Fonts->Build();
}

}  // namespace

void install_font_definitions() {
    install_font_definitions(font_atlas_cache::default_file(), font_atlas_cache::shipped_file());
}

void install_font_definitions(const std::optional<std::filesystem::path>& cache_file,
                              const std::optional<std::filesystem::path>& shipped_file) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    g_preview_font = nullptr;  // its glyphs went with the old set
    g_preview_key.clear();
    const char* text_face = first_existing(text_faces);
    const FallbackFaces fallback_faces{first_existing(symbol_faces), first_existing(emoji_faces)};
    const auto key = atlas_key(text_face, fallback_faces);
    font_atlas_cache::StyleFonts styles{};
    std::optional<std::string> kept;
    if (cache_file) kept = files::read(*cache_file);
    bool restored = kept && font_atlas_cache::restore(*io.Fonts, *kept, key, styles);
    // A first start (or fonts changed since the cache was kept): the atlas shipped with the
    // program, when it was baked from the fonts found here. It is read as it stands at each
    // start, so nothing is written on the way to the first frame.
    if (!restored && shipped_file) {
        auto shipped = files::read(*shipped_file);
        restored = shipped && font_atlas_cache::restore(*io.Fonts, *shipped, key, styles);
    }
    if (restored) {
        for (auto style : all_styles) {
            const int index = styles[static_cast<int>(style)];
            g_fonts[static_cast<int>(style)] = index < 0 ? nullptr : io.Fonts->Fonts[index];
        }
    } else {
        build_atlas(text_face, fallback_faces);
        if (cache_file) {
            for (auto style : all_styles) {
                const auto& fonts = io.Fonts->Fonts;
                auto at = std::find(fonts.begin(), fonts.end(), g_fonts[static_cast<int>(style)]);
                styles[static_cast<int>(style)] = at == fonts.end() ? -1 : static_cast<int>(at - fonts.begin());
            }
            // Kept for the next start; a cache that can't be written only costs that start the build.
            if (auto baked = font_atlas_cache::bake(*io.Fonts, key, styles); !baked.empty())
                if (files::make_private_dirs(cache_file->parent_path())) (void)files::replace(*cache_file, baked);
        }
    }
    // Body text is the default font.
    io.FontDefault = g_fonts[static_cast<int>(TextStyle::Body)];
}

void queue_preview_face(std::string key, std::vector<unsigned char> bytes) {
    g_queued_preview = PreviewFace{std::move(key), std::move(bytes)};
}

bool apply_queued_preview_face() {
    if (!g_queued_preview || g_queued_preview->bytes.empty()) return false;
    PreviewFace face = std::move(*g_queued_preview);
    g_queued_preview.reset();
    // The whole set anew (its cache holds no preview face), then the face at a size that scales
    // down well, with the symbol and emoji faces merged behind it.
    install_font_definitions(std::nullopt);
    ImGuiIO& io = ImGui::GetIO();
    constexpr float baked = 48.0f;
    void* data = IM_ALLOC(face.bytes.size());
    std::copy(face.bytes.begin(), face.bytes.end(), static_cast<unsigned char*>(data));
    ImFontConfig config;
    std::snprintf(config.Name, sizeof(config.Name), "%s", "korvane-text-preview");
    ImFont* loaded = io.Fonts->AddFontFromMemoryTTF(data, static_cast<int>(face.bytes.size()), baked, &config,
                                                    glyph_ranges());
    if (loaded) {
        const char* text_face = first_existing(text_faces);
        for (const char* fallback : {first_existing(symbol_faces), first_existing(emoji_faces)}) {
            if (!fallback) continue;
            ImFontConfig merge;
            merge.MergeMode = true;
            merge.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LoadColor;
            io.Fonts->AddFontFromFileTTF(fallback, baked * em_match(fallback, text_face), &merge, glyph_ranges());
        }
    }
    if (!loaded || !io.Fonts->Build()) {
        // A face the builder refuses: the set as it was, without a preview face.
        install_font_definitions(std::nullopt);
        g_preview_font = nullptr;
        g_preview_key.clear();
        return true;
    }
    g_preview_font = loaded;
    g_preview_key = std::move(face.key);
    return true;
}

ImFont* preview_face() { return g_preview_font; }
const std::string& preview_face_key() { return g_preview_key; }

ImFont* font(TextStyle style) {
    ImFont* f = g_fonts[static_cast<int>(style)];
    return f ? f : ImGui::GetFont();
}

}  // namespace fonts
