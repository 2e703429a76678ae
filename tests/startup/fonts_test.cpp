// Every character beyond plain ASCII that the window's texts hold (labels, icons, status lines)
// has a glyph of its own in the fonts installed at start, at every text size: none is drawn as
// the fallback glyph or as nothing.
#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "ui/fonts.h"
#include "ui/headless.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Decodes the UTF-8 sequence that starts at `i` and moves past it; invalid bytes give nothing.
char32_t next_code_point(std::string_view text, size_t& i) {
    auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return extra ? c : 0;
}

// The code points above ASCII in the string literals of one source line (comments skipped).
void collect_line(std::string_view line, const std::string& where, std::map<char32_t, std::string>& found) {
    for (size_t i = 0; i < line.size();) {
        char c = line[i];
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') return;
        if (c == '\'') {  // a character literal, '"' included
            i = line.find('\'', i + (line.substr(i + 1, 1) == "\\" ? 3 : 2)) + 1;
            if (i == 0) return;
            continue;
        }
        if (c != '"') {
            ++i;
            continue;
        }
        for (++i; i < line.size() && line[i] != '"';) {
            if (line[i] == '\\') {
                i += 2;
                continue;
            }
            if (char32_t cp = next_code_point(line, i); cp >= 0x80) found.try_emplace(cp, where);
        }
        ++i;
    }
}

// Every code point above ASCII in the program's texts, with the first place that uses it.
std::map<char32_t, std::string> characters_of_the_program() {
    std::map<char32_t, std::string> found;
    fs::path sources = fs::path(test_support::test_data_dir()).parent_path() / "src";
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h") continue;
        std::istringstream lines(test_support::read_file(entry.path()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
            collect_line(line, fs::relative(entry.path(), sources).string() + ":" + std::to_string(number), found);
    }
    return found;
}

}  // namespace

TEST(Fonts, EveryCharacterOfTheWindowsTextsHasAGlyphAtEverySize) {
    auto characters = characters_of_the_program();
    ASSERT_TRUE(characters.contains(U'🖥')) << "the scan must see the window's texts";
    headless::create_context();
    for (auto style : {fonts::TextStyle::Small, fonts::TextStyle::Body, fonts::TextStyle::Heading,
                       fonts::TextStyle::Monospace}) {
        const ImFont* font = fonts::font(style);
        for (const auto& [code_point, where] : characters) {
            const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(code_point));
            EXPECT_TRUE(glyph && glyph->Visible)
                << "U+" << std::hex << std::uppercase << static_cast<unsigned>(code_point) << std::dec << " at "
                << fonts::style_size(style) << " pt, used in " << where;
        }
    }
    ImGui::DestroyContext();
}
