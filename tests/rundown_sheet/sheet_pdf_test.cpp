// The rundown sheet as a PDF, read back with poppler's tools: US Letter pages, the title
// metadata, Inter embedded, the texts searchable, the stills passed through as JPEG; and a save
// that fails leaves the old sheet and no temporary file.
#include "support/build_paths.h"
#include "support/temp_dir.h"

#include "base/unicode_text.h"
#include "platform/files.h"
#include "process/child_process.h"
#include "rundown_sheet/render_pdf.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// What a poppler tool prints for the file (pdftotext to its standard output).
std::string tool(const std::string& name, const fs::path& pdf) {
    std::vector<std::string> argv{name};
    if (name == "pdfimages") argv.push_back("-list");
    argv.push_back(pdf.string());
    if (name == "pdftotext") argv.push_back("-");
    auto out = process::capture_output(argv);
    return out ? *out : out.error();
}

std::string korvane_dev(std::vector<std::string> args) {
    args.insert(args.begin(), test_support::built_program("korvane-dev"));
    auto out = process::capture_output(args, std::chrono::seconds(60));
    return out ? *out : out.error();
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The fonts pdffonts lists, each checked to be embedded (its "emb" column, fifth from the end):
// nothing the reader has to find.
std::size_t fonts_embedded(const std::string& fonts) {
    std::istringstream lines(fonts);
    std::string line;
    std::size_t listed = 0;
    for (int header = 0; std::getline(lines, line); ++header) {
        if (header < 2 || line.empty()) continue;
        std::istringstream words(line);
        std::vector<std::string> columns{std::istream_iterator<std::string>(words), {}};
        EXPECT_GE(columns.size(), 5u) << line;
        if (columns.size() >= 5) EXPECT_EQ(columns[columns.size() - 5], "yes") << line;
        ++listed;
    }
    return listed;
}

TEST(SheetPdf, TheFourCueSheetReadsBackWithItsTitleFontTextsAndStills) {
    test_support::TempDir out;
    const fs::path pdf = out.path() / "s.pdf";
    const std::string printed =
        korvane_dev({"sheet", "render", test_support::test_data_dir() + "/fixtures/sheet/four_cues.json", pdf.string()});
    EXPECT_EQ(printed, fmt::format("pages 1\nwrote {}\n", pdf.string()));
    const std::string info = tool("pdfinfo", pdf);
    EXPECT_NE(info.find("Title:           Demo · Rundown"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    const std::string fonts = tool("pdffonts", pdf);
    ASSERT_NE(fonts.find("Inter"), std::string::npos) << fonts;
    EXPECT_GE(fonts_embedded(fonts), 1u);
    const std::string text = tool("pdftotext", pdf);
    for (const char* part : {"Opening", "Interview", "Call-in", "Close", "Page 1 of 1", "Live guests", "Today's guest",
                             "Made with Korvane", "Planned 5:00 + 1 cue with no length"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(count(tool("pdfimages", pdf), " jpeg "), 3u);
}

// Text in scripts Inter lacks prints in Debian's Noto faces, embedded, and reads back; a character
// no face has is the only one left out, and the render says how many were.
TEST(SheetPdf, OtherScriptsPrintInNotoFacesAndOnlyWhatNoFaceHasIsLeftOut) {
    test_support::TempDir out;
    const fs::path input = out.path() / "scripts.json";
    const nlohmann::json doc = {
        {"show_title", "Hello שלום 你好 مرحبا … Привет"},
        {"rundown_name", "Rundown"},
        {"cues",
         {{{"title", "नमस्ते दुनिया"}, {"notes", "สวัสดีชาวโลก\n안녕하세요 세계"}},
          {{"title", "Κύριε 🫨"},
           {"picture_rows", {{{"label", "Video"}, {"detail", "こんにちは"}}}},
           {"notes", "شكرا لكم"}}}}};
    ASSERT_TRUE(files::write_private(input, doc.dump()));
    const fs::path pdf = out.path() / "scripts.pdf";
    EXPECT_EQ(korvane_dev({"sheet", "render", input.string(), pdf.string()}),
              fmt::format("pages 1\nwrote {}\nleft out 1 character no font has\n", pdf.string()));
    const std::string text = tool("pdftotext", pdf);
    for (const char* part : {"Hello", "Привет", "你好", "नमस्ते", "สวัสดีชาวโลก", "안녕하세요", "こんにちは", "Κύριε",
                             "Page 1 of 1"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // Right-to-left words read back in one order or the other, never with letters lost.
    for (std::u32string word : {U"שלום", U"مرحبا", U"شكرا"}) {
        std::string logical, turned;
        for (char32_t c : word) unicode_text::append_utf8(logical, c);
        for (auto c = word.rbegin(); c != word.rend(); ++c) unicode_text::append_utf8(turned, *c);
        EXPECT_TRUE(text.find(logical) != std::string::npos || text.find(turned) != std::string::npos)
            << logical << "\n" << text;
    }
    const std::string fonts = tool("pdffonts", pdf);
    for (const char* face : {"Inter", "NotoSansHebrew", "NotoSansArabic", "NotoSansCJK", "NotoSansDevanagari",
                             "NotoSansThai"})
        EXPECT_NE(fonts.find(face), std::string::npos) << face << "\n" << fonts;
    EXPECT_GE(fonts_embedded(fonts), 7u);
}

TEST(SheetPdf, ALongRundownCountsItsPagesInEveryFooter) {
    test_support::TempDir out;
    std::string cues;
    for (int i = 1; i <= 30; ++i)
        cues += fmt::format("{}{{\"title\": \"Cue number {}\", \"planned_secs\": 45, \"notes\": \"line one\\nline two\"}}",
                            i > 1 ? "," : "", i);
    const fs::path input = out.path() / "thirty.json";
    ASSERT_TRUE(files::write_private(input, "{\"show_title\": \"Demo\", \"rundown_name\": \"Long\", \"cues\": [" + cues + "]}"));
    const fs::path pdf = out.path() / "long.pdf";
    const std::string printed = korvane_dev({"sheet", "render", input.string(), pdf.string()});
    ASSERT_TRUE(printed.starts_with("pages ")) << printed;
    const int pages = std::stoi(printed.substr(6));
    ASSERT_GE(pages, 2);
    const std::string text = tool("pdftotext", pdf);
    for (int p = 1; p <= pages; ++p) EXPECT_NE(text.find(fmt::format("Page {} of {}", p, pages)), std::string::npos) << p;
    EXPECT_NE(tool("pdfinfo", pdf).find(fmt::format("Pages:           {}", pages)), std::string::npos);
}

TEST(SheetPdf, AFailedSaveKeepsTheOldSheetAndLeavesNoTemporaryFile) {
    test_support::TempDir out;
    rundown_sheet::SheetInput input{"Demo", "Rundown", "", {}};
    const auto gone = rundown_sheet::write_sheet(input, out.path() / "gone" / "s.pdf");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error(), "The rundown sheet could not be saved: No such file or directory");
    // A folder where the file should be: the rename fails, the folder stays, nothing is left beside it.
    fs::create_directory(out.path() / "taken.pdf");
    fs::create_directory(out.path() / "taken.pdf" / "inside");
    const auto taken = rundown_sheet::write_sheet(input, out.path() / "taken.pdf");
    ASSERT_FALSE(taken);
    EXPECT_TRUE(taken.error().starts_with("The rundown sheet could not be saved: ")) << taken.error();
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(out.path())) entries += entry.path().filename() != "gone";
    EXPECT_EQ(entries, 1u);
    // A good save over an old sheet replaces it whole.
    ASSERT_TRUE(files::write_private(out.path() / "old.pdf", "old sheet"));
    ASSERT_TRUE(rundown_sheet::write_sheet(input, out.path() / "old.pdf"));
    EXPECT_TRUE(files::read(out.path() / "old.pdf")->starts_with("%PDF-"));
}

}  // namespace
