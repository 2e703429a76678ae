// The short texts of the table, tiles and detail pane, and the tile grid's geometry, as tables.
#include "app/bulk_media/bulk_window.h"
#include "bulk_media/bulk_texts.h"

#include <gtest/gtest.h>

namespace {

namespace bmw = bulk_media_window;

TEST(BulkTexts, DatesSizesRatesAndTileLines) {
    // The year is left out when it is the current one, given as the second argument. Text that
    // isn't a real date comes back unchanged, whether it can't be read ("soon") or has no such
    // month (13) or day (February 30).
    const std::pair<const char*, const char*> dates[] = {
        {"2025-03-04", "Mar 4"}, {"2024-12-31", "Dec 31, 2024"}, {"2025-13-01", "2025-13-01"}, {"soon", "soon"}, {"2025-02-30", "2025-02-30"}};
    for (const auto& [date, shown] : dates) EXPECT_EQ(bmw::short_date(date, 2025), shown) << date;
    // Units of 1000, never below "1 KB", even for 0 bytes. The unit is chosen before rounding:
    // 999,999 bytes are still KB and round up to "1000 KB" rather than moving on to "1.0 MB".
    const std::pair<std::uint64_t, const char*> sizes[] = {{0, "1 KB"},           {1499, "1 KB"},         {1500, "2 KB"},
                                                           {999999, "1000 KB"},   {999999999, "1000.0 MB"}, {1234567890, "1.2 GB"}};
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(bmw::size_text(bytes), text) << bytes;
    const std::pair<std::uint64_t, const char*> file_sizes[] = {{1500000, "1.5 MB"}, {400, "1 KB"}, {999499, "999 KB"}};
    for (const auto& [bytes, text] : file_sizes) EXPECT_EQ(bmw::file_size_text(bytes), text) << bytes;
    EXPECT_EQ(bmw::khz_text(48000), "48");
    EXPECT_EQ(bmw::khz_text(44100), "44.1");
    // Two decimals at most, and none when they round to a whole number: 29.995 becomes 30, while
    // 29.97 keeps its own.
    EXPECT_EQ(bmw::fps_text(29.995), "30 fps");
    EXPECT_EQ(bmw::fps_text(29.97), "29.97 fps");

    bmw::BulkEntry clip;
    clip.width = 1920;
    clip.height = 1080;
    clip.duration = 65;
    EXPECT_EQ(bmw::tile_detail(clip, 2025), "1920×1080 · 1:05");
    // An unknown length shows as a dash, so the line keeps its two parts.
    clip.duration.reset();
    EXPECT_EQ(bmw::tile_detail(clip, 2025), "1920×1080 · —");
    bmw::BulkEntry song;
    song.kind = media::MediaKind::Audio;
    // An audio file can carry a picture size from its cover, which must not turn up in the tile's
    // line.
    song.width = 600;  // cover art
    song.height = 600;
    // The dash is the missing length and the dots are sound not measured yet; after measuring, the
    // second part becomes "Stereo".
    EXPECT_EQ(bmw::tile_detail(song, 2025), "— · …");
    song.measured = true;
    song.duration = 200;
    song.audio = library::AudioInfo{2, "AAC", 44100};
    EXPECT_EQ(bmw::tile_detail(song, 2025), "3:20 · Stereo");
    EXPECT_EQ(bmw::sound_property(song), "Stereo · AAC · 44.1 kHz");
    bmw::BulkEntry banner;
    banner.kind = media::MediaKind::Picture;
    banner.width = 4000;
    banner.height = 1000;
    EXPECT_EQ(bmw::tile_detail(banner, 2025), "4000×1000 · Banner");
    bmw::BulkEntry words;
    words.kind = media::MediaKind::Text;
    words.added = "2025-03-04";
    EXPECT_EQ(bmw::tile_detail(words, 2025), "Mar 4");
    EXPECT_EQ(bmw::shape_label(words), "Text");
    // No value at all for a text, rather than an empty text to show.
    EXPECT_FALSE(bmw::sound_property(words));
}

TEST(BulkTiles, ColumnsAndTheScrollToARow) {
    // Too narrow for one tile still gives 1 column, never 0. The second column appears at exactly
    // 316, not a unit before.
    const std::pair<float, std::size_t> widths[] = {{100, 1}, {160, 1}, {315, 1}, {316, 2}, {640, 4}};
    for (const auto& [width, columns] : widths) EXPECT_EQ(bmw::tile_columns(width), columns) << width;
    EXPECT_EQ(bmw::tile_scroll_offset(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(bmw::tile_scroll_offset(9, 3), 266.5f);
}

}  // namespace
