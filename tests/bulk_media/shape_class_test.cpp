// Shape classes at the edges of their 1.5 % tolerance, "Banner" from a ratio of 4, and the kind
// table's labels and folders.
#include "media/media_kind.h"
#include "media/shape_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

TEST(ShapeClass, SizesFallIntoTheirClassesAtTheToleranceEdges) {
    struct Case {
        std::uint32_t w, h;
        std::optional<std::string> shape;
    };
    // The tolerance is relative and includes its edge: 1.015 is still 1:1 and 1.016 isn't, 2.030
    // is 2:1 and 2.031 isn't. Where classes lie close, the nearer wins: 2560×1080 is 2.370, 0.8 %
    // from 2.39 but 1.6 % from 21:9. Banner starts at exactly 4, so 3999×1000 is Other. A side of
    // 0 has no shape at all, which isn't the same as Other.
    const Case cases[] = {
        {1920, 1080, "16:9"},   {1366, 768, "16:9"},   {1080, 1920, "9:16"},  {1440, 1080, "4:3"},
        {640, 480, "4:3"},      {1920, 1200, "16:10"}, {1000, 1000, "1:1"},   {1015, 1000, "1:1"},
        {1016, 1000, "Other"},  {985, 1000, "1:1"},    {984, 1000, "Other"},  {2560, 1080, "2.39:1"},
        {3440, 1440, "2.39:1"}, {2300, 1000, "21:9"},  {4096, 2160, "Other"}, {2048, 1080, "Other"},
        {2030, 1000, "2:1"},    {2031, 1000, "Other"}, {1970, 1000, "2:1"},   {4000, 1000, "Banner"},
        {3999, 1000, "Other"},  {1920, 200, "Banner"}, {0, 1080, std::nullopt}, {1920, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto shape = media::shape_class(c.w, c.h);
        EXPECT_EQ(shape ? std::optional<std::string>(std::string(*shape)) : std::nullopt, c.shape) << c.w << "×" << c.h;
        // The rank is an index into shape_labels. It must exist in the same cases as the shape and
        // lead to the same label, or sorting and display would disagree.
        const auto rank = media::shape_rank(c.w, c.h);
        EXPECT_EQ(rank.has_value(), c.shape.has_value());
        if (rank && c.shape) {
            EXPECT_EQ(media::shape_labels[*rank], *c.shape);
        }
    }
}

TEST(MediaKinds, LabelsFoldersAndTheExtensionTable) {
    using media::MediaKind;
    EXPECT_EQ(media::kind_folder(MediaKind::Picture), "Pictures");
    EXPECT_EQ(media::kind_label(MediaKind::Picture), "Picture");
    EXPECT_EQ(media::kind_folder(MediaKind::Video), "Video");
    EXPECT_EQ(media::kind_folder(MediaKind::Text), "Text");
    // The last extension decides, whatever its case: "clip.mp4.part" is a .part file. A name that
    // is nothing but ".mp4" is a hidden file without an extension.
    const std::pair<const char*, std::optional<MediaKind>> names[] = {
        {"clip.MP4", MediaKind::Video},  {"clip.mp4.part", std::nullopt}, {".mp4", std::nullopt},
        {"a.tar.ts", MediaKind::Video},  {"photo.JPEG", MediaKind::Picture}, {"song.AIF", MediaKind::Audio},
        {"notes.TXT", MediaKind::Text},  {"film.mpeg", std::nullopt},     {"x.heic", std::nullopt},
        {"song.cho", MediaKind::Text},   {"song.CHOPRO", MediaKind::Text}, {"song.chordpro", MediaKind::Text},
    };
    for (const auto& [name, kind] : names) EXPECT_EQ(media::media_kind_of(name), kind) << name;
    // The file chooser's filter offers every extension the table knows, and only those.
    for (const auto& extension : media::media_extensions())
        EXPECT_TRUE(media::media_kind_of("file." + extension).has_value()) << extension;
    // A kind with several extensions must still list each of them once.
    EXPECT_EQ(std::ranges::count(media::media_extensions(), std::string("cho")), 1);
    // The input pairs a kind's number with a count. They come unsorted and leave in kind order,
    // and kinds 1 and 2, which weren't given, aren't filled in with zeros.
    const auto counts = media::kind_counts({{3, 2}, {0, 5}});
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], (std::pair{MediaKind::Video, std::uint64_t{5}}));
    EXPECT_EQ(counts[1], (std::pair{MediaKind::Text, std::uint64_t{2}}));
}

}  // namespace
