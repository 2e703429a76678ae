// The details grid of a focused Library file: which rows a kind shows, and each value's text
// and colour.
#include "library/library_details.h"

#include <gtest/gtest.h>

namespace {

using library_table::DetailsRow;
using library_table::LibraryItem;
using Colour = std::array<std::uint8_t, 3>;

// Feeds made-up Library items to details_rows and compares the complete list of rows, so a
// missing, extra or misplaced row fails just as a wrong text or colour does. Pictures and videos
// get the Fit and Shape rows; sounds and text files get only In use and File. Fit is judged
// against the canvas, except for a banner, which is recognised by its own shape.
LibraryItem item_of(media::MediaKind kind, std::uint32_t w, std::uint32_t h) {
    LibraryItem item;
    item.kind = kind;
    item.width = w;
    item.height = h;
    item.file_name = "file.ext";
    return item;
}

}  // namespace

TEST(LibraryDetails, EachKindShowsItsRowsWithTheirColours) {
    const library_table::CanvasSize hd{1920, 1080};
    struct Case {
        const char* what;
        LibraryItem item;
        std::optional<library_table::CanvasSize> canvas;
        std::vector<DetailsRow> rows;
    };
    auto staged = item_of(media::MediaKind::Video, 1080, 1920);
    // The last number is the state, which picks the colour of the In use row: 1 is staged and
    // green, 2 on the item below is live and red. An unused file has no usage and no colour.
    staged.usage = library_table::Usage{"Intro", std::nullopt, 3, 0, 1};
    auto live = item_of(media::MediaKind::Audio, 0, 0);
    live.usage = library_table::Usage{"Bed", std::nullopt, 2, 0, 2};
    const DetailsRow file{"File", "file.ext", std::nullopt};
    const DetailsRow not_yet{"In use", "Not yet", std::nullopt};
    // An unknown size keeps the Fit and Shape rows and puts a dash in each, so the grid of a
    // picture has the same rows before and after its size is known. The banner is 2000×400, five
    // times as wide as high, and gets its answer with no canvas given.
    const std::vector<Case> cases = {
        {"a picture that fills",
         item_of(media::MediaKind::Picture, 3840, 2160),
         hd,
         {{"Fit", "✓ Fills", Colour{166, 227, 161}}, {"Shape", "16:9 · 3840×2160", std::nullopt}, not_yet, file}},
        {"a portrait video, staged",
         staged,
         hd,
         {{"Fit", "⚠ Bars at the sides", Colour{250, 179, 135}},
          {"Shape", "9:16 · 1080×1920", std::nullopt},
          {"In use", library_table::usage_text(*staged.usage), Colour{166, 227, 161}},
          file}},
        {"a wide picture in a square canvas",
         item_of(media::MediaKind::Picture, 1920, 1080),
         library_table::CanvasSize{1080, 1080},
         {{"Fit", "⚠ Bars top and bottom", Colour{250, 179, 135}},
          {"Shape", "16:9 · 1920×1080", std::nullopt},
          not_yet,
          file}},
        {"a banner, without a canvas",
         item_of(media::MediaKind::Picture, 2000, 400),
         std::nullopt,
         {{"Fit", "Banner", Colour{148, 226, 213}}, {"Shape", "Banner · 2000×400", std::nullopt}, not_yet, file}},
        {"a picture of unknown size",
         item_of(media::MediaKind::Picture, 0, 0),
         hd,
         {{"Fit", "—", Colour{127, 132, 156}}, {"Shape", "—", std::nullopt}, not_yet, file}},
        {"a sound on air", live, hd, {{"In use", library_table::usage_text(*live.usage), Colour{243, 139, 168}}, file}},
        {"a text file", item_of(media::MediaKind::Text, 0, 0), hd, {not_yet, file}},
    };
    for (const auto& c : cases) EXPECT_EQ(library_table::details_rows(c.item, c.canvas), c.rows) << c.what;
}
