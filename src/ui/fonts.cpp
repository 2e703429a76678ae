#include "ui/fonts.h"

#include <imgui_freetype.h>

#include <array>
#include <filesystem>

namespace fonts {
namespace {

constexpr std::array text_faces{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
};
// Symbola is an outline font this ImGui's FreeType builder draws; colour-bitmap emoji fonts
// draw blank and would hide Symbola's glyphs, so they are never merged.
constexpr std::array symbol_faces{
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
    "/usr/share/fonts/truetype/ancient-scripts/Symbola.ttf",
};

std::array<ImFont*, 5> g_fonts{};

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
        0x2B00, 0x2BFF,    // more arrows and shapes
        0xFE0F, 0xFE0F,    // emoji presentation selector
        0x1F300, 0x1FAFF,  // emoji: 🔴 📂 🎚 👥 🗑
        0,
    };
    return ranges;
}

void install_font_definitions() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    const char* text_face = first_existing(text_faces);
    const char* symbol_face = first_existing(symbol_faces);
    for (auto style : {TextStyle::Small, TextStyle::Body, TextStyle::Button, TextStyle::Heading,
                       TextStyle::Monospace}) {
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
        if (symbol_face) {
            ImFontConfig merge;
            merge.MergeMode = true;
            merge.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LoadColor;
            io.Fonts->AddFontFromFileTTF(symbol_face, size, &merge, glyph_ranges());
        }
        g_fonts[static_cast<int>(style)] = loaded;
    }
    // Body text is the default font.
    io.FontDefault = g_fonts[static_cast<int>(TextStyle::Body)];
    io.Fonts->Build();
}

ImFont* font(TextStyle style) {
    ImFont* f = g_fonts[static_cast<int>(style)];
    return f ? f : ImGui::GetFont();
}

}  // namespace fonts
