// QR codes and join cards: what the codes read back as (through zbarimg, a reader of its own),
// their sizes, and how the show's name is laid out under "Join".
#include "graphics/join_card.h"
#include "graphics/png_file.h"
#include "graphics/qr.h"
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace test_support;

// What zbarimg reads from the picture, with its trailing line break dropped.
std::string read_back(const banner::RgbaPicture& picture) {
    TempDir dir;
    const auto file = dir / "code.png";
    EXPECT_TRUE(png_file::write_rgba(file, picture.width, picture.height, picture.rgba));
    auto run = run_program({"zbarimg", "--raw", "-q", file.string()});
    EXPECT_EQ(run.exit_code, 0) << "zbarimg (zbar-tools) read nothing: " << run.err;
    if (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
    return run.out;
}

// 2331 bytes is what the largest symbol holds at level M in byte mode.
std::string longest_link() {
    std::string link = "https://guests.korvane.app/?room=";
    while (link.size() < 2331) link += "abcdefghij"[link.size() % 10];
    return link;
}

TEST(QrImage, ReadsBackAsTheSameText) {
    for (const std::string link : {std::string("https://guests.korvane.app/?room=Friday_1218_a1_waiting&roombitrate=0"),
                                   longest_link()}) {
        auto code = qr::qr_image(link, link.size() > 500 ? 3 : 12);
        ASSERT_TRUE(code) << link.size();
        EXPECT_EQ(read_back(*code), link) << link.size();
    }
}

TEST(QrImage, RefusesWhatCantBeAWholeCode) {
    EXPECT_FALSE(qr::qr_image("", 12));
    EXPECT_FALSE(qr::qr_image("https://x", 0));
    EXPECT_FALSE(qr::qr_image(longest_link() + "k", 3));
    EXPECT_FALSE(qr::qr_image(std::string("a\0b", 3), 6));
}

TEST(QrImage, KeepsAQuietZoneOfFourModules) {
    // 20 bytes need version 2 at level M: 25 modules.
    auto code = qr::qr_image("https://x.example/ab", 12);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->width, (25u + 8) * 12);
    EXPECT_EQ(code->height, code->width);
    auto pixel = [&](std::uint32_t x, std::uint32_t y) { return &code->rgba[(std::size_t(y) * code->width + x) * 4]; };
    for (std::uint32_t i = 0; i < 48; ++i) {
        EXPECT_EQ(pixel(i, 200)[0], 255);
        EXPECT_EQ(pixel(200, i)[0], 255);
    }
    // The finder pattern's dark corner starts right after the quiet zone, fully opaque.
    EXPECT_EQ(pixel(48, 48)[0], 0);
    EXPECT_EQ(pixel(48, 48)[3], 255);
}

TEST(JoinCard, HeightFollowsTheNameLines) {
    const std::string link = "https://guests.korvane.app/?room=Friday_1218_a1_waiting";
    auto bare = join_card::render(link, std::nullopt);
    ASSERT_TRUE(bare);
    const double w = bare->width;
    EXPECT_EQ(bare->height, static_cast<std::uint32_t>(std::ceil(w + 0.126 * w + 38.4)));
    EXPECT_EQ(read_back(*bare), link);
    // A blank name is no name.
    EXPECT_EQ(join_card::render(link, "   ")->height, bare->height);

    const auto one = join_card::render(link, "Friday Live");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->height, static_cast<std::uint32_t>(std::ceil(w + 0.126 * w + 1.7 * 0.08 * w + 38.4)));

    // One long word shrinks onto one line; many words split into two lines of one size.
    const auto word = join_card::render(link, "Supercalifragilisticexpialidociouslyspectacularshow");
    const auto words = join_card::render(link, "The Grand Community Choir Christmas Evening Spectacular");
    ASSERT_TRUE(word && words);
    EXPECT_LT(word->height, one->height);
    EXPECT_GT(words->height, one->height);
    EXPECT_EQ(read_back(*words), link);
}

TEST(JoinCard, TextIsInkOnWhite) {
    auto card = join_card::render("https://x.example/ab", "Friday Live");
    ASSERT_TRUE(card);
    std::size_t ink = 0;
    for (std::size_t y = card->width; y < card->height; ++y)
        for (std::size_t x = 0; x < card->width; ++x) {
            const auto* p = &card->rgba[(y * card->width + x) * 4];
            EXPECT_EQ(p[3], 255);
            // Every pixel lies between white and the ink (17, 17, 27).
            EXPECT_GE(p[0], 17);
            EXPECT_GE(p[2], p[0] == 255 ? 255 : 27);
            ink += p[0] == 17 && p[2] == 27;
        }
    EXPECT_GT(ink, 100u);
}

TEST(JoinCard, TwoLinesWithTheNarrowestWiderLine) {
    banner::Words face;
    face.face = "Arial";
    face.bold = true;
    const auto lines = join_card::best_two_lines({"aaaaaaaa", "bb", "cc", "dd"}, 40, face);
    EXPECT_EQ(lines.first, "aaaaaaaa");
    EXPECT_EQ(lines.second, "bb cc dd");
    const auto middle = join_card::best_two_lines({"aaaa", "bb", "cc", "dd"}, 40, face);
    EXPECT_EQ(middle.first, "aaaa bb");
    EXPECT_EQ(middle.second, "cc dd");
    // Ties keep the first split.
    const auto tie = join_card::best_two_lines({"ab", "ab", "ab"}, 40, face);
    EXPECT_EQ(tie.first, "ab");
}

}  // namespace
