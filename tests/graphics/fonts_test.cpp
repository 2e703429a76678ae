// The menu fonts, the note for other faces, and where a face's file is found.
#include "graphics/menu_fonts.h"
#include "graphics/shape_png.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Font folders of the test's own, holding empty files of the given names.
struct FontTree {
    // Members are destroyed after the destructor's body has run, so the font folders are reset
    // while this folder still exists.
    test_support::TempDir dir;
    FontTree(const std::vector<std::string>& files) {
        for (const auto& file : files) {
            // Names may hold subfolders, as "first/sub/arialz.TTF" does, and an ofstream doesn't
            // create them. One byte is written to each file, so none is a real font: the lookup
            // has to work from names alone.
            fs::create_directories((dir / file).parent_path());
            std::ofstream(dir / file).put('x');
        }
        // The order is the order of the search. No test puts a file under "missing", so that
        // folder doesn't exist and the search has to get past it.
        fonts::set_font_folders_for_tests({dir / "first", dir / "second", dir / "missing"});
    }
    // The setting outlives this object. Left in place, it would point later tests at a deleted
    // folder.
    ~FontTree() { fonts::set_font_folders_for_tests({}); }
    // Paths are given relative to the temporary folder, whose own name differs from run to run,
    // and "(none)" stands for no file.
    std::string found(std::string_view face, bool bold, bool italic) {
        const auto file = fonts::font_file(face, bold, italic);
        return file ? fs::relative(*file, dir.path()).string() : "(none)";
    }
};

TEST(Fonts, MenuFontsAndTheNoteForOtherFaces) {
    // Case and outer spaces don't matter, and the no-break space before Georgia is trimmed like a
    // plain one.
    for (auto face : {"Arial", " ARIAL ", "times new roman", "Impact", "\u00a0Georgia"})
        EXPECT_TRUE(fonts::is_menu_font(face)) << face;
    // The whole name has to match, so a menu font's name at the start of a longer one isn't
    // enough.
    for (auto face : {"Arial Narrow", "Helvetica", ""}) EXPECT_FALSE(fonts::is_menu_font(face)) << face;
    EXPECT_EQ(fonts::unknown_font_note("  "), "No font chosen — the title may not render at all.");
    EXPECT_EQ(fonts::unknown_font_note("Impact"), std::nullopt);
    EXPECT_EQ(fonts::unknown_font_note(" Futura "),
              "\"Futura\" is not one of the fonts we know ship on both macOS and Windows. If it is not installed, OBS "
              "quietly substitutes its own — on this machine or on the next one that opens this show.");
}

TEST(Fonts, FontFilesAreSearchedFolderByFolderThenByNameThenByExtension) {
    FontTree tree({"first/sub/arialz.TTF", "first/Arial.ttf", "second/Arial Bold Italic.ttf", "first/Verdana.otf",
                   "first/deeper/a/Verdana.ttf", "second/courbd.ttc", "second/Courier New.ttf", "first/Helvetica.ttc",
                   "second/georgia.ttf"});
    // With no file for the wanted style, the plain one serves: Courier New italic and Georgia bold
    // both end there. Helvetica gives nothing although its file is in the first folder, since it
    // isn't a menu font.
    const std::vector<std::tuple<std::string, bool, bool, std::string>> cases = {
        // Any name in an earlier folder beats a better name in a later one.
        {"Arial", true, true, "first/sub/arialz.TTF"},
        {"Arial", false, false, "first/Arial.ttf"},
        {"  Verdana ", false, false, "first/deeper/a/Verdana.ttf"},  // "ttf" before "otf"
        {"Courier New", true, false, "second/courbd.ttc"},
        {"Courier New", false, true, "second/Courier New.ttf"},
        {"GEORGIA", true, false, "second/georgia.ttf"},
        {"Helvetica", false, false, "(none)"},
        {"Impact", false, false, "(none)"},
    };
    for (const auto& [face, bold, italic, file] : cases)
        EXPECT_EQ(tree.found(face, bold, italic), file) << face << bold << italic;
}

TEST(Fonts, LiberationStandsInForThreeFacesOnly) {
    FontTree tree({"second/liberation2/LiberationSerif-BoldItalic.ttf", "second/LiberationSans-Regular.ttf",
                   "first/LiberationMono-Italic.ttf"});
    EXPECT_EQ(fonts::font_file("Times New Roman", true, true), std::nullopt);
    EXPECT_EQ(fonts::stand_in_file("Times New Roman", true, true)->filename(), "LiberationSerif-BoldItalic.ttf");
    EXPECT_EQ(fonts::stand_in_file(" arial", false, false)->filename(), "LiberationSans-Regular.ttf");
    EXPECT_EQ(fonts::stand_in_file("Courier New", false, true)->filename(), "LiberationMono-Italic.ttf");
    EXPECT_EQ(fonts::stand_in_file("Arial", true, false), std::nullopt);
    EXPECT_EQ(fonts::stand_in_file("Verdana", false, false), std::nullopt);
}

TEST(MaskShapes, HeartArcPointsFollowTheLobe) {
    const float pi = 3.14159265f;
    // A half circle from 45 to 225 degrees around x = -0.25, with radius sqrt(2)/4, scaled by 2.
    // The 25 points are 24 steps plus both ends.
    const auto points = mask::heart_arc_points(-0.25f, pi / 4, 5 * pi / 4, 0.35355338f, 2.0f);
    ASSERT_EQ(points.size(), 25u);
    // At 45 degrees the radius reaches 0.25 sideways and 0.25 up, so the arc starts on the heart's
    // middle line, at x = 0.
    EXPECT_NEAR(points[0].x, 2 * (-0.25f + 0.25f), 1e-5);
    // Heights are taken from 0.5517767, which turns y to point down: a height of 0.75 + 0.25 = 1
    // lands at 2 * (0.5517767 - 1), about -0.896.
    EXPECT_NEAR(points[0].y, 2 * (0.5517767f - 1.0f), 1e-5);
    EXPECT_NEAR(points[24].x, 2 * (-0.5f), 1e-5);
    EXPECT_NEAR(points[24].y, 2 * (0.5517767f - 0.5f), 1e-5);
    // This undoes the scale and the flip of y to get back to the distance from the centre at
    // (-0.25, 0.75), which has to be the radius at each point.
    for (const auto& p : points)
        EXPECT_NEAR(std::hypot(p.x / 2 + 0.25f, 0.5517767f - 0.75f - p.y / 2), 0.35355338f, 1e-5);
}

}  // namespace
