// The Library file's section of the cue Build panel: which buttons each kind of file gets for
// its target, what each asks for, and the Trash question shown only for the file it is about.
#include "app/library/file_view.h"
#include "app/harness/panel_runner.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

namespace {

// Draws the file section without a window, for a tab that holds one file. Target, removal and
// events outlive a frame, so a test can change them between frames; nothing here empties events,
// so they add up over the frames of one fixture. The context is declared first, so it exists
// before the runner and is destroyed after it.
struct FileFrames {
    app_test::Headless context;
    PanelRunner runner{420, 700, std::nullopt, false};
    app::ui::Recorder drawn;
    library_table::LibraryTab tab;
    app::ui::FileFor target;
    std::optional<std::filesystem::path> removal;
    app::ui::LibraryEvents events;
    // Makes the file the tab's only item and focuses it by its path. The display name is the file
    // name without its extension: "/m/logo.png" gives "logo", the form the Trash question quotes.
    void pick(const char* path, media::MediaKind kind) {
        library_table::LibraryItem item;
        item.path = path;
        item.file_name = std::filesystem::path(path).filename().string();
        item.display_name = std::filesystem::path(path).stem().string();
        item.kind = kind;
        tab.items = {item};
        tab.focused = item.path;
    }
    // The press set is replaced on every call, so a button pressed in one frame is released in the
    // next unless it is named again.
    void frame(std::set<std::string> press = {}) {
        drawn.press = std::move(press);
        runner.frame([&] { (void)app::ui::file_view(tab, target, 180, removal, events); }, drawn);
    }
    // The result follows the order of this list, not the order on the panel, and a button missing
    // from the list goes unnoticed. "Replace Cam 2" carries the target's name, so it is found only
    // when the test names its target "Cam 2".
    std::vector<std::string> actions() {
        std::vector<std::string> shown;
        for (const char* label : {"Use these words", "Use as is", "Replace Cam 2", "+ Add as a new part", "Crop…", "Trim…"})
            if (drawn.has(label)) shown.push_back(label);
        return shown;
    }
};

TEST(FileActions, EachKindOfFileGetsTheButtonsItsTargetCanTake) {
    using K = media::MediaKind;
    using Row = std::vector<std::string>;
    struct Case {
        const char* path;
        K kind;
        bool part, crops;
        Row shown;
    };
    // A target that is a part gets Replace and Add in place of "Use as is". Crop… needs both a
    // picture and a target that crops: the sound row allows cropping and still gets only Trim….
    // Words get their single button even when the target is a part.
    const Case cases[] = {
        {"/m/notes.txt", K::Text, true, true, Row{"Use these words"}},
        {"/m/logo.png", K::Picture, true, true, Row{"Replace Cam 2", "+ Add as a new part", "Crop…"}},
        {"/m/logo.png", K::Picture, false, true, Row{"Use as is", "Crop…"}},
        {"/m/logo.png", K::Picture, false, false, Row{"Use as is"}},
        {"/m/intro.mp4", K::Video, false, false, Row{"Use as is", "Trim…"}},
        {"/m/bed.wav", K::Audio, true, true, Row{"Replace Cam 2", "+ Add as a new part", "Trim…"}},
    };
    for (const auto& c : cases) {
        FileFrames f;
        f.target = {"Cam 2", c.part, c.crops};
        f.pick(c.path, c.kind);
        f.frame();
        EXPECT_EQ(f.actions(), c.shown) << c.path << " part " << c.part;
        EXPECT_TRUE(f.drawn.has("For: Cam 2")) << c.path;
    }
    FileFrames f;
    f.target = {"Cam 2", true, true};
    f.pick("/m/logo.png", K::Picture);
    // Three presses in one frame give three events. The set sorts its labels as Add, Crop,
    // Replace, yet the events are expected as Use, AddAsPart, Edit, so their order does not come
    // from the set.
    f.frame({"Replace Cam 2", "+ Add as a new part", "Crop…"});
    ASSERT_EQ(f.events.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<library_table::action::Use>(f.events[0]));
    EXPECT_EQ(std::get<library_table::action::AddAsPart>(f.events[1]).kind, K::Picture);
    EXPECT_EQ(std::get<library_table::action::Edit>(f.events[2]).path, "/m/logo.png");
    EXPECT_EQ(f.drawn.find("Replace Cam 2")->hover, "Puts this file in Cam 2's place, as it is");
}

TEST(FileActions, TheTrashQuestionShowsOnlyForTheFileItAsksAbout) {
    FileFrames f;
    f.target = {"Cam 2", false, true};
    f.pick("/m/show/logo.png", media::MediaKind::Picture);
    f.removal = "/m/show/other.png";
    f.frame();
    EXPECT_TRUE(f.drawn.has("Use as is")) << "another file's question leaves this one's section as it is";
    // The "." stays an element of a std::filesystem::path, so a plain == would call these two
    // paths different. The match has to see through the spelling.
    f.removal = "/m/show//./logo.png";  // the same file, written otherwise
    f.frame();
    EXPECT_TRUE(f.drawn.has("Move \"logo\" to the Trash? It leaves this show; Bulk Media keeps its own copy."));
    // The question takes the section's place: the action buttons and the "For:" line are gone
    // until it is answered.
    EXPECT_TRUE(f.actions().empty());
    EXPECT_FALSE(f.drawn.has("For: Cam 2"));
    f.frame({"🗑 Remove from show"});
    ASSERT_EQ(f.events.size(), 1u);
    // The event carries the item's own path, not the spelling held in removal.
    EXPECT_EQ(std::get<library_table::action::MoveToTrash>(f.events[0]).path, "/m/show/logo.png");
}

}  // namespace
