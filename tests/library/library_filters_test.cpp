// The Library's filters: which rows the search, kinds, shapes, fit and sound keep, and the
// counts the filter menu shows for each kind and shape.
#include "library/library_tab_state.h"
#include "app/library/library_tiles.h"

#include <gtest/gtest.h>

namespace {

using namespace library_table;
using media::MediaKind;

// Fills a tab with a few rows, sets filters on it, refreshes the view and compares the names that
// remain, in order. The view holds indexes into the tab's items, so it is only valid for the list
// it was made from. The same refresh works out the kind and shape counts, which is why the count
// tests call shown and ignore its result.
LibraryItem filter_row(std::string name, MediaKind kind, std::uint32_t w = 0, std::uint32_t h = 0, bool measured = true,
                 bool sound = false) {
    LibraryItem it;
    it.display_name = name;
    it.file_name = name + ".x";
    it.path = "/m/" + it.file_name;
    it.kind = kind;
    it.width = w;
    it.height = h;
    it.measured = measured;
    // Having audio details at all is what marks a row as having sound; their contents don't matter
    // here.
    if (sound) it.audio = library::AudioInfo{};
    return it;
}

std::vector<std::string> shown(LibraryTab& tab, std::optional<MediaKind> restriction = std::nullopt) {
    // Clearing the key makes update_view work the rows out afresh instead of relying on an earlier
    // result.
    tab.view_key.reset();
    tab.update_view(restriction, CanvasSize{1920, 1080});
    std::vector<std::string> names;
    for (auto i : tab.view) names.push_back(tab.items[i].display_name);
    return names;
}

LibraryTab sample() {
    LibraryTab tab;
    tab.items = {filter_row("Intro Wide", MediaKind::Video, 1920, 1080, true, true),
                 filter_row("intro tall", MediaKind::Video, 1080, 1920, true, false),
                 filter_row("Card", MediaKind::Picture, 1280, 720),
                 filter_row("Strap", MediaKind::Picture, 4000, 500),
                 filter_row("Bed", MediaKind::Audio, 0, 0, true, true),
                 filter_row("Unmeasured", MediaKind::Video, 0, 0, false),
                 filter_row("Notes", MediaKind::Text)};
    return tab;
}

TEST(LibraryFilters, EachFilterKeepsItsRows) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(LibraryTab&)> set;
        Names rows;
    };
    // The expected names are sorted without regard to case: "intro tall" comes before "Intro
    // Wide", though in byte order the capital would go first. The silent filter leaves out
    // Unmeasured, whose sound isn't known yet, and also the pictures and the text file.
    const Case cases[] = {
        {"search either case", [](LibraryTab& t) { t.search = "INTRO"; }, {"intro tall", "Intro Wide"}},
        {"search by file name", [](LibraryTab& t) { t.search = "strap.x"; }, {"Strap"}},
        {"leading space", [](LibraryTab& t) { t.search = " tall"; }, {"intro tall"}},
        {"kind", [](LibraryTab& t) { t.kinds = {MediaKind::Picture}; }, {"Card", "Strap"}},
        {"shape", [](LibraryTab& t) { t.shapes = {"16:9"}; }, {"Card", "Intro Wide"}},
        {"banner shape", [](LibraryTab& t) { t.shapes = {"Banner"}; }, {"Strap"}},
        {"fills", [](LibraryTab& t) { t.fit = FitFilter::Fills; }, {"Card", "Intro Wide"}},
        {"bars hides banners, sound and text", [](LibraryTab& t) { t.fit = FitFilter::Bars; }, {"intro tall"}},
        {"has sound", [](LibraryTab& t) { t.sound = SoundFilter::HasSound; }, {"Bed", "Intro Wide"}},
        {"silent: measured only", [](LibraryTab& t) { t.sound = SoundFilter::Silent; }, {"intro tall"}},
        {"kind and search", [](LibraryTab& t) { t.kinds = {MediaKind::Video}; t.search = "wide"; }, {"Intro Wide"}},
    };
    for (const auto& c : cases) {
        auto tab = sample();
        c.set(tab);
        EXPECT_EQ(shown(tab), c.rows) << c.what;
    }
}

TEST(LibraryFilters, CountsAndActiveFilters) {
    auto tab = sample();
    tab.kinds = {MediaKind::Video};
    tab.fit = FitFilter::Fills;
    // A filter counts once when it is in use, so the kinds and the fit make two.
    EXPECT_EQ(tab.active_filters(), 2u);
    shown(tab);
    // Kind counts leave the kinds filter out, shape counts the shapes filter.
    const std::vector<std::pair<MediaKind, std::size_t>> kinds{
        {MediaKind::Video, 1}, {MediaKind::Audio, 0}, {MediaKind::Picture, 1}, {MediaKind::Text, 0}};
    // With the kinds filter left out, Fills keeps Intro Wide and Card, one video and one picture.
    // Kinds with no match stay listed with a zero.
    EXPECT_EQ(tab.kind_counts, kinds);
    const std::vector<std::pair<std::string, std::size_t>> shapes{{"16:9", 1}, {"9:16", 0}, {"Banner", 0}};
    // The kinds filter does apply here, so Card drops out and 16:9 counts only Intro Wide. The
    // other two shapes occur in the folder and stay listed at zero.
    EXPECT_EQ(tab.shape_counts, shapes);
    // A folder without sizes has no Shape section.
    LibraryTab sounds;
    sounds.items = {filter_row("Bed", MediaKind::Audio)};
    shown(sounds);
    EXPECT_TRUE(sounds.shape_counts.empty());
    // A restriction to pictures keeps a kind chosen before in the tab.
    auto restricted = sample();
    restricted.kinds = {MediaKind::Video};
    // The restriction and the chosen kind both have to match, and no row is a picture and a video
    // at once.
    EXPECT_TRUE(shown(restricted, MediaKind::Picture).empty());
    EXPECT_EQ(restricted.kinds.size(), 1u);
}

TEST(LibraryTiles, ColumnsFollowTheWidth) {
    EXPECT_EQ(tile_columns(214), 2u);
    EXPECT_EQ(tile_columns(213), 1u);
    // Even a width too small for one tile gives one column, so the answer doesn't fall to zero.
    EXPECT_EQ(tile_columns(10), 1u);
    EXPECT_EQ(tile_columns(330), 3u);
}

}  // namespace
