// A saved show's preview in the Pre-show window, read from its file without opening it.
#include "show_records/live/guest_layouts.h"
#include "app/show/show_preview.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Saves small show files into a temporary directory and checks what app::show_preview reads back
// from each path. A case holds either raw text, written as it stands, or the parts of a ShowFormat
// record that show_format::save writes. The loop then compares the preview's title, lines, detail,
// rows and note with the case. This helper builds the layers for the case with real content, while
// the rows expected from a layout alone are taken from the first guest layout, so they follow that
// layout if its boxes change.
show::LayerSpec layer(const char* name, std::optional<std::string> group = std::nullopt,
                      std::optional<show::LayerRole> role = std::nullopt) {
    show::LayerSpec l;
    l.name = name;
    l.group = std::move(group);
    l.role = std::move(role);
    return l;
}

TEST(ShowPreview, CaptionsDetailsRowsAndNotes) {
    test_support::TempDir dir;
    const auto& first_layout = app::guest_layouts()[0];
    show::ProjectFile content;
    content.layers = {layer("Host"), layer("Guest", std::nullopt, show::LayerRole::Guest{2}), layer("Titles", "Overlays"),
                      layer(""), layer("More", "Overlays")};
    // layer() gives a name in each call, so the missing one is made here. Index 3 without a name
    // is expected back as "Layer 4", counted from one.
    content.layers[3].name.reset();
    std::vector<std::string> box_rows;
    for (const auto& box : first_layout.boxes) box_rows.push_back(box.name);

    struct Case {
        const char* name;
        std::optional<std::string> text;  // written as is; else the record below
        std::optional<std::string> layout;
        std::optional<nlohmann::json> content;
        std::string layout_line, content_line, content_detail;
        std::vector<std::string> rows;
        std::optional<std::string> note;
    };
    const std::string no_layout_note =
        "No guest layout is saved on this show, so nobody is placed on screen yet. Its layers are below. Open it, "
        "apply a layout, then save the show again.";
    // "Bad content" is valid JSON of the wrong shape, a string, so the file still reads and the
    // rows fall back to the layout's boxes. In "Content" the saved layers take the place of those
    // boxes.
    const std::vector<Case> cases = {
        {"Not JSON", "not a show", {}, {}, "this show file can't be read", "unknown", "", {},
         "The show file couldn't be opened, so there is nothing to draw from."},
        {"Bare", {}, {}, {}, "no guest layout", "Content", "nothing saved yet", {}, no_layout_note},
        {"Built in", {}, first_layout.name, {}, first_layout.name, "Content", "nothing saved yet", box_rows, {}},
        {"Unknown layout", {}, "Starfield", {}, "guest layout \"Starfield\" is missing", "Content", "nothing saved yet",
         {},
         "This show was saved with a guest layout called \"Starfield\", which this version doesn't have. It can't be "
         "set up as saved until that's changed."},
        {"Content", {}, first_layout.name, content.to_value(), first_layout.name, "Content", "media, trims, layers",
         {"Host", "Guest — Ana", "Titles*", "Layer 4", "More"}, {}},
        {"Bad content", {}, first_layout.name, nlohmann::json("rows?"), first_layout.name, "Content",
         "media, trims, layers", box_rows, "This show's content couldn't be read, so only its layout is drawn."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is used for the file and for the record inside it. "Not JSON" has no
        // record, so its expected title can come from the file name alone.
        const auto file = dir.path() / (std::string(c.name) + ".json");
        if (c.text) {
            std::ofstream(file) << *c.text;
        } else {
            show_format::ShowFormat record;
            record.name = c.name;
            record.layout = c.layout;
            record.content = c.content;
            // Ana's 2 matches the layer with role Guest{2}, which gives "Guest — Ana". No layer
            // has a role for 3, so Bo is in none of that case's rows.
            record.cast = {{"Ana", 2, "s2"}, {"Bo", 3, "s3"}};
            ASSERT_TRUE(show_format::save(record, file));
        }
        const auto preview = app::show_preview(file);
        EXPECT_EQ(preview.title, c.name);
        EXPECT_EQ(preview.layout_line, c.layout_line);
        EXPECT_EQ(preview.content_line, c.content_line);
        EXPECT_EQ(preview.content_detail, c.content_detail);
        std::vector<std::string> rows;
        // The overlays flag becomes a trailing star. "Titles" and "More" share a group, yet just
        // the first of them is expected to carry it.
        for (const auto& row : preview.rows) rows.push_back(row.label + (row.overlays ? "*" : ""));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(preview.note, c.note);
    }
    // The two literal pieces hold 105 and 41 characters. A space lost where they join would change
    // the sum.
    EXPECT_EQ(no_layout_note.size(), 146u);
}

}  // namespace
