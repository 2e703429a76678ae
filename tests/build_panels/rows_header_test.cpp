// Headless frames of the rows header and the cue Build panel's file view and guest face: the
// layer limit, hiding rows, the save strip, "Make it 16:9", the picture's room and renames.
#include "app/build/build_desk.h"
#include "app/show/edited_copies.h"
#include "app/build/rows_header.h"
#include "app/build/rows_header_requests.h"
#include "app/show/video_16x9.h"
#include "app/desk_hooks/media_host.h"
#include "app/show/row_queries.h"
#include "app/build/cue_build_panel.h"
#include "app/library/file_view.h"
#include "app/ui/layout_diagram.h"
#include "picture_panels/panel_frames.h"
#include "staging/fixture.h"

#include <gtest/gtest.h>

namespace {

using picture_panels_test::PanelFrames;

// Keeps each status text in the order it was set, so a test can read the latest one with back()
// and see why an action was refused.
class StatusBuildHooks : public app::BuildHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text) override { statuses.push_back(text); }
};

// Drives the header against a real model and desk. The members are built in the order they are
// declared, so the hooks exist before the BuildDesk that takes them, and the frame body, which
// uses all of them through this, comes last.
class RowsHeader : public staging_test::StagingFixture {
protected:
    StatusBuildHooks build_hooks;
    app::BuildDesk build{model, desk, build_hooks};
    app::ui::RowsHeaderInputs inputs;
    app::RowsHeaderRequests header;
    app::RowsPanelRequests strip;
    // One frame as the panel runs it: draw, then carry out. The header's requests start empty each
    // time, so a test reads those of the latest frame only, while strip is not cleared here. The
    // hidden flag goes to rows_header as a local copy that the "Parts" checkbox may change, and is
    // then written back to the desk.
    PanelFrames frames{[this] {
        header = {};
        bool layout_row_hidden = build.state().layout_row_hidden;
        app::ui::rows_header(build, inputs, layout_row_hidden, header, strip);
        build.hide_layout_row(layout_row_hidden);
        build.carry_out_header(header);
    }};

    // Adds badge rows straight to the model after the rows already there. This goes past the
    // header's menu, which refuses a second badge row, so a test can have several.
    void badge_rows(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            app::Layer layer;
            layer.name = "Badges";
            layer.badge = true;
            model.add_layer(layer);
        }
    }
};

TEST_F(RowsHeader, AddLayerStopsAtEightPlainLayersAndSaysWhy) {
    plain_rows(7);
    frames.frame({"+ Add Layer ▾"});
    EXPECT_TRUE(frames.item("+ Add Layer ▾").enabled);
    frames.frame({"Group layer"});
    EXPECT_EQ(app::plain_picture_layers(model), 8u);
    // The header is drawn before carry_out_header adds the row, so the button drawn in the click's
    // own frame still counted seven rows. This further frame is the first to draw it with eight.
    frames.frame();
    EXPECT_FALSE(frames.item("+ Add Layer ▾").enabled);
    EXPECT_EQ(frames.item("+ Add Layer ▾").hover, "8 layers is the max — delete one to add another.");
    frames.frame({"+ Add Layer ▾"});
    EXPECT_FALSE(frames.drawn.has("Group layer")) << "a disabled button opens nothing";
}

TEST_F(RowsHeader, HidingFollowsBadgeRowsAndTheShowView) {
    plain_rows(2);
    badge_rows(2);
    app::RowChipFacts chips;
    chips.build_mode = true;
    build.click_row_chip(chips, 1);  // the Show view on row 1 alone
    frames.frame({"Hide ▾"});
    EXPECT_FALSE(frames.drawn.has("Show all")) << "nothing hidden yet";
    EXPECT_FALSE(frames.drawn.has("Parts")) << "no person rows";
    // One entry stands for the badge rows, and hiding it hides them all.
    const auto entries = frames.drawn.labels("checkbox");
    // Two plain rows with an entry each, and one entry for both badge rows, make three. The
    // entries are read once here, and the labels are used for the clicks below even after rows are
    // folded.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const std::string& l) { return l.ends_with("Badges"); }), 1);
    frames.frame({entries.back()});
    EXPECT_TRUE(model.layers[2].folded);
    EXPECT_TRUE(model.layers[3].folded);
    // Hiding the Show view's last chosen row turns it to every row.
    frames.frame({entries[1]});
    EXPECT_TRUE(model.layers[1].folded);
    // An empty list together with all_open is how the Show view stands for every row. Hiding row
    // 1, the only one chosen, must set both, or the view would be left with no row to show.
    EXPECT_TRUE(build.state().open_rows.rows.empty());
    EXPECT_TRUE(build.state().open_rows.all_open);
    // The count is of folded rows, not of menu entries: row 1 and the two badge rows give 3,
    // though only two entries were clicked.
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Hide (3) ▾")) << "the two badge rows count each";
    EXPECT_TRUE(frames.drawn.has("Show all"));
    frames.frame({"Show all"});
    EXPECT_TRUE(std::none_of(model.layers.begin(), model.layers.end(), [](const app::Layer& l) { return l.folded; }));
}

TEST_F(RowsHeader, ThePartsCheckboxComesWithPersonRowsAndCounts) {
    plain_rows(2);
    // A row with a person's role, here the host, is what brings the "Parts" entry into the menu;
    // two plain rows without a role don't.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
        layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
    });
    frames.frame({"Hide ▾"});
    ASSERT_TRUE(frames.drawn.has("Parts"));
    // This click changes no row. It flips the flag for the layout row, which the frame body hands
    // back to the desk, and the hidden layout row then counts as 1 in the button's label.
    frames.frame({"Parts"});
    EXPECT_TRUE(build.state().layout_row_hidden);
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Hide (1) ▾"));
}

TEST_F(RowsHeader, ASecondBadgeRowIsRefused) {
    plain_rows(1);
    badge_rows(1);
    // Opening the menu and choosing from it take a frame each: the entry can be clicked only once
    // the menu opened by the first click is drawn.
    frames.frame({"+ Add Layer ▾"});
    frames.frame({"Badge layer"});
    EXPECT_EQ(model.badge_rows().size(), 1u);
    EXPECT_EQ(build_hooks.statuses.back(), "The badge row is already there: its + adds a badge.");
}

TEST_F(RowsHeader, AThirteenthSoundRowIsRefused) {
    plain_rows(1);
    // Eleven sound rows are added directly, so the first click below makes the 12th, the last one
    // allowed, and the second click is the one refused.
    for (int i = 0; i < 11; ++i) model.add_audio_layer();
    frames.frame({"+ Add Layer ▾"});
    frames.frame({"Audio layer"});
    ASSERT_EQ(app::rows::audio_rows(model, app::rows::all(model)).size(), 12u) << "the 12th is made";
    // Taken after the 12th sound row was made, so an equal count below shows that the refused
    // click added no row of any kind.
    const auto rows = model.layers.size();
    frames.frame({"+ Add Layer ▾"});
    frames.frame({"Audio layer"});
    EXPECT_EQ(model.layers.size(), rows);
    EXPECT_EQ(build_hooks.statuses.back(), "A show holds up to 12 sounds. Delete one first.");
}

TEST_F(RowsHeader, TheStripFollowsModeAndSaves) {
    plain_rows(1);
    inputs.build_mode = true;
    // Floating alone would offer "Dock", but build mode leaves out both that and "Pull out", which
    // is what the two checks after the frame show.
    inputs.build_floats = true;
    inputs.saved_at = "18:05";
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("Dock"));
    EXPECT_FALSE(frames.drawn.has("Pull out"));
    EXPECT_TRUE(frames.drawn.has("Saved 18:05"));
    // Leaving build mode brings "Dock" back, and unsaved changes take the place of the time of the
    // last save, although saved_at is still set to 18:05.
    inputs.build_mode = false;
    inputs.unsaved = true;
    frames.frame({"Dock", "🎬 Save to show"});
    EXPECT_TRUE(strip.toggle_float);
    EXPECT_TRUE(strip.save_show);
    EXPECT_FALSE(frames.drawn.has("Saved 18:05"));
    EXPECT_NE(frames.item("🎬 Save to show").hover.find("Writes your changes to this show:"), std::string::npos);
    // A portrait canvas warns and offers the switch; the layouts wait for it.
    inputs.landscape = false;
    frames.frame({"▭ Make it 16:9"});
    EXPECT_TRUE(frames.drawn.has("Layouts need a 16:9 show"));
    EXPECT_TRUE(header.make_16x9);
}

// Each click is followed by a plain frame, because the list a click opens or closes is read from
// the frame after it. The third click shows that closing the list leaves nothing behind that would
// keep it from opening again.
TEST_F(RowsHeader, AClickOnTheOpenLayoutPickerClosesIt) {
    frames.frame();
    EXPECT_EQ(frames.item("📐 Layout ▾").hover, "Every layout, as pictures");
    frames.frame({"📐 Layout ▾"});
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Solo")) << "the first click opens the layouts";
    frames.frame({"📐 Layout ▾"});
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("Solo")) << "the second click closes them";
    frames.frame({"📐 Layout ▾"});
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Solo")) << "and a third opens them again";
    frames.frame({"📐 Layout ▾"});  // the toolkit's pop-ups outlive this test
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("Solo"));
}

namespace {

// Whether the last frame painted a vertex of that colour inside the box.
bool painted_within(const app::ui::DrawnItem::Box& box, ImU32 colour) {
    // ImGui gives no draw data before a frame has been rendered. The null check stands in the
    // loop's condition, so the function then returns false at once.
    const auto* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l)
        for (const auto& v : data->CmdLists[l]->VtxBuffer)
            if (v.col == colour && v.pos.x >= box.min_x && v.pos.x <= box.max_x && v.pos.y >= box.min_y &&
                v.pos.y <= box.max_y)
                return true;
    return false;
}

}  // namespace

// The picker's button is painted: the current layout's diagram before its name, the name alone
// while there is none, and its width the name's plus 62 points.
TEST_F(RowsHeader, TheLayoutPickerButtonShowsItsLayoutsDiagram) {
    // The diagram is looked for by colour: one for the host's box and one for a guest's box at
    // index 1. If either is found among the vertices inside the button, that box of the diagram
    // was painted there.
    const ImU32 host = app::diagram_box_colour(app::DiagramBoxKind::Host, 0);
    const ImU32 guest = app::diagram_box_colour(app::DiagramBoxKind::Guest, 1);
    frames.frame();
    const auto none = frames.item("📐 Layout ▾").box;
    // The width depends on the name alone: the 62 points beside the text are the same here, with
    // no diagram, as they are below with one.
    EXPECT_FLOAT_EQ(none.max_x - none.min_x, ImGui::CalcTextSize("Layout").x + 62);
    EXPECT_GE(none.max_y - none.min_y, 23.0f);
    EXPECT_FALSE(painted_within(none, host)) << "no layout, no diagram";

    model.record_show_layout(*app::guest_layout_index("Host + 1 Guest PIP"));
    frames.frame();
    const auto with = frames.item("📐 Host + 1 Guest PIP ▾").box;
    EXPECT_FLOAT_EQ(with.max_x - with.min_x, ImGui::CalcTextSize("Host + 1 Guest PIP").x + 62);
    EXPECT_TRUE(painted_within(with, host));
    EXPECT_TRUE(painted_within(with, guest));
}

TEST_F(RowsHeader, TheLayoutPickerListsEachLayoutUnderItsOneSection) {
    model.record_show_layout(*app::guest_layout_index("2-Guest Side-by-Side"));
    frames.frame({"📐 2-Guest Side-by-Side ▾"});
    frames.frame();
    // Drawn order: each heading, then the layouts of its section.
    std::vector<std::string> order;
    // Only the layouts and the three headings are gathered, in the order they were drawn, so a
    // position in this list says which section a layout stands under.
    for (const auto& item : frames.drawn.items)
        if (item.kind == "layout" || item.label == "GUEST GRID" || item.label == "HOST + PIP" ||
            item.label == "SCREEN SHARE")
            order.push_back(item.label);
    // Gives a label's place in the drawn order. A label that isn't there gets order.size(), which
    // lies after every real place.
    const auto at = [&](const std::string& label) {
        return std::ranges::find(order, label) - order.begin();
    };
    ASSERT_EQ(order.size(), 15u) << "three headings and the twelve layouts, each once";
    EXPECT_LT(at("GUEST GRID"), at("4-Guest Grid"));
    EXPECT_LT(at("4-Guest Grid"), at("HOST + PIP"));
    EXPECT_LT(at("HOST + PIP"), at("Host + 4 Guest PIP"));
    EXPECT_LT(at("Host + 4 Guest PIP"), at("SCREEN SHARE"));
    // A host box and a screen-share box: only under SCREEN SHARE.
    EXPECT_GT(at("Screen Share + Host PiP"), at("SCREEN SHARE"));
    EXPECT_TRUE(frames.item("2-Guest Side-by-Side").selected) << "the current layout is marked";
    EXPECT_FALSE(frames.item("Solo").selected);

    frames.frame({"Solo"});
    // Choosing in the picker leaves the index in header.picked_layout and the show's own layout as
    // it was, so whoever reads the request can still open a question before anything is applied.
    EXPECT_EQ(model.guest_layout().current, app::guest_layout_index("2-Guest Side-by-Side"))
        << "the choice is only left pending";
    ASSERT_TRUE(header.picked_layout);
    EXPECT_EQ(app::guest_layouts()[*header.picked_layout].name, "Solo");
}

TEST(MakeIt16x9, TakesObsFrameRateOnceReported) {
    // With nothing reported by OBS the result is the plain default: 1920×1080 for both canvas and
    // output, at 30 over 1 frames a second.
    EXPECT_EQ(app::video_16x9(std::nullopt), (show_format::ShowVideo{1920, 1080, 1920, 1080, 30, 1}));
    // Zero sizes mean the canvas isn't known yet, and then the frame rate beside them isn't used
    // either: the 60 given here gives way to 30.
    obs::ui_event::VideoSettings unknown{60, 1, 0, 0, 0, 0};
    EXPECT_EQ(app::video_16x9(unknown).fps_numerator, 30u) << "no canvas yet: not reported";
    // The reported canvas is upright, 1080×1920, but only the frame rate is taken from it: the
    // base width comes out as 1920. A denominator of 0 becomes 1, so the rate is never a division
    // by zero.
    obs::ui_event::VideoSettings reported{30000, 0, 1080, 1920, 1080, 1920};
    const auto video = app::video_16x9(reported);
    EXPECT_EQ(video.fps_numerator, 30000u);
    EXPECT_EQ(video.fps_denominator, 1u);
    EXPECT_EQ(video.base_width, 1920u);
}

TEST(FileView, ThePictureLeavesRoomForTheActions) {
    struct Case {
        float width, height_left;
        float want;
    };
    // The height is 9/16 of the width, held to 220 and to the room left. 160 wide gives 90; 400
    // wide would give 225 and is held at 220. With 300 left, the 180 for the actions and the gap
    // of 4 leave 116. With 100 left the sum is -84, which becomes 0.
    const Case cases[] = {{400, 1000, 220}, {160, 1000, 90}, {400, 300, 300 - 180 - 4}, {400, 100, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(app::ui::file_view_picture_height(c.width, c.height_left, 180, 4), c.want) << c.width;
}

TEST(FileView, ItsTargetMustStillFit) {
    using app::BuildSelection;
    // A target remembers what the file view was opened for: a shot by row and index, nothing at
    // all, or a draft. It fits only while the selection and the draft are both still as they were
    // then, so a pick can't land on another shot.
    const app::ui::FileViewTarget for_shot{{{1, 2}}, false};
    const app::ui::FileViewTarget for_nothing{std::nullopt, false};
    const app::ui::FileViewTarget for_draft{std::nullopt, true};
    EXPECT_TRUE(app::ui::file_view_fits(for_shot, BuildSelection::of_shot(1, 2), false));
    EXPECT_FALSE(app::ui::file_view_fits(for_shot, BuildSelection::of_shot(1, 3), false)) << "another shot selected";
    EXPECT_FALSE(app::ui::file_view_fits(for_shot, BuildSelection::of_shot(1, 2), true)) << "a draft began";
    EXPECT_TRUE(app::ui::file_view_fits(for_nothing, BuildSelection{}, false));
    EXPECT_FALSE(app::ui::file_view_fits(for_nothing, BuildSelection::of_shot(0, 0), false));
    EXPECT_TRUE(app::ui::file_view_fits(for_draft, BuildSelection{}, true));
    EXPECT_FALSE(app::ui::file_view_fits(for_draft, BuildSelection{}, false)) << "the draft was created or dropped";
}

TEST(FileView, ANameTypedThenBackStillRenames) {
    library_table::LibraryTab tab;
    library_table::LibraryItem item;
    item.path = "/media/show/clip.mp4";
    item.file_name = "clip.mp4";
    item.kind = media::MediaKind::Video;
    tab.items.push_back(item);
    tab.focused = item.path;
    app::ui::LibraryEvents events;
    app::ui::FileViewOutcome outcome;
    std::optional<std::filesystem::path> removal;
    PanelFrames frames([&] { outcome = app::ui::file_view(tab, app::ui::FileFor{"Opener", true}, 180, removal, events); });
    // The text stands for typing into the "Name" field. It is first held in tab.pending_rename
    // with no event sent; the Rename event comes when the view is closed with "✕", which also lets
    // go of the focused file.
    frames.drawn.type["Name"] = "Opening clip";
    frames.frame();
    ASSERT_TRUE(tab.pending_rename);
    EXPECT_EQ(tab.pending_rename->text, "Opening clip");
    EXPECT_TRUE(frames.drawn.has("For: Opener"));
    EXPECT_EQ(frames.item("Replace Opener").hover, "Puts this file in Opener's place, as it is");
    for (const char* row : {"Use in shot…", "Show in Folder", "🗑"})
        EXPECT_TRUE(frames.drawn.has(row)) << "the file row stays under the ways the shot takes it: " << row;
    frames.frame({"✕"});
    EXPECT_FALSE(tab.focused);
    // Exactly one event: the waiting name is sent once on closing, not once for each frame it was
    // held.
    ASSERT_EQ(events.size(), 1u);
    const auto* rename = std::get_if<library_table::action::Rename>(&events[0]);
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->name, "Opening clip");
    // With the file gone from the list the view draws nothing.
    events.clear();
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("Name"));
    EXPECT_TRUE(events.empty());
}

TEST(FileView, TheFileRowPicksRevealsAndAsksBeforeTheTrash) {
    library_table::LibraryTab tab;
    library_table::LibraryItem item;
    item.path = "/media/show/logo.png";
    item.file_name = "logo.png";
    item.kind = media::MediaKind::Picture;
    tab.items.push_back(item);
    tab.focused = item.path;
    app::ui::LibraryEvents events;
    std::optional<std::filesystem::path> removal;
    PanelFrames frames([&] { (void)app::ui::file_view(tab, app::ui::FileFor{}, 180, removal, events); });
    // Under the file row, the details grid: its keys and values.
    frames.frame();
    for (const char* shown : {"Fit", "Shape", "In use", "Not yet", "File", "logo.png"})
        EXPECT_TRUE(frames.drawn.has(shown)) << shown;
    // Both buttons are clicked in one frame, and the events are kept in the order the buttons are
    // drawn, which is what the two index checks below rely on.
    frames.frame({"Use in shot…", "Show in Folder"});
    ASSERT_EQ(events.size(), 2u);
    const auto* pick = std::get_if<library_table::action::UseInShot>(&events[0]);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->kind, media::MediaKind::Picture);
    EXPECT_TRUE(std::holds_alternative<library_table::action::ShowInFinder>(events[1]));
    events.clear();

    // "🗑" asks in place of the rows; "Cancel" moves nothing.
    EXPECT_EQ(frames.item("🗑").hover, "Remove from this show… It asks first.");
    frames.frame({"🗑"});
    // The click's frame has already drawn the file row, so the question in its place is read from
    // the frame after it.
    frames.frame();
    const std::string question = "Move \"logo.png\" to the Trash? It leaves this show; Bulk Media keeps its own copy.";
    EXPECT_TRUE(frames.drawn.has(question));
    EXPECT_FALSE(frames.drawn.has("Use in shot…"));
    frames.frame({"Cancel"});
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Use in shot…"));
    EXPECT_TRUE(events.empty());

    // Another file picked leaves the question behind; back on this one, "🗑 Remove from show" moves it.
    frames.frame({"🗑"});
    // The question belongs to the file it was asked about. Moving the focus away hides it but
    // doesn't answer it, so on return its button can be clicked at once, without pressing "🗑"
    // again.
    tab.focused = "/media/show/other.png";
    frames.frame();
    EXPECT_FALSE(frames.drawn.has(question));
    tab.focused = item.path;
    frames.frame({"🗑 Remove from show"});
    ASSERT_EQ(events.size(), 1u);
    const auto* trash = std::get_if<library_table::action::MoveToTrash>(&events[0]);
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->path, item.path);
    // Once the move has been sent, removal is empty again and the question is closed, so no second
    // click can send the same move.
    EXPECT_FALSE(removal);
}

// Runs the whole panel rather than one view. The reports are emptied before each frame, so
// reports.face says which face that frame chose and a rename is seen only in the frame that made
// it.
class CueBuildFaces : public staging_test::StagingFixture {
protected:
    app::BuildHooks build_hooks;
    app::BuildDesk build{model, desk, build_hooks};
    app::ui::CueBuildPanelState state;
    app::ui::CueBuildInputs inputs;
    app::ui::CueBuildReports reports;
    library_table::LibraryTab tab;
    PanelFrames frames{[this] {
        reports = {};
        app::ui::cue_build_panel(state, build, model, inputs, reports);
    }};
};

TEST_F(CueBuildFaces, AGuestComesFirstThenAFittingFileThenTheShot) {
    plain_rows(1);
    add(0, "Logo");
    add(0, "Map");
    model.select_shot(0, 0);
    library_table::LibraryItem item;
    item.path = "/media/show/logo.png";
    item.file_name = "logo.png";
    item.kind = media::MediaKind::Picture;
    tab.items.push_back(item);
    tab.focused = item.path;
    // The panel gets the library as a pointer and the file view as a function, and the function
    // reads the same tab through its reference capture. Both refer to the fixture's own tab, which
    // outlives the frames.
    inputs.library = &tab;
    inputs.draw_file_view = [&](const app::ui::FileFor& target, float action_height, std::optional<std::filesystem::path>& removal,
                                app::ui::LibraryEvents& events, app::MediaHost* media,
                                std::optional<app::ui::FileTextPreview>* preview) {
        return app::ui::file_view(tab, target, action_height, removal, events, media, preview);
    };
    // The file view is opened for shot 0 of row 0, the one selected above. A guest is set at the
    // same time, so the first frame shows which of the two wins.
    inputs.file_view = app::ui::FileViewTarget{{{0, 0}}, false};
    inputs.guest = app::ui::GuestFaceInputs{"s1", "Ana", app::ui::GuestPresence::Waiting};
    frames.frame();
    EXPECT_EQ(reports.face, app::ui::CueBuildFace::Guest);
    EXPECT_EQ(frames.item("● Waiting").hover, "In the waiting room. Admit moves them into the show room.");
    frames.drawn.type["Name"] = "Ana B";
    frames.frame();
    EXPECT_EQ(reports.guest.rename, "Ana B");

    // With the guest gone, the file view that was waiting behind it appears: its target still
    // matches the selected shot, and nothing had to be opened again.
    inputs.guest.reset();
    frames.frame();
    EXPECT_EQ(reports.face, app::ui::CueBuildFace::FileView);
    EXPECT_TRUE(frames.drawn.has("For: Logo"));
    // Another shot selected: the pick was for the first, so the shot face shows.
    model.select_shot(0, 1);
    frames.frame();
    EXPECT_EQ(reports.face, app::ui::CueBuildFace::Shot);
}

}  // namespace

TEST(FileView, APictureFileShowsItsPictureOnceTheHostHasIt) {
    // A host whose texture is ready from the second request on, as the frame's cache would be.
    struct Host : app::MediaHost {
        std::vector<std::pair<std::filesystem::path, std::uint32_t>> asked;
        std::optional<app::CachedTexture> cached_image_texture(const std::filesystem::path& path,
                                                               std::uint32_t side) override {
            asked.emplace_back(path, side);
            // The request is noted before this test, so the first call finds one entry and gets
            // nothing, while the second finds two and gets a texture.
            if (asked.size() < 2) return std::nullopt;
            return app::CachedTexture{reinterpret_cast<void*>(7), 320, 80};
        }
        std::optional<app::CachedTexture> video_poster(const std::filesystem::path& path) override {
            posters_asked.push_back(path);
            return app::CachedTexture{reinterpret_cast<void*>(9), 120, 68};
        }
        // Declared after the function that fills it, which is fine: member function bodies see the
        // whole class.
        std::vector<std::filesystem::path> posters_asked;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> canvas_size() const override { return std::nullopt; }
        std::string display_path(const std::filesystem::path& path) const override { return path.string(); }
    } host;
    library_table::LibraryTab tab;
    library_table::LibraryItem item;
    item.path = "/media/show/band.png";
    item.file_name = "band.png";
    item.kind = media::MediaKind::Picture;
    tab.items.push_back(item);
    tab.focused = item.path;
    app::ui::LibraryEvents events;
    std::optional<std::filesystem::path> removal;
    PanelFrames frames([&] { app::ui::file_view(tab, app::ui::FileFor{"Opener"}, 180, removal, events, &host); });
    frames.frame();
    EXPECT_EQ(frames.item("file").value.find("showing"), std::string::npos) << "the sign while it is decoded";
    frames.frame();
    EXPECT_NE(frames.item("file").value.find("showing 320x80"), std::string::npos);
    // The host must have been asked before front() is read, and the first request shows the side
    // the view wants for its picture, 320.
    ASSERT_FALSE(host.asked.empty());
    EXPECT_EQ(host.asked.front(), (std::pair<std::filesystem::path, std::uint32_t>{item.path, 320}));
    EXPECT_TRUE(host.posters_asked.empty()) << "a picture is shown as itself";

    // A video shows its poster frame.
    tab.items.front().path = "/media/show/intro.mp4";
    tab.focused = tab.items.front().path;
    tab.items.front().file_name = "intro.mp4";
    tab.items.front().kind = media::MediaKind::Video;
    // The same frames go on with another file. The size now read, 120x68, is the one only
    // video_poster gives, so the view has changed its source and not kept the picture's texture.
    frames.frame();
    EXPECT_NE(frames.item("file").value.find("showing 120x68"), std::string::npos);
    ASSERT_FALSE(host.posters_asked.empty());
    EXPECT_EQ(host.posters_asked.back(), std::filesystem::path("/media/show/intro.mp4"));
}
