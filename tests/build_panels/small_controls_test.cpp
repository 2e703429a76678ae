// The shot's tool chips and a text file's words in the file view: what each records, the page
// reload only for a web page, and the words, the failure or the note in the picture's place.
#include "app/library/file_view.h"
#include "app/build/shot_tools_row.h"
#include "picture_panels/panel_frames.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

using picture_panels_test::PanelFrames;

TEST(ShotToolsRow, OnlyAWebPageReloadsAndEachChipRecordsItsOwnRequest) {
    // Only the id is kept from this shot. The row gets the kind as an argument of its own, so one
    // id serves both cases.
    const auto id = app::Shot::make("Feed", show::SourceType::Camera, "").id;
    struct Case {
        show::SourceType kind;
        bool reloads;
        const char* hover;
    };
    for (const auto& c : {Case{show::SourceType::BrowserSource, true, "Reloads the guest's page in OBS."},
                          Case{show::SourceType::Camera, false, "Reload — only a web page can be reloaded"}}) {
        app::ui::ShotToolsAsk ask;
        // Each frame overwrites the whole request with what the row returns, so nothing carries
        // over from an earlier press. That is why the reload is gone again in the frame that
        // presses Delete.
        PanelFrames frames([&] { ask = app::ui::shot_tools_row(c.kind, "Feed input", id, 96); });
        frames.frame({"🔄 Reload"});
        // Only the start of the hover is compared, so the rest of its text may change without
        // touching this test.
        EXPECT_TRUE(frames.item("🔄 Reload").hover.starts_with(c.hover));
        EXPECT_EQ(frames.item("🔄 Reload").enabled, c.reloads) << "the dimmed chip only explains itself";
        // Reload is pressed for both kinds, but a dimmed chip records nothing. For the web page
        // the request carries the input's name, while Delete further down carries the shot's id.
        EXPECT_EQ(ask.reload, c.reloads ? std::optional<std::string>("Feed input") : std::nullopt);
        EXPECT_FALSE(ask.open_filters || ask.remove);
        frames.frame({"🎚 Filters"});
        EXPECT_EQ(ask.open_filters, "Feed input");
        EXPECT_EQ(frames.item("🎚 Filters").hover, "Open this source's filters in OBS");
        frames.frame({"🗑 Delete"});
        EXPECT_EQ(ask.remove, id);
        EXPECT_EQ(frames.item("🗑 Delete").hover, "Delete this shot");
        EXPECT_FALSE(ask.reload || ask.open_filters);
    }
}

// The file view of one Library text file, drawn with a preview kept between frames.
struct TextFileView {
    library_table::LibraryTab tab;
    app::ui::LibraryEvents events;
    std::optional<std::filesystem::path> removal;
    std::optional<app::ui::FileTextPreview> preview;
    // The lambda holds this, so a view must stay where it was built and not be copied or moved.
    // The preview is handed over by address and lives in the struct, so a later frame finds what
    // an earlier one read.
    PanelFrames frames{[this] { (void)app::ui::file_view(tab, app::ui::FileFor{"Opener"}, 180, removal, events, nullptr, &preview); }};

    explicit TextFileView(const std::filesystem::path& path) {
        library_table::LibraryItem item;
        item.path = path;
        item.file_name = path.filename().string();
        item.kind = media::MediaKind::Text;
        tab.items.push_back(item);
        // The focus is matched to the item's own path, as the tab holds a single file and that is
        // the one to be shown.
        tab.focused = item.path;
    }
};

TEST(FileView, ATextFileShowsItsWordsTheFailureOrThatItHoldsNone) {
    test_support::TempDir folder;
    struct Case {
        const char* name;
        std::optional<std::string> contents;  // none: no such file
        std::string shown;
    };
    // Line ends of \r\n are shown as \n, and a file of nothing but blanks, tabs and line breaks
    // counts as having no words.
    const std::vector<Case> cases{{"Intro.txt", "Welcome back\r\nto the show", "Welcome back\nto the show"},
                                  {"Blank.txt", "\n  \n\t\n", "(no words in it)"},
                                  {"Gone.txt", std::nullopt, "⚠ Couldn't read it: No such file or directory"}};
    for (const auto& c : cases) {
        const auto path = folder.path() / c.name;
        // Binary mode keeps \r\n as written. The temporary stream closes at the end of the
        // statement, so the words are on disk before the view looks at them.
        if (c.contents) std::ofstream(path, std::ios::binary) << *c.contents;
        TextFileView view(path);
        view.frames.frame();
        EXPECT_TRUE(view.frames.drawn.has(c.shown)) << c.name;
    }
    // Words written after the first look are read again.
    const auto path = folder.path() / "Intro.txt";
    // The file still holds the words from the loop above. The first frame reads those, so the new
    // words can only appear through a second read by the same view.
    TextFileView view(path);
    view.frames.frame();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "New words";
    // A rewrite this soon after the first could get the same time stamp where file times are
    // coarse. Moving it 5 s ahead makes sure that the time differs.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    view.frames.frame();
    EXPECT_TRUE(view.frames.drawn.has("New words"));
}

}  // namespace
