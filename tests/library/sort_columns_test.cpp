// The click rule of the sortable tables: each column's first direction, a second click that
// reverses, and the header's arrow.
#include "library/sort_columns.h"

#include <gtest/gtest.h>

using library::MediaColumn;
using library::ShowListColumn;
using library::SortState;

TEST(SortColumns, AnotherColumnStartsInItsOwnDirection) {
    // Both columns are descending before the last click, so the ascending Name at the end can only
    // come from that column's own rule.
    SortState<ShowListColumn> shows{ShowListColumn::Name, true};
    shows.click(ShowListColumn::LastSaved);
    EXPECT_EQ(shows, (SortState<ShowListColumn>{ShowListColumn::LastSaved, true}));
    shows.click(ShowListColumn::Name);
    EXPECT_EQ(shows, (SortState<ShowListColumn>{ShowListColumn::Name, false})) << "the previous direction isn't kept";

    struct Case {
        MediaColumn column;
        bool descending;
    };
    for (const auto& c : std::vector<Case>{{MediaColumn::Name, false},      {MediaColumn::Kind, false},
                                           {MediaColumn::Resolution, true}, {MediaColumn::Shape, false},
                                           {MediaColumn::Length, true},     {MediaColumn::Sound, false},
                                           {MediaColumn::Format, false},    {MediaColumn::Size, true},
                                           {MediaColumn::Added, true},      {MediaColumn::InShow, true}}) {
        // The state must start on a different column, because a click on the current one reverses
        // it instead; Name therefore starts from Kind. Starting ascending means that a descending
        // result was set by the click.
        SortState<MediaColumn> media{c.column == MediaColumn::Name ? MediaColumn::Kind : MediaColumn::Name, false};
        media.click(c.column);
        EXPECT_EQ(media.descending, c.descending) << static_cast<int>(c.column);
        // For Size the three clicks go descending, ascending, descending.
        media.click(c.column);
        media.click(c.column);
        EXPECT_EQ(media.descending, c.descending) << "two clicks bring the direction back";
    }
}

TEST(SortColumns, OnlyTheCurrentColumnShowsAnArrow) {
    // The flags say whether the column is the current one and whether it sorts descending. In the
    // last case the second flag is true but has no effect: the label comes back without an arrow
    // or trailing space.
    EXPECT_EQ(library::sort_header_text("Added", true, true), "Added ▼");
    EXPECT_EQ(library::sort_header_text("Kind", true, false), "Kind ▲");
    EXPECT_EQ(library::sort_header_text("Size", false, true), "Size");
}
