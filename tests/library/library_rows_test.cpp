// The Library's rows: fit, shape, length, usage texts, recording titles, the order of the view
// and the focus that commits a typed name.
#include "app/guests/safe_file_name.h"
#include "library/library_item.h"
#include "library/library_tab_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using library_table::Fit;
using library_table::LibraryItem;
using library_table::SortColumn;
using media::MediaKind;

// Checks the rules that turn what is known about a file into its row: how it fits the canvas, the
// texts for its shape, length and use, and its place in the list. The sorting tests go through a
// whole tab, setting the column and direction before update_view and then reading the names
// through the view's indexes. The last tests follow the tab's state across clicks and focus
// changes, where the order of the calls is itself what is tested.
LibraryItem item(std::string name, MediaKind kind, std::uint32_t w = 0, std::uint32_t h = 0,
                 std::optional<double> length = std::nullopt) {
    LibraryItem out;
    out.display_name = name;
    out.path = "/m/" + name;
    out.kind = kind;
    out.width = w;
    out.height = h;
    out.length = length;
    return out;
}

TEST(Fit, AgainstA1080pCanvas) {
    const library_table::CanvasSize canvas{1920, 1080};
    struct Case {
        std::uint32_t w, h;
        std::optional<Fit> fit;
    };
    // A small mismatch still fills. The canvas is 1.778 wide for each unit of height; 1920×1060 is
    // 1.811, about 2% wider, and fills, while 1920×1040 is 1.846, about 4% wider, and gets bars.
    // Wider pictures get them top and bottom, narrower ones at the sides. A zero side means the
    // size is unknown.
    const Case cases[] = {{1920, 1080, Fit::Fills},        {1920, 1060, Fit::Fills},       {1920, 1040, Fit::BarsTopBottom},
                          {1920, 1200, Fit::BarsSides},    {1080, 1920, Fit::BarsSides},   {2560, 1080, Fit::BarsTopBottom},
                          {4000, 1000, Fit::Banner},       {0, 1080, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(library_table::fit_of(item("p", MediaKind::Picture, c.w, c.h), canvas), c.fit) << c.w << "x" << c.h;
    // A banner is known by its own shape, so it needs no canvas; other pictures have no fit
    // without one.
    EXPECT_EQ(library_table::fit_of(item("p", MediaKind::Picture, 4000, 1000), std::nullopt), Fit::Banner);
    EXPECT_EQ(library_table::fit_of(item("p", MediaKind::Picture, 1920, 1080), std::nullopt), std::nullopt);
    EXPECT_EQ(library_table::fit_of(item("a", MediaKind::Audio, 1920, 1080), canvas), std::nullopt);
}

TEST(ShapeBadge, BucketsTextAndDash) {
    EXPECT_EQ(library_table::shape_badge(item("p", MediaKind::Picture, 4000, 1000)), "Banner");
    // The banner limit is a width of four times the height, and four itself counts: 3999×1000
    // falls just short.
    EXPECT_EQ(library_table::shape_badge(item("p", MediaKind::Picture, 3999, 1000)), "Other");
    EXPECT_EQ(library_table::shape_badge(item("p", MediaKind::Picture, 1920, 1080)), "16:9");
    EXPECT_EQ(library_table::shape_badge(item("p", MediaKind::Video, 1080, 1920)), "9:16");
    EXPECT_EQ(library_table::shape_badge(item("t", MediaKind::Text)), "Text");
    EXPECT_EQ(library_table::shape_badge(item("a", MediaKind::Audio)), std::nullopt);
}

TEST(LengthText, NearestWholeSecond) {
    // Rounding comes before the split into fields. 59.5 becomes 60 and reads 1:00, where rounding
    // the seconds afterwards would give 0:60; 3599.5 becomes 3600 and gains an hours field. A
    // negative length reads as zero.
    const std::pair<double, const char*> cases[] = {{59.5, "1:00"}, {3599.4, "59:59"}, {3599.5, "1:00:00"},
                                                    {5, "0:05"},    {754, "12:34"},    {3723, "1:02:03"},
                                                    {-3, "0:00"},   {2.0, "0:02"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(library_table::length_text(seconds), text) << seconds;
}

TEST(UsageTexts, FullAndShort) {
    // The first 2 is a layer index counted from zero, hence Layer 3; the second is how many more
    // shots use the file; the 1 is the state, staged. In the next usage a cue label takes the
    // place of the layer in both texts.
    library_table::Usage usage{"Intro", std::nullopt, 2, 2, 1};
    EXPECT_EQ(library_table::usage_text(usage), "Intro · Layer 3, staged (and 2 more shots)");
    EXPECT_EQ(library_table::usage_short_text(usage), "L3 +2");
    library_table::Usage live{"Song", "Cue 4", 0, 1, 2};
    EXPECT_EQ(library_table::usage_text(live), "Song · Cue 4, live (and 1 more shot)");
    EXPECT_EQ(library_table::usage_short_text(live), "Cue 4 +1");
    EXPECT_EQ(library_table::usage_text({"A", std::nullopt, 0, 0, 0}), "A · Layer 1");
}

TEST(RecordingTitle, TimeStampedStems) {
    // The date has to exist, so February 31 is refused. The stamp is 19 bytes long, and the last
    // row has a two-byte letter that starts on the nineteenth, where a cut by bytes would split
    // it.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"2024-05-01 12-30-45", "May 1 · 12:30:45"},
        {"2024-05-01 12-30-45 Interview ", "May 1 · 12:30:45 Interview"},
        {"2024-12-31 23-59-59", "Dec 31 · 23:59:59"},
        {"Interview", std::nullopt},
        {"2024-05-01 12-30", std::nullopt},
        {"2024-02-31 12-30-45", std::nullopt},
        {"2024-05-01 12-30-4\xc3\xa9", std::nullopt},
    };
    for (const auto& [stem, title] : cases) EXPECT_EQ(library::recording_title(stem), title) << stem;
}

TEST(RowOrder, KeysThenNamesThenPaths) {
    auto order = [](std::vector<LibraryItem> items, SortColumn column, bool descending) {
        library_table::LibraryTab tab;
        tab.items = std::move(items);
        tab.sort_column = column;
        tab.sort_descending = descending;
        tab.update_view(std::nullopt, std::nullopt);
        std::vector<std::string> out;
        for (auto i : tab.view) out.push_back(tab.items[i].display_name);
        return out;
    };
    const std::vector<LibraryItem> timed = {item("b", MediaKind::Video, 0, 0, 5), item("a", MediaKind::Audio),
                                            item("c", MediaKind::Video, 0, 0, 9), item("n", MediaKind::Video, 0, 0, std::nan(""))};
    // Rows without a length stay last in both directions, and a length that isn't a number counts
    // as none. Those two tie, and the tie goes by name, ascending even when the sort is
    // descending.
    EXPECT_EQ(order(timed, SortColumn::Length, true), (std::vector<std::string>{"c", "b", "a", "n"}));
    EXPECT_EQ(order(timed, SortColumn::Length, false), (std::vector<std::string>{"b", "c", "a", "n"}));

    const std::vector<LibraryItem> shaped = {item("wide", MediaKind::Picture, 4000, 1000), item("none", MediaKind::Audio),
                                             item("tall", MediaKind::Picture, 1080, 1920)};
    // The row without a shape stays last both ways, though by name it would come first.
    EXPECT_EQ(order(shaped, SortColumn::Shape, false), (std::vector<std::string>{"tall", "wide", "none"}));
    EXPECT_EQ(order(shaped, SortColumn::Shape, true), (std::vector<std::string>{"wide", "tall", "none"}));

    auto used = [](std::string name, std::uint8_t state, std::uint64_t row) {
        auto out = item(std::move(name), MediaKind::Video);
        out.usage = library_table::Usage{"s", std::nullopt, row, 0, state};
        return out;
    };
    const std::vector<LibraryItem> uses = {item("free", MediaKind::Video), used("off1", 0, 1), used("live", 2, 0),
                                           used("staged", 1, 0), used("off3", 0, 3)};
    // State decides first, then the layer: among files that are neither live nor staged, the lower
    // layer comes first here.
    EXPECT_EQ(order(uses, SortColumn::InUse, true), (std::vector<std::string>{"live", "staged", "off1", "off3", "free"}));
    // An exact reversal, so unused files lead; they aren't held at the end as rows without a
    // length are.
    EXPECT_EQ(order(uses, SortColumn::InUse, false), (std::vector<std::string>{"free", "off3", "off1", "staged", "live"}));

    // Names that differ only in case: the path decides, whatever the listing order.
    auto upper = item("Intro", MediaKind::Video);
    upper.path = "/m/b.mp4";
    auto lower = item("intro", MediaKind::Video);
    lower.path = "/m/a.mp4";
    // The path settles the tie in the same direction for both sorts, so intro with a.mp4 leads
    // even when descending. Swapping the input shows that the listing order plays no part.
    EXPECT_EQ(order({upper, lower}, SortColumn::Name, false), (std::vector<std::string>{"intro", "Intro"}));
    EXPECT_EQ(order({lower, upper}, SortColumn::Name, true), (std::vector<std::string>{"intro", "Intro"}));
}

TEST(SortState, ClicksAndTheRecordingsFilter) {
    library_table::LibraryTab tab;
    // A first click on a column uses that column's own starting direction, descending for Length
    // and ascending for Shape; a second click on it reverses the order.
    tab.click_sort(SortColumn::Length);
    EXPECT_TRUE(tab.sort_descending);  // longest first
    tab.click_sort(SortColumn::Length);
    EXPECT_FALSE(tab.sort_descending);
    tab.click_sort(SortColumn::Shape);
    EXPECT_FALSE(tab.sort_descending);
    tab.choose_usage_filter(library_table::UsageFilter::Recordings);
    EXPECT_EQ(tab.sort_column, SortColumn::Name);
    EXPECT_TRUE(tab.sort_descending);
    tab.sort_descending = false;
    tab.choose_usage_filter(library_table::UsageFilter::Recordings);  // again: the sort stays
    EXPECT_FALSE(tab.sort_descending);
}

TEST(SyncSelection, AFocusChangeCommitsTheTypedName) {
    library_table::LibraryTab tab;
    auto named = item("Clip", MediaKind::Video);
    named.custom_name = "Clip";
    tab.items = {named, item("other", MediaKind::Video)};
    EXPECT_FALSE(tab.sync_selection(std::nullopt));
    EXPECT_FALSE(tab.sync_selection(std::filesystem::path("/m/Clip")));
    // The pending name carries the path it was typed for, because by the time it is committed the
    // focus is already on another file.
    tab.pending_rename = library_table::PendingRename{"/m/Clip", "  New name "};
    EXPECT_FALSE(tab.sync_selection(std::filesystem::path("/m//Clip")));  // the same file: still pending
    ASSERT_TRUE(tab.pending_rename);
    auto action = tab.sync_selection(std::filesystem::path("/m/other"));
    ASSERT_TRUE(action);
    const auto& rename = std::get<library_table::action::Rename>(*action);
    EXPECT_EQ(rename.name, "New name");
    // Committing takes the pending name away, so the next focus change can't send the same rename
    // again.
    EXPECT_FALSE(tab.pending_rename);

    tab.pending_rename = library_table::PendingRename{"/m/Clip", "Clip"};  // its current name
    // A typed name equal to the present one gives no action, so just visiting the field renames
    // nothing.
    EXPECT_FALSE(tab.sync_selection(std::nullopt));
    tab.pending_rename = library_table::PendingRename{"/m/other", "   "};  // blank on an unnamed file
    EXPECT_FALSE(tab.sync_selection(std::filesystem::path("/m/Clip")));
}

TEST(SafeFileName, RefusedCharactersBecomeHyphens) {
    // Outer spaces are trimmed, but a leading tab is a control character and becomes a hyphen. The
    // \xc2\x85 pair is one control character in two bytes and gives one hyphen, so the text is
    // read by characters; accented letters pass unchanged. A blank name comes back empty, which a
    // caller has to expect.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b:c", "a-b-c"}, {" Intro? ", "Intro-"}, {"   ", ""}, {"\tName", "-Name"}, {"x\xc2\x85y", "x-y"}, {"é|ü", "é-ü"}};
    for (const auto& [text, safe] : cases) EXPECT_EQ(app::safe_file_name(text), safe) << text;
}

}  // namespace
