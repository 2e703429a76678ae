// The rundown sheet's rules outside the window: the file name (no name may reach outside the
// chosen folder), the key of the last sheet, the menu items' states, the progress line and the
// texts of a written sheet.
#include "app/cues/rundown_sheet_rules.h"

#include <gtest/gtest.h>

namespace {

// Separators and other characters a file system may refuse become spaces, runs of white space
// shrink to one space and the ends are trimmed: in "A/B: Live?" the colon and the space after it
// leave one space and the question mark leaves none. Dots and letters beyond ASCII stay.
TEST(RundownSheetNames, FileNamesStayInTheirFolder) {
    // The no-break case is written as two literals because a hex escape takes in every hex digit
    // after it: "\xa0" followed directly by "b" would be read as one longer escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A/B: Live?", "A B Live"},
        {"../../etc/passwd", ".. .. etc passwd"},
        {"..", ".."},
        {"a\\b|c*d\"e<f>g", "a b c d e f g"},
        {"  tabs\tand\nlines  ", "tabs and lines"},
        {"bell\x07 and del\x7f", "bell and del"},
        {"c1 \xc2\x85 next line", "c1 next line"},  // U+0085
        {"no\xc2\xa0" "break", "no break"},           // U+00A0 is white space
        {"Café · Nacht", "Café · Nacht"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(app::file_name_safe(in), out) << in;
    // A name made of dots and separators alone never names a parent folder as a file.
    EXPECT_EQ(app::rundown_sheet_file_name({"..", "/"}), "...pdf");
    // The slash in "../x" has become a space, so the name is a single path component and joining
    // it to the folder can't lead upwards.
    EXPECT_EQ(std::filesystem::path("/sheets") / app::rundown_sheet_file_name({"../x", "y"}),
              std::filesystem::path("/sheets/.. x - y.pdf"));
}

// The show's and the rundown's names are cleaned first and then joined with " - ". A part with
// nothing left drops out together with the dash, and if both are empty the file is called
// Rundown.pdf.
TEST(RundownSheetNames, ProposedFileAndKey) {
    EXPECT_EQ(app::rundown_sheet_file_name({"A/B: Live?", "Rundown 1"}), "A B Live - Rundown 1.pdf");
    EXPECT_EQ(app::rundown_sheet_file_name({"Gala", ""}), "Gala.pdf");
    EXPECT_EQ(app::rundown_sheet_file_name({"/:?", "Rundown 2"}), "Rundown 2.pdf");
    EXPECT_EQ(app::rundown_sheet_file_name({"", " "}), "Rundown.pdf");
    // Each name is trimmed and the two are joined by the control character 0x1f, which keeps the
    // border between them clear.
    EXPECT_EQ(app::rundown_sheet_key({" Gala ", "Rundown 1 "}), "Gala\x1fRundown 1");

    // The same key is kept twice on purpose: the first entry wins.
    const std::vector<std::pair<std::string, std::string>> kept = {{"Gala\x1fRundown 1", "/a.pdf"},
                                                                   {"Gala\x1fRundown 1", "/b.pdf"}};
    EXPECT_EQ(app::rundown_sheet_path_for(kept, "Gala\x1fRundown 1"), std::filesystem::path("/a.pdf"));
    // A renamed show or rundown has a key of its own: no sheet was made for it.
    EXPECT_EQ(app::rundown_sheet_path_for(kept, "Gala 2\x1fRundown 1"), std::nullopt);
    // Keys are compared exactly, so a change of case alone is a different show.
    EXPECT_EQ(app::rundown_sheet_path_for(kept, "gala\x1fRundown 1"), std::nullopt);
}

// Making a sheet needs cues and a show that isn't live. Opening one needs a kept path and the file
// still being there. A refused item carries its reason in the hover text.
TEST(RundownSheetItems, EnabledOnlyWhenTheyCanWork) {
    EXPECT_EQ(app::make_sheet_item(false, false), (app::SheetItemState{false, "This rundown has no cues yet."}));
    auto live = app::make_sheet_item(true, true);
    EXPECT_FALSE(live.enabled);
    EXPECT_TRUE(live.hover.starts_with("Not while the show is streamed or recorded"));
    EXPECT_TRUE(app::make_sheet_item(true, false).enabled);

    EXPECT_EQ(app::open_sheet_item(std::nullopt, false),
              (app::SheetItemState{false, "No sheet has been made for this rundown on this computer yet."}));
    EXPECT_EQ(app::open_sheet_item(std::filesystem::path("/s/Gala - Rundown 1.pdf"), false),
              (app::SheetItemState{false, "The sheet last made for this rundown isn't where it was saved: Gala - "
                                          "Rundown 1.pdf. Make it again."}));
    // The hover text names the file without its folder.
    auto there = app::open_sheet_item(std::filesystem::path("/s/G.pdf"), true);
    EXPECT_TRUE(there.enabled);
    EXPECT_EQ(there.hover, "Opens the sheet last made for this rundown: G.pdf. It is as the rundown was then: make it "
                           "again after a change.");
}

// The count is of cues finished, so the line names the one after: 2 of 3 done reads "Cue 3 of 3",
// while 5 of 5 stays at 5. The bar shows the finished part itself, 2/3. A total of 0 gives 0
// rather than a division by zero, and writing the file fills the bar whatever the count.
TEST(RundownSheetProgress, LineAndBarNeverPassTheTotal) {
    struct Case {
        bool writing;
        std::size_t done, total;
        std::string line;
        float fraction;
    };
    const std::vector<Case> cases = {
        {false, 0, 3, "Cue 1 of 3: its picture, from Preview", 0.0f},
        {false, 2, 3, "Cue 3 of 3: its picture, from Preview", 2.0f / 3.0f},
        {false, 5, 5, "Cue 5 of 5: its picture, from Preview", 1.0f},
        {false, 0, 0, "Cue 0 of 0: its picture, from Preview", 0.0f},
        {true, 1, 5, "Writing the file…", 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::sheet_progress_line(c.writing, c.done, c.total), c.line);
        EXPECT_FLOAT_EQ(app::sheet_progress_fraction(c.writing, c.done, c.total), c.fraction);
    }
}

// The number means different things: with pictures it counts the cues that lack one, without
// pictures it counts all cues. One is spelt out and takes the singular, and 0 adds no sentence.
TEST(RundownSheetProgress, WrittenSheetTexts) {
    EXPECT_EQ(app::sheet_saved_text("S.pdf", 0, true), "Rundown sheet saved: S.pdf");
    EXPECT_EQ(app::sheet_saved_text("S.pdf", 3, false), "Rundown sheet saved, without pictures (3 cues): S.pdf");
    EXPECT_EQ(app::sheet_saved_text("S.pdf", 1, true), "Rundown sheet saved: S.pdf. One cue has no picture.");
    EXPECT_EQ(app::sheet_saved_text("S.pdf", 2, true), "Rundown sheet saved: S.pdf. 2 cues have no picture.");
    EXPECT_EQ(app::sheet_dropped_text(1), "One character is left off the sheet: no font on this computer has it.");
    EXPECT_EQ(app::sheet_dropped_text(4), "4 characters are left off the sheet: no font on this computer has them.");
}

}  // namespace
