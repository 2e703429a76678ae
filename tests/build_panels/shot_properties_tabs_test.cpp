// Headless frames of a shot's Properties tabs: the Source tab's rows by kind (file row, source
// line, feed status, placeholders, capture kind on air), the boxes that wait for a camera or a
// guest, the Play tab's loop rules, and the placement editor's kind choices with the seat; the
// Look tab's outlined boxes, 9:16 rows and box editor strip; the Audio tab's paired microphone,
// fader and stacked sound; a slide show's run in Preview, scrolling words and a capture's zoom.
#include "app/audio/level_section.h"
#include "app/build/properties_tab_bodies.h"
#include "app/build/shot_source_rows.h"
#include "app/show/slide_timing.h"
#include "app/ui/placement_editor.h"
#include "app/ui/properties_panel.h"
#include "app/ui/properties_source_tab.h"
#include "picture_panels/panel_frames.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

using picture_panels_test::PanelFrames;
using K = show::SourceType;
using P = show::Placement;

// Sets the kind and the source and leaves the rest at its defaults, so each test shows just the
// fields it depends on.
app::Shot shot_of(K kind, std::string source = {}) {
    app::Shot shot;
    shot.source_type = kind;
    shot.source_ref = std::move(source);
    return shot;
}

// The Level section as the audio desk draws it into the tab, with what the shot's check says
// (none: nothing to say).
auto level_section_of(const std::optional<app::ShotAudioStatus>& status) {
    // The status is captured by reference: it has to outlive the returned function, and a test can
    // change it between frames to alter what the next one draws.
    return [&status](const app::Shot& shot, const app::LevelSourceReading& reading, settings::MeterDecay style,
                     std::optional<app::LevelAction>& action) {
        // An empty status is passed on as a null pointer, which stands for "nothing to say".
        return app::ui::properties_level(reading, style, status ? &*status : nullptr, action, shot.volume);
    };
}

// Lives as long as the program, so the reference that level_section_of keeps to it stays valid in
// whichever test uses it.
const std::optional<app::ShotAudioStatus> unchecked;

bool drawn_as(const app::ui::Recorder& drawn, const std::string& label, const std::string& kind = {}) {
    return drawn.find(label, kind) != nullptr;
}

// Draws one frame for each shot and checks labels both ways: those that must be there and those
// that must not.
TEST(PropertiesSourceTab, RowsFollowTheKindAndTheWaitingBox) {
    const std::optional<std::vector<app::NamedDevice>> cameras = std::vector<app::NamedDevice>{{"Desk cam", "/dev/video0"}};
    app::ui::SourceTabFacts facts;
    // The facts hold a pointer to the list, so the list must outlive them. It is an optional so
    // that "not listed yet" can be told from a list that is there.
    facts.cameras = &cameras;
    facts.media_folder_set = true;
    struct Case {
        const char* what;
        app::Shot shot;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    // The shot still has a file path from when it was a picture. The path is shown, but as a solid
    // colour it has no file to change.
    auto solid = shot_of(K::Image, "/pictures/old.png");
    solid.image_mode = show::ImageMode::SolidColor;
    // A box that wants a camera and has no source yet is what the tab treats as waiting: it shows
    // the placeholder and no feed drop-down.
    auto waiting = shot_of(K::Camera);
    waiting.box_wants = K::Camera;
    auto guest_place = shot_of(K::BrowserSource);
    guest_place.box_wants = K::BrowserSource;
    auto microphone = shot_of(K::Audio, "alsa_input.usb");
    microphone.audio_capture_mode = show::AudioCaptureMode::MicInput;
    const Case cases[] = {
        {"a video has its file row", shot_of(K::Video, "/clips/a.mp4"), {"📂 Change File…", "File:", "/clips/a.mp4"}, {}},
        {"a solid colour has no file row but its source line", solid, {"File:", "/pictures/old.png"}, {"📂 Change File…"}},
        {"a camera waiting for its camera", waiting, {"Feed:", "⬚ Placeholder"}, {"📂 Change File…", "shot_camera_feed"}},
        {"a guest's place", guest_place, {"Guest:", "⬚ Not here yet"}, {"📂 Change File…"}},
        {"a microphone shows its device, no file row", microphone, {"Feed:", "alsa_input.usb"}, {"📂 Change File…"}},
        {"a listed camera", shot_of(K::Camera, "/dev/video0"), {"Feed:", "shot_camera_feed"}, {"📂 Change File…"}},
        {"a title's first line", shot_of(K::Title, "Welcome\nto the show"), {"Text:", "Welcome"}, {"(empty)", "File:"}},
        {"a title without words", shot_of(K::Title), {"Text:", "(empty)"}, {"File:"}},
    };
    for (const auto& c : cases) {
        // The tab may edit the shot it is given, so it works on a copy and the table stays as
        // written.
        auto shot = c.shot;
        app::ui::SourceTabRequests requests;
        PanelFrames frames([&] { app::ui::properties_source_tab(shot, facts, requests); });
        frames.frame();
        for (const auto& label : c.shown) EXPECT_TRUE(drawn_as(frames.drawn, label)) << c.what << ": " << label;
        for (const auto& label : c.absent) EXPECT_FALSE(drawn_as(frames.drawn, label)) << c.what << ": " << label;
    }
}

// Takes one camera through three states in turn: missing from a list that is there, no list yet,
// and borrowed by a scene.
TEST(PropertiesSourceTab, AFeedOBSNoLongerListsShowsNotFoundAndAsksNothingElse) {
    const std::optional<std::vector<app::NamedDevice>> cameras = std::vector<app::NamedDevice>{{"Desk cam", "/dev/video0"}};
    app::ui::SourceTabFacts facts;
    facts.cameras = &cameras;
    auto shot = shot_of(K::Camera, "/dev/video7");
    app::ui::SourceTabRequests requests;
    PanelFrames frames([&] { app::ui::properties_source_tab(shot, facts, requests); });
    frames.frame();
    EXPECT_EQ(frames.item("shot_camera_feed").value, "⚠ Not found");
    // The list has already arrived and simply lacks this device, so asking again would bring
    // nothing new.
    EXPECT_FALSE(requests.fetch_devices);
    // The missing device stays in the shot, so the choice isn't lost while the camera is
    // unplugged.
    EXPECT_EQ(shot.source_ref, "/dev/video7");
    // Before the list arrived it asks for it.
    const std::optional<std::vector<app::NamedDevice>> not_yet;
    // The frame function reads the facts by reference, so pointing them at another list is enough
    // to change what the next frame draws.
    facts.cameras = &not_yet;
    frames.frame();
    EXPECT_EQ(frames.item("shot_camera_feed").value, "Asking OBS…");
    EXPECT_TRUE(requests.fetch_devices);
    // A camera a scene borrows shows its status only.
    facts.cameras = &cameras;
    shot.stage_of = "Stage";
    // The request from the frame before would otherwise still be set. Clearing it keeps each
    // step's requests apart.
    requests = {};
    frames.frame();
    EXPECT_TRUE(drawn_as(frames.drawn, "Not found"));
    EXPECT_FALSE(drawn_as(frames.drawn, "shot_camera_feed"));
}

// Checks that the tab shows a readable name built from the listed one, for a camera and for an NDI
// source, and not the device id the shot stores.
TEST(PropertiesSourceTab, AListedFeedIsNamedAsTheFeedsTableNamesIt) {
    const std::optional<std::vector<app::NamedDevice>> cameras =
        std::vector<app::NamedDevice>{{"Cam Link 4K", "/dev/video2"}};
    const std::optional<std::vector<app::NamedDevice>> ndi = std::vector<app::NamedDevice>{{"STUDIO (Stage Left)", "ndi-1"}};
    app::ui::SourceTabFacts facts;
    facts.cameras = &cameras;
    facts.ndi_sources = &ndi;
    auto camera = shot_of(K::Camera, "/dev/video2");
    app::ui::SourceTabRequests requests;
    PanelFrames camera_frames([&] { app::ui::properties_source_tab(camera, facts, requests); });
    camera_frames.frame();
    EXPECT_EQ(camera_frames.item("shot_camera_feed").value, "✓ Cam Link 4K · Capture card");
    auto source = shot_of(K::NdiSource, "ndi-1");
    PanelFrames ndi_frames([&] { app::ui::properties_source_tab(source, facts, requests); });
    ndi_frames.frame();
    // The listed name "STUDIO (Stage Left)" is taken apart at the brackets: the source inside them
    // comes first, the machine after "on".
    EXPECT_TRUE(drawn_as(ndi_frames.drawn, "Stage Left · on STUDIO"));
}

// The button is enabled when there is a file, a media folder is set and the file isn't in the
// show's media yet. Each case breaks one of these or meets them all.
TEST(PropertiesSourceTab, AddToLibraryAndTheCaptureKindOnAir) {
    app::ui::SourceTabFacts facts;
    facts.show_media_folder = "/media/show";
    struct Case {
        const char* what;
        std::string file;
        bool folder_set;
        bool enabled;
    } const cases[] = {
        {"no file", "", true, false},
        {"no media folder set", "/clips/a.mp4", false, false},
        {"already in the show's media", "/media/show/a.mp4", true, false},
        {"a file elsewhere", "/clips/a.mp4", true, true},
        {"a folder that only starts alike", "/media/showreel/a.mp4", true, true},
    };
    // "/media/showreel" begins with the same letters as "/media/show" but is a different folder,
    // so a plain comparison of the first characters would wrongly refuse the last case.
    for (const auto& c : cases) {
        auto shot = shot_of(K::Video, c.file);
        facts.media_folder_set = c.folder_set;
        app::ui::SourceTabRequests requests;
        PanelFrames frames([&] { app::ui::properties_source_tab(shot, facts, requests); });
        frames.frame();
        EXPECT_EQ(frames.item("📥").enabled, c.enabled) << c.what;
        // The hover text is expected in both states: a greyed button has to give its reason too.
        EXPECT_FALSE(frames.item("📥").hover.empty()) << c.what;
    }
}

TEST(PropertiesSourceTab, ACaptureOnProgramCantSwitchKind) {
    auto capture = shot_of(K::ScreenCapture);
    app::ui::ShotSourceFacts facts;
    facts.on_program = true;
    app::SidePanelRequests requests;
    PanelFrames frames([&] { app::ui::shot_source_rows(capture, facts, requests); });
    // The click is aimed at a disabled choice on purpose. The check that no request came out of it
    // matters more than the greyed look.
    frames.frame({"One window"});
    for (const char* option : {"Whole display", "One window"}) {
        EXPECT_FALSE(frames.item(option).enabled) << option;
        EXPECT_EQ(frames.item(option).hover, "On air. Take it off Program first.") << option;
    }
    EXPECT_FALSE(requests.capture_mode);
    facts.on_program = false;
    frames.frame({"One window"});
    // Still enabled after the click, because the rows only ask for the change: the capture itself
    // stays on the whole display until the request is carried out.
    EXPECT_TRUE(frames.item("One window").enabled);
    // Off air, the choice in force is greyed as well, so it can't be asked for a second time.
    EXPECT_FALSE(frames.item("Whole display").enabled) << "the chosen one";
    ASSERT_TRUE(requests.capture_mode);
    EXPECT_EQ(requests.capture_mode->mode, show::CaptureMode::Window);
}

// What the row says goes live follows the capture chosen: a whole display is not one window.
TEST(PropertiesSourceTab, TheCaptureNoteSaysWhatGoesLive) {
    for (const auto mode : {show::CaptureMode::Display, show::CaptureMode::Window}) {
        auto capture = shot_of(K::ScreenCapture);
        capture.capture_mode = mode;
        app::ui::ShotSourceFacts facts;
        app::SidePanelRequests requests;
        PanelFrames frames([&] { app::ui::shot_source_rows(capture, facts, requests); });
        frames.frame();
        // Both notes are looked for in both modes, so a note that stayed on screen for the wrong
        // kind of capture would fail too.
        bool window_note = false, display_note = false;
        for (const auto& item : frames.drawn.items) {
            // Matched by its opening words, which leaves the rest of the sentence free to change.
            window_note |= item.label.starts_with("Only the chosen window goes live");
            display_note |= item.label.starts_with("The whole display goes live");
        }
        EXPECT_EQ(window_note, mode == show::CaptureMode::Window);
        EXPECT_EQ(display_note, mode == show::CaptureMode::Display);
    }
}

// The window list that couldn't be read says why over as many lines as it takes, inside the panel.
TEST(PropertiesSourceTab, AWindowListFailureWrapsInsideThePanel) {
    auto capture = shot_of(K::ScreenCapture);
    capture.capture_mode = show::CaptureMode::Window;
    app::ui::ShotSourceFacts facts;
    facts.capture_list = app::ui::CaptureListState::Failed;
    facts.capture_failure = "Korvane could not read this machine's window list. Use OBS's picker below to choose the "
                            "window, or start the desktop's window manager and look again: the list comes from it.";
    app::SidePanelRequests requests;
    PanelFrames frames([&] { app::ui::shot_source_rows(capture, facts, requests); });
    frames.frame();
    // A line of text is recorded under its own words, so the whole reason serves as the key.
    const auto& why = frames.item(facts.capture_failure);
    EXPECT_LE(why.box.max_x, 1000) << "the reason runs past the panel's edge";
    // One line is a single line height tall and two are twice that, so 1.5 tells them apart with
    // room for rounding.
    EXPECT_GT(why.box.max_y - why.box.min_y, 1.5f * ImGui::GetTextLineHeight()) << "the reason stayed on one line";
}

TEST(PropertiesSourceTab, WordsPreviewAndFoldersByPart) {
    // The carriage return goes with the line break. Left in, it would be an odd character at the
    // end of the preview.
    EXPECT_EQ(app::ui::words_preview("Hello\r\nworld"), "Hello");
    EXPECT_EQ(app::ui::words_preview(std::string(45, 'a')), std::string(40, 'a'));
    std::string accents;
    // In UTF-8 this letter takes two bytes, so the text is 90 bytes long. A cut at 40 bytes would
    // give 20 letters, which the size check would catch.
    for (int i = 0; i < 45; ++i) accents += "é";
    EXPECT_EQ(app::ui::words_preview(accents).size(), 80u);  // 40 letters of two bytes, none cut
    EXPECT_TRUE(app::ui::file_in_folder("/media/show/a.mp4", "/media/show"));
    // The folder may be written with or without its closing slash. The folder itself does not
    // count as a file inside it.
    EXPECT_TRUE(app::ui::file_in_folder("/media/show/a.mp4", "/media/show/"));
    EXPECT_FALSE(app::ui::file_in_folder("/media/showreel/a.mp4", "/media/show"));
    EXPECT_FALSE(app::ui::file_in_folder("/media/show", "/media/show"));
}

// One box is drawn first as a camera's place and then as a guest's, with the picks arriving as
// requests.
TEST(PropertiesPlaceholders, ACameraOrGuestBoxOffersItsPicker) {
    const std::optional<std::vector<app::NamedDevice>> cameras = std::vector<app::NamedDevice>{{"Desk cam", "/dev/video0"}};
    app::ui::PropertiesFacts facts;
    facts.cameras = &cameras;
    facts.admitted_guests = {{"Ana", "stream-ana"}};
    auto box = shot_of(K::Camera);
    box.box_wants = K::Camera;
    app::ui::PropertiesRequests requests;
    PanelFrames frames([&] { app::ui::placeholder_rows(box, facts, requests); });
    frames.frame();
    EXPECT_EQ(frames.item("placeholder_camera").value, "Not chosen yet");
    // Entry 0 is the first camera of the list. The request carries its device id, not the name
    // shown.
    frames.frame({}, {{"placeholder_camera", 0}});
    ASSERT_TRUE(requests.placeholder_camera);
    EXPECT_EQ(requests.placeholder_camera->id, "/dev/video0");

    // The same frames go on with the box now wanting a guest, since the drawing function sees the
    // change by reference.
    box.box_wants = K::BrowserSource;
    requests = {};
    frames.frame({}, {{"placeholder_guest", 0}});
    EXPECT_EQ(frames.item("placeholder_guest").value, "Not here yet");
    // The name is what the operator sees, while the stream's id is what the request needs.
    EXPECT_EQ(requests.placeholder_guest, "stream-ana");
    // No guest admitted: the one entry chooses nothing.
    facts.admitted_guests.clear();
    requests = {};
    // The same index 0 that chose Ana before now falls on the entry that says nobody is there, so
    // it must not lead to a request.
    frames.frame({}, {{"placeholder_guest", 0}});
    EXPECT_FALSE(requests.placeholder_guest);
}

// Two rules compete over the loop: an auto-advancing layer turns it off and a compiled loop keeps
// it on. The third case has both, and the compiled loop wins.
TEST(PropertiesPlayTab, TheLoopFollowsTheLayerAndCompiledLoops) {
    struct Case {
        const char* what;
        bool auto_advances;
        bool compiled;
        bool looping;
        bool enabled;
        const char* note;  // the start of the note, or empty
    } const cases[] = {
        {"an auto-advancing layer", true, false, false, false, "Disabled:"},
        {"a compiled loop on any layer", false, true, true, false, "Always on:"},
        {"a compiled loop on an auto-advancing layer", true, true, true, false, "Always on:"},
        {"a plain clip", false, false, false, true, ""},
    };
    for (const auto& c : cases) {
        auto shot = shot_of(K::Video, "/clips/a.mp4");
        shot.is_compiled_loop = c.compiled;
        app::ui::TabFacts facts;
        facts.layer_auto_advances = c.auto_advances;
        PanelFrames frames([&] { app::ui::properties_play_tab(shot, facts); });
        frames.frame();
        // The shot was not set to loop, so a true here means that drawing the tab wrote the rule
        // into the shot.
        EXPECT_EQ(shot.looping, c.looping) << c.what;
        bool noted = false;
        for (const auto& item : frames.drawn.items)
            if (*c.note && item.label.starts_with(c.note)) noted = true;
        // An empty note in the table means that no note is expected. The search above skips such a
        // case, since every label starts with an empty text.
        EXPECT_EQ(noted, *c.note != 0) << c.what;
    }
}

// The seat remembers the box a shot had before it went full screen. The calls run in sequence on
// one placement and one seat, so each depends on what the last left behind.
TEST(PlacementEditor, KindChoicesAndTheSeat) {
    const P corner = P::Corner{show::Corner::TopLeft, 0.3f, {12.0f, 34.0f}};
    std::optional<P> seat;
    P placement = corner;
    // Going full screen moves the corner into the seat, where the next call finds it.
    app::ui::choose_placement(app::ui::PlacementChoice::Fullscreen, placement, seat);
    EXPECT_TRUE(std::holds_alternative<P::Fullscreen>(placement.value));
    ASSERT_TRUE(seat);
    // The way back uses up the seat: the corner returns with its size of 0.3 and gaps of 12 and
    // 34, and the seat is empty afterwards.
    app::ui::choose_placement(app::ui::PlacementChoice::BackToBox, placement, seat);
    EXPECT_EQ(placement, corner);  // the exact corner, size and gaps
    EXPECT_FALSE(seat);

    placement = P::Fullscreen{};
    // A custom box made from full screen starts as the whole frame, so the picture doesn't jump
    // when the choice is made.
    app::ui::choose_placement(app::ui::PlacementChoice::Custom, placement, seat);
    EXPECT_EQ(placement, (P::Custom{0, 0, 1, 1}));

    placement = corner;
    app::ui::choose_placement(app::ui::PlacementChoice::Corner, placement, seat);
    EXPECT_EQ(placement, corner);  // already a corner: kept
    placement = P::LowerThird{};
    // A lower third has no corner to keep, so it gets the starting one: bottom right, a quarter in
    // size, with gaps of 20.
    app::ui::choose_placement(app::ui::PlacementChoice::Corner, placement, seat);
    EXPECT_EQ(placement, (P::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}}));

    EXPECT_FALSE(app::ui::placement_changed(corner, corner));
    // One pixel of difference in a single gap, 34 against 35, already counts as a change.
    EXPECT_TRUE(app::ui::placement_changed(corner, P::Corner{show::Corner::TopLeft, 0.3f, {12.0f, 35.0f}}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fields are compared as numbers. NaN is not equal even to itself, so it counts as changed,
    // while 0.0 and -0.0 are equal and do not.
    EXPECT_TRUE(app::ui::placement_changed(P::Custom{nan, 0, 1, 1}, P::Custom{nan, 0, 1, 1}));
    EXPECT_FALSE(app::ui::placement_changed(P::Custom{0.0f, 0, 1, 1}, P::Custom{-0.0f, 0, 1, 1}));
}

// Clicks the corner choice where it is not offered, first for a title and then in a 9:16 show, and
// expects the placement to stay full screen both times.
TEST(PlacementEditor, ATitleIsOfferedNoCornerAndA916ShowNoCornerPip) {
    P placement = P::Fullscreen{};
    std::optional<P> seat;
    app::ui::PlacementEditorCall call;
    call.combo_id = "shot_corner_combo";
    call.text_kind = true;
    PanelFrames frames([&] { app::ui::placement_editor(call, placement, seat); });
    frames.frame({"Corner PiP"});
    EXPECT_TRUE(std::holds_alternative<P::Fullscreen>(placement.value));
    call.text_kind = false;
    call.portrait_show = true;
    frames.frame({"Corner PiP"});
    EXPECT_TRUE(std::holds_alternative<P::Fullscreen>(placement.value));
    // An existing corner still shows its corner row in a 9:16 show.
    placement = P::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}};
    frames.frame();
    EXPECT_TRUE(drawn_as(frames.drawn, "Corner:"));
    // The arrow picks the corner of a placement that is already one, so it still works where a new
    // corner can't be chosen.
    frames.frame({"↖"});
    EXPECT_EQ(std::get<P::Corner>(placement.value).corner, show::Corner::TopLeft);
}

}  // namespace

// The table checks which rows are drawn for each set of facts. After it, one shot goes through the
// clicks and the requests they make.
TEST(PropertiesLookTab, OutlinedBoxesThePortraitRowsAndTheBoxEditorStrip) {
    struct Case {
        const char* what;
        K kind;
        bool band;  // a name band without backing
        bool cue_parts_build;
        // Counts the other outlined boxes. The header adds this shot itself, so 1 reads "2 parts
        // selected" and 2 reads "3 bands selected".
        std::size_t outlined;
        // Empty when there is nothing to tick, and the tick box is then left out. A value is its
        // present state.
        std::optional<bool> in_portrait;
        bool portrait_room;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } const cases[] = {
        {"two parts outlined in Build", K::Video, false, true, 1, std::nullopt, false,
         {"▣ 2 parts selected", "Left", "+ Names", "Their bands", "−"}, {"▣ 2 bands selected", "In the 9:16 picture"}},
        {"name bands outlined: only the bands header", K::LowerThird, true, true, 2, std::nullopt, false,
         {"▣ 3 bands selected", "✕"}, {"Left", "+ Names", "Their bands"}},
        {"nothing outlined", K::Video, false, true, 0, true, false, {"In the 9:16 picture"}, {"✕", "▯ Portrait:"}},
        {"outlined outside Build: no header", K::Video, false, false, 3, true, true,
         {"▯ Portrait:", "📐 Place it…"}, {"▣ 4 parts selected", "In the 9:16 picture"}},
        {"no room for a tall picture", K::Video, false, false, 0, std::nullopt, false, {"Opacity:"}, {"▯ Portrait:"}},
    };
    for (const auto& c : cases) {
        auto shot = shot_of(c.kind);
        // Any id here makes the shot a name band, which changes the header's wording and takes
        // away the rows that are for parts.
        if (c.band) shot.band_of = app::ShotId::new_v4();
        app::ui::TabFacts facts;
        facts.cue_parts_build = c.cue_parts_build;
        facts.outlined = c.outlined;
        facts.part_in_portrait = c.in_portrait;
        facts.portrait_room = c.portrait_room;
        app::ui::TabRequests requests;
        PanelFrames frames([&] { app::ui::properties_look_tab(shot, facts, requests); });
        frames.frame();
        for (const auto& label : c.shown) EXPECT_TRUE(drawn_as(frames.drawn, label)) << c.what << ": " << label;
        for (const auto& label : c.absent) EXPECT_FALSE(drawn_as(frames.drawn, label)) << c.what << ": " << label;
    }

    auto shot = shot_of(K::Video);
    app::ui::TabFacts facts;
    facts.cue_parts_build = true;
    facts.outlined = 1;
    facts.part_in_portrait = true;
    app::ui::TabRequests requests;
    PanelFrames frames([&] { app::ui::properties_look_tab(shot, facts, requests); });
    // Both clicks land in one frame, which works because they end up in separate requests.
    frames.frame({"✕", "In the 9:16 picture"});
    ASSERT_TRUE(requests.arrange);
    EXPECT_EQ(requests.arrange->kind, app::end_multi_selection);
    // The request is an optional, so this needs a real "no" in it. An empty one, meaning nobody
    // clicked, would not equal false.
    EXPECT_EQ(requests.in_portrait, false) << "unticked: the 9:16 picture is made without it";
    EXPECT_FALSE(requests.box_strip) << "no picture edits this shot";
    // Cleared so that the arrange request checked next can only come from the "+" click.
    requests = {};
    frames.frame({"+"});
    ASSERT_TRUE(requests.arrange);
    EXPECT_EQ(requests.arrange->kind, 0u);
    EXPECT_FLOAT_EQ(requests.arrange->value, 0.05f);
    // While the box editor edits this shot, its strip is kept under the tab's rows.
    facts.box_strip_height = 240;
    requests = {};
    frames.frame();
    // Without a height in the facts no strip was reserved above. With one, the tab gives back the
    // rectangle it kept free: the third number is its width, the fourth its height.
    ASSERT_TRUE(requests.box_strip);
    EXPECT_FLOAT_EQ((*requests.box_strip)[3], 240.0f);
    EXPECT_GT((*requests.box_strip)[2], 0.0f);
}

// Follows one camera through no microphone, a pick, an idle frame, "None" and a list that has not
// arrived, checking the stored pairing and the requests along the way.
TEST(PropertiesAudioTab, AMicrophoneRidesACameraAndBringsItsFader) {
    const std::optional<std::vector<app::NamedDevice>> microphones =
        std::vector<app::NamedDevice>{{"Desk mic", "alsa_input.desk"}, {"Lapel", "alsa_input.lapel"}};
    app::ui::TabFacts facts;
    facts.microphones = &microphones;
    facts.level_section = level_section_of(unchecked);
    auto camera = shot_of(K::Camera, "/dev/video0");
    app::ui::TabRequests requests;
    PanelFrames frames([&] { app::ui::properties_audio_tab(camera, facts, requests); });
    frames.frame();
    EXPECT_EQ(frames.item("draft_mic_pair").value, "None — camera is video only");
    // The camera alone brings no sound, so controls for level, mono and monitoring would have
    // nothing to act on.
    for (const char* absent : {"Level", "Mono", "shot_monitor_combo"})
        EXPECT_FALSE(drawn_as(frames.drawn, absent)) << "no microphone yet: " << absent;
    EXPECT_FALSE(requests.mic_changed);

    // Entry 0 is "None", so the microphones count from 1 and entry 2 is "Lapel".
    frames.frame({}, {{"draft_mic_pair", 2}});
    EXPECT_EQ(camera.mic_device, "alsa_input.lapel");
    // The name is kept beside the id so that the drop-down can still name the microphone when it
    // is no longer listed, as the next test shows.
    EXPECT_EQ(camera.mic_device_name, "Lapel");
    EXPECT_TRUE(requests.mic_changed);
    // Needed for the next check: mic_changed is still true from the pick, and only a fresh request
    // can show that an idle frame leaves it alone.
    requests = {};
    frames.frame();
    EXPECT_FALSE(requests.mic_changed) << "a frame without a pick changes nothing";
    EXPECT_EQ(frames.item("draft_mic_pair").value, "Lapel");
    for (const char* shown : {"Level", "Mono", "shot_monitor_combo"})
        EXPECT_TRUE(drawn_as(frames.drawn, shown)) << "with its microphone: " << shown;

    // "None" drops the pairing again.
    frames.frame({}, {{"draft_mic_pair", 0}});
    EXPECT_FALSE(camera.mic_device);
    EXPECT_TRUE(requests.mic_changed);

    // Before OBS listed its microphones the list is asked for, and the pairing kept.
    const std::optional<std::vector<app::NamedDevice>> unlisted;
    // An optional without a list means "not known yet". The pairing can't be called missing on
    // that ground, so it is kept and the list asked for.
    facts.microphones = &unlisted;
    camera.mic_device = "alsa_input.desk";
    requests = {};
    frames.frame();
    EXPECT_TRUE(requests.microphones_wanted);
    EXPECT_EQ(camera.mic_device, "alsa_input.desk");
}

TEST(PropertiesAudioTab, TheCamerasOwnMicrophoneComesFirstAndAMissingOneSaysSo) {
    std::optional<std::vector<app::NamedDevice>> microphones =
        std::vector<app::NamedDevice>{{"Desk mic", "d"}, {"Studio Cam", "s"}};
    app::ui::TabFacts facts;
    facts.microphones = &microphones;
    auto camera = shot_of(K::Camera, "/dev/video0");
    // One listed microphone has the same name as the camera. It moves up to just after "None", so
    // entry 1 chooses "s" although the list has it second.
    camera.device_name = "Studio Cam";
    app::ui::TabRequests requests;
    PanelFrames frames([&] { app::ui::properties_audio_tab(camera, facts, requests); });
    frames.frame({}, {{"draft_mic_pair", 1}});
    EXPECT_EQ(camera.mic_device, "s") << "listed last by OBS, offered first";

    // The text shown depends on two things: whether the list has arrived and whether a name was
    // stored. Without a name the id is shown once there is a list, and before that the tab says it
    // is asking.
    struct Case {
        const char* what;
        std::optional<std::string> device;
        std::string name;
        bool listed;
        const char* shown;
    } const cases[] = {
        {"unplugged, with its name", "gone", "Old headset", true, "Old headset (not connected)"},
        {"unplugged, no name", "gone", "", true, "gone (not connected)"},
        {"no list yet, with its name", "d", "Desk mic", false, "Desk mic"},
        {"no list yet, no name", "d", "", false, "Asking OBS…"},
        {"none", std::nullopt, "", true, "None — camera is video only"},
    };
    const std::optional<std::vector<app::NamedDevice>> unlisted;
    for (const auto& c : cases) {
        camera.mic_device = c.device;
        camera.mic_device_name = c.name;
        facts.microphones = c.listed ? &microphones : &unlisted;
        requests = {};
        frames.frame();
        EXPECT_EQ(frames.item("draft_mic_pair").value, c.shown) << c.what;
        // The list is wanted in the two rows where a microphone is paired and none has been listed
        // yet.
        EXPECT_EQ(requests.microphones_wanted, !c.listed && c.device) << c.what;
        // Drawing an unplugged microphone must leave the pairing alone, or a loose cable would
        // undo the operator's choice.
        EXPECT_FALSE(requests.mic_changed) << c.what;
    }
}

TEST(PropertiesAudioTab, TheLevelRowOffersItsButtonsByTheStatus) {
    auto mic = shot_of(K::Audio, "alsa_input.usb");
    mic.audio_capture_mode = show::AudioCaptureMode::MicInput;
    std::optional<app::ShotAudioStatus> status;
    app::ui::TabFacts facts;
    // The section keeps a reference to status, which is still empty here. Filling it further down
    // changes the next frame without setting the facts again.
    facts.level_section = level_section_of(status);
    app::ui::TabRequests requests;
    PanelFrames frames([&] { app::ui::properties_audio_tab(mic, facts, requests); });
    frames.frame();
    for (const char* absent : {"🎙 Check again", "🎚 Set level"})
        EXPECT_FALSE(drawn_as(frames.drawn, absent)) << "no status: " << absent;
    app::ShotAudioFacts none;
    // Made from facts with nothing in them, so the status exists but reports neither a check nor a
    // level.
    status = app::shot_audio_status(mic, none);
    frames.frame({"🎙 Check again"});
    ASSERT_TRUE(requests.level_action);
    EXPECT_EQ(requests.level_action->kind, app::LevelAction::Kind::CheckMic);
    // The action names its shot, so whoever carries it out needn't know which shot the panel
    // shows.
    EXPECT_EQ(requests.level_action->shot, mic.id);
    EXPECT_TRUE(drawn_as(frames.drawn, "Not checked yet"));
    EXPECT_TRUE(drawn_as(frames.drawn, "Not levelled yet"));
    requests = {};
    frames.frame({"🎚 Set level"});
    EXPECT_EQ(requests.level_action->kind, app::LevelAction::Kind::SetLevel);
}

TEST(PropertiesAudioTab, TheFaderAndAnotherSourceOnTheSameBus) {
    // Typed values are in decibels and the shot stores a gain of 10 to the power of dB/20: -12
    // gives about 0.251 and -60 gives 0.001. The value 10 would give 3.16, which is held to 1.5.
    struct Case {
        const char* what;
        float volume;
        std::optional<float> typed;
        float expected;
    } const cases[] = {
        {"a moved fader, in dB", 0.8f, -12.0f, 0.25118864f},
        {"past the top: a gain of 1.5", 0.8f, 10.0f, 1.5f},
        {"the bottom is 0.001, not 0", 0.8f, -60.0f, 0.001f},
        {"untouched", 0.4f, std::nullopt, 0.4f},
    };
    for (const auto& c : cases) {
        auto clip = shot_of(K::Video, "/clips/a.mp4");
        clip.volume = c.volume;
        app::ui::TabFacts facts;
        facts.level_section = level_section_of(unchecked);
        app::ui::TabRequests requests;
        PanelFrames frames([&] { app::ui::properties_audio_tab(clip, facts, requests); });
        std::map<std::string, float> enter;
        // A case without a typed value draws the fader and nothing else. The volume must come out
        // as it went in, not altered by a trip through decibels.
        if (c.typed) enter["level_db"] = *c.typed;
        frames.frame({}, enter);
        EXPECT_FLOAT_EQ(clip.volume, c.expected) << c.what;
    }
    auto clip = shot_of(K::Video, "/clips/a.mp4");
    app::ui::TabFacts facts;
    app::ui::TabRequests requests;
    PanelFrames frames([&] { app::ui::properties_audio_tab(clip, facts, requests); });
    frames.frame();
    EXPECT_FALSE(drawn_as(frames.drawn, "🔊⚠ Also live with another audio source"));
    // The same frames are drawn again with another source live, so the warning's absence before
    // and presence now hang on this one fact.
    facts.stacking = true;
    frames.frame({"🔊⚠ Also live with another audio source"});
    EXPECT_EQ(frames.item("🔊⚠ Also live with another audio source").hover, "Click to Solo or Cue this shot's audio.");
    EXPECT_TRUE(requests.solo_or_cue);
}

TEST(PropertiesSourceTab, ASlideShowsSummaryAndItsRunInPreview) {
    show::SlideShow none;
    EXPECT_EQ(app::slideshow_summary_text(none), "No slides yet — open Edit slides and add some from the Library.");
    show::SlideShow three;
    // The slides' own times are added up: 5 and 5 and 2.5 make a pass of 12.5 seconds.
    three.slides = {{"/s/1.png", 5}, {"/s/2.png", 5}, {"/s/3.png", 2.5f}};
    EXPECT_EQ(app::slideshow_summary_text(three), "3 slides, 12.5s a pass, looping");
    show::SlideShow one;
    one.slides = {{"/s/1.png", 30}};
    // The ending has three forms: looping, standby after the last slide, or holding on the last.
    // The next lines go through the two that don't loop.
    one.loops = false;
    one.standby_at_end = true;
    EXPECT_EQ(app::slideshow_summary_text(one), "1 slide, 30s a pass, then standby");
    one.standby_at_end = false;
    EXPECT_EQ(app::slideshow_summary_text(one), "1 slide, 30s a pass, holds on the last");

    // The run needs at least two slides, the shot in Preview, and the shot not on Program. The
    // last case fails twice, and the reason given is that it is on air.
    struct Case {
        const char* what;
        std::size_t slides;
        bool in_preview, on_program;
        bool enabled;
        const char* hover;
    } const cases[] = {
        {"staged with slides", 2, true, false, true, "Runs the slides in Preview at their own times, to see the show "
                                                     "before it goes up. TAKE starts it again from the first slide."},
        {"one slide", 1, true, false, false, "It needs two slides or more."},
        {"not staged", 3, false, false, false, "Stage it in Preview first."},
        {"on air", 3, true, true, false, "It is on air: Preview and Program show the same picture, so it can't be run "
                                         "here without moving what is on air."},
        {"on air with one slide", 1, true, true, false, "It is on air: Preview and Program show the same picture, so it "
                                                        "can't be run here without moving what is on air."},
    };
    for (const auto& c : cases) {
        auto shot = shot_of(K::SlideShow);
        for (std::size_t i = 0; i < c.slides; ++i) shot.slideshow.slides.push_back({"/s/a.png", 4});
        app::ui::SourceTabFacts facts;
        facts.in_preview = c.in_preview;
        facts.on_program = c.on_program;
        app::ui::SourceTabRequests requests;
        PanelFrames frames([&] { app::ui::properties_source_tab(shot, facts, requests); });
        // The click is sent in the refused cases too, so that the check on the request below
        // proves a disabled button does nothing.
        frames.frame({"▶ Run in Preview"});
        EXPECT_EQ(frames.item("▶ Run in Preview").enabled, c.enabled) << c.what;
        if (c.hover) EXPECT_EQ(frames.item("▶ Run in Preview").hover, c.hover) << c.what;
        EXPECT_EQ(requests.run_in_preview.has_value(), c.enabled) << c.what;
    }
    auto shot = shot_of(K::SlideShow);
    app::ui::SourceTabFacts facts;
    // While the slides run, the button turns into "Stop" and the tab says that they are running.
    facts.slides_running = true;
    app::ui::SourceTabRequests requests;
    PanelFrames frames([&] { app::ui::properties_source_tab(shot, facts, requests); });
    frames.frame({"⏹ Stop"});
    // False asks for a stop. An empty request would mean that neither button was pressed, and it
    // would fail this comparison.
    EXPECT_EQ(requests.run_in_preview, false);
    EXPECT_EQ(frames.item("⏹ Stop").hover, "Back to the first slide, held there.");
    EXPECT_TRUE(drawn_as(frames.drawn, "running in Preview"));

    // A named slideshow of the show picked from the drop-down: its list and its first picture.
    show::SlideShow named;
    named.name = "Sponsors";
    named.slides = {{"/s/one.png", 4}, {"/s/two.png", 6}};
    facts.named_slideshows = {named};
    // The pick and the click arrive in the same frame. What follows "##" in the button's label is
    // ImGui's id and isn't drawn.
    frames.frame({"🖼 Edit slides…##shot_edit_slides"}, {{"slideshow_pick", 1}});  // 0 is "✚ New slideshow"
    EXPECT_EQ(shot.slideshow, named);
    // The shot's source follows the list's first slide, so picking a slideshow by name replaces
    // both.
    EXPECT_EQ(shot.source_ref, "/s/one.png");
    EXPECT_TRUE(requests.edit_slides);
}

// The buttons become commands for the page that scrolls the words. The test compares the commands
// and their order, then the speed sent in pixels a second.
TEST(PropertiesSourceTab, ScrollingWordsRollHoldAndTheirSpeed) {
    auto words = shot_of(K::ScrollText, "First [G]line\nSecond");
    // The size enters the speed sums below, so it is fixed here and not left to the default.
    words.title_style.font_size = 60;
    const auto id = words.id.to_string();
    app::ui::SourceTabFacts facts;
    app::ui::SourceTabRequests requests;
    PanelFrames frames([&] { app::ui::properties_source_tab(words, facts, requests); });
    // Reset sends two commands in this order: the words are paused first and then put at the top,
    // so they stay on the first line.
    frames.frame({"Reset"});
    EXPECT_TRUE(frames.item("▶ Roll").enabled) << "Roll rolls on from wherever the words are";
    EXPECT_EQ(frames.item("Reset").hover, "Back to the first line, held there. ▶ Roll or TAKE starts it again.");
    EXPECT_EQ(requests.scroll_commands,
              (std::vector<app::ScrollCommand>{{id, "pause", std::nullopt}, {id, "top", std::nullopt}}));
    EXPECT_TRUE(drawn_as(frames.drawn, "Band, backdrop and chords: in Edit text…"));
    requests = {};
    frames.frame({"▶ Roll", "Hold"});
    EXPECT_EQ(requests.scroll_commands,
              (std::vector<app::ScrollCommand>{{id, "play", std::nullopt}, {id, "pause", std::nullopt}}));
    // A frame without input must send nothing. Commands repeated in each frame would keep reaching
    // a page that is already rolling.
    requests = {};
    frames.frame();
    EXPECT_FALSE(requests.scroll_changed);
    EXPECT_TRUE(requests.scroll_commands.empty());
    // The page's own pixels a second: 40 lines a minute of 60 px words with chords shown.
    frames.frame({"Loop"}, {{"scroll_speed", 40}});
    EXPECT_FLOAT_EQ(words.scroll.speed, 40.0f);
    EXPECT_TRUE(words.scroll.looping);
    EXPECT_TRUE(requests.scroll_changed);
    ASSERT_EQ(requests.scroll_commands.size(), 2u);
    EXPECT_EQ(requests.scroll_commands[0].cmd, "speed");
    // A line with chords is 2.09 times the font size: 40 lines of 60 px by 2.09 is 5016 px a
    // minute, or 83.6 a second.
    EXPECT_FLOAT_EQ(requests.scroll_commands[0].value->get<float>(), 40 * 60 * 2.09f / 60);
    EXPECT_EQ(requests.scroll_commands[1], (app::ScrollCommand{id, "loop", true}));
    // Chords hidden: the lines are as tall as plain words. A typed 500 is 120.
    words.scroll.show_chords = false;
    requests = {};
    frames.frame({}, {{"scroll_speed", 500}});
    EXPECT_FLOAT_EQ(words.scroll.speed, 120.0f);
    EXPECT_FLOAT_EQ(requests.scroll_commands.at(0).value->get<float>(), 120 * 60 * 1.25f / 60);

    // An OBS without a browser source: said above the controls, which refuse with it.
    facts.no_browser_source = true;
    requests = {};
    // Roll is clicked although it is greyed. The empty command list below shows that the click
    // went nowhere.
    frames.frame({"▶ Roll"});
    EXPECT_TRUE(drawn_as(frames.drawn, "This OBS has no browser source: scrolling words can't be shown."));
    EXPECT_FALSE(frames.item("▶ Roll").enabled);
    EXPECT_EQ(frames.item("Hold").hover, "This OBS has no browser source: scrolling words can't be shown.");
    EXPECT_TRUE(requests.scroll_commands.empty());
}

TEST(PropertiesSourceTab, TheWordsOwnSizeInTheTallPictureNeverChangesOnAir) {
    // The tick starts from the style's own size, held to the allowed range: 12 is raised to 16,
    // 300 is lowered to 200, and 48 fits and stays.
    for (const auto& [style_size, ticked_size] : {std::pair{12u, 16u}, {300u, 200u}, {48u, 48u}}) {
        auto words = shot_of(K::ScrollText, "First line");
        words.title_style.font_size = style_size;
        app::ui::SourceTabFacts facts;
        app::ui::SourceTabRequests requests;
        PanelFrames frames([&] { app::ui::properties_source_tab(words, facts, requests); });
        frames.frame({"▯ 9:16 size"});
        ASSERT_TRUE(words.tall_words) << style_size;
        EXPECT_EQ(words.tall_words->font_size, ticked_size);
        // The width is a percentage and starts at 84 whatever the font size.
        EXPECT_EQ(words.tall_words->width, 84u);
        EXPECT_TRUE(requests.tall_words_on);
    }
    auto words = shot_of(K::ScrollText, "First line");
    words.tall_words = show::TallWords{40, 84};
    app::ui::SourceTabFacts facts;
    app::ui::SourceTabRequests requests;
    PanelFrames frames([&] { app::ui::properties_source_tab(words, facts, requests); });
    // Both values are out of range, one too high and one too low, so each end of the limits is
    // tried.
    frames.frame({}, {{"shot_tall_px", 500}, {"shot_tall_width", 10}});
    EXPECT_EQ(words.tall_words, (show::TallWords{200, 30})) << "held to 16..200 px and 30..100 %";
    facts.on_program = true;
    // On air, the tick box and the size field are both used in one frame. If either got through,
    // the kept 200 and 30 would be different.
    frames.frame({"▯ 9:16 size"}, {{"shot_tall_px", 60}});
    EXPECT_EQ(words.tall_words, (show::TallWords{200, 30})) << "on air nothing changes";
    EXPECT_FALSE(frames.item("▯ 9:16 size").enabled);
    EXPECT_EQ(frames.item("▯ 9:16 size").hover,
              "On air. Set it while the words are off air: the 9:16 words would start again from the top.");
    facts.on_program = false;
    frames.frame({"▯ 9:16 size"});
    EXPECT_FALSE(words.tall_words) << "unticked off air: the 16:9 words made smaller again";
}

// Goes through the rows twice: first as part of the source tab, where a zoom leaves as a request,
// then alone, where the zoom and centre are changed directly.
TEST(PropertiesSourceTab, ACapturesZoomAndTheSystemsOwnWindows) {
    auto capture = shot_of(K::ScreenCapture);
    capture.capture_mode = show::CaptureMode::Window;
    app::ui::ShotSourceFacts facts;
    facts.windows_listed = true;
    app::SidePanelRequests requests;
    PanelFrames frames([&] { app::ui::shot_source_rows(capture, facts, requests); });
    frames.frame();
    // At full size there is nothing outside the picture to move to, so the pan row is left out.
    EXPECT_FALSE(drawn_as(frames.drawn, "Pan:")) << "the whole window: no centre";
    EXPECT_TRUE(drawn_as(frames.drawn, "👁 Show all"));
    frames.frame({"👁 Show all"},
                 {{"Zoom:", 1.5f}});
    EXPECT_EQ(requests.show_all_windows, true);
    ASSERT_TRUE(requests.capture_zoom);
    // The zoom travels as a request with the shot's id.
    EXPECT_EQ(requests.capture_zoom->shot, capture.id);
    EXPECT_FLOAT_EQ(requests.capture_zoom->zoom, 1.5f);

    // The centre is held as fractions of the picture, 0.5 being the middle. Two cases begin with
    // values that are not numbers, which the rows must replace before using them.
    struct Case {
        const char* what;
        float zoom;
        std::array<float, 2> centre;
        std::map<std::string, float> typed;
        bool changed;
        float zoom_after;
        std::array<float, 2> centre_after;
    } const cases[] = {
        {"zoomed in: the centre moves", 1.5f, {0.5f, 0.5f}, {{"↔", 0.2f}}, true, 1.5f, {0.2f, 0.5f}},
        {"a kept zoom that is no number is the whole window", std::numeric_limits<float>::quiet_NaN(), {0.5f, 0.5f},
         {}, false, 1.0f, {0.5f, 0.5f}},
        {"a kept centre that is no number starts from the middle", 1.5f,
         {std::numeric_limits<float>::quiet_NaN(), 0.3f}, {{"↕", 0.6f}}, true, 1.5f, {0.5f, 0.6f}},
        {"past the deepest zoom", 1.0f, {0.5f, 0.5f}, {{"Zoom:", 9.0f}}, true, 2.0f, {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        float zoom = c.zoom;
        // The rows write into zoom and centre, so both are copied out of the constant table first.
        auto centre = c.centre;
        bool changed = false;
        PanelFrames rows([&] { changed = app::ui::capture_zoom_rows(zoom, centre); });
        rows.frame({}, c.typed);
        // Replacing a bad zoom by 1.0 doesn't count as a change. In the second case nothing was
        // typed, so the rows must report none.
        EXPECT_EQ(changed, c.changed) << c.what;
        // The typed 9 in the last case is held to the deepest zoom, 2.
        EXPECT_FLOAT_EQ(zoom, c.zoom_after) << c.what;
        EXPECT_FLOAT_EQ(centre[0], c.centre_after[0]) << c.what;
        EXPECT_FLOAT_EQ(centre[1], c.centre_after[1]) << c.what;
    }
}

// The capture's pick: the chosen entry, a window this show names that is not open now, or
// nothing; "✖" clears the pick (and the stored name) and reads the list again.
TEST(PropertiesSourceTab, ACapturesPickIsShownClearedAndReadAgain) {
    struct Case {
        const char* what;
        show::CaptureMode mode;
        // The id of the chosen window or display, as the list gives it. A window shot with a
        // stored name but no id is one the show knows and can't find open.
        std::optional<nlohmann::json> window, display;
        std::string window_name;
        std::string shown;
        bool clearable;
    } const cases[] = {
        {"a window that is open", show::CaptureMode::Window, nlohmann::json("w:2"), std::nullopt, "[Safari] Docs",
         "[Safari] Docs", true},
        {"a window this show names, not open now", show::CaptureMode::Window, std::nullopt, std::nullopt,
         "[Keynote] Slides.key", "⚠ Not open: Slides.key", true},
        {"a display with nothing chosen", show::CaptureMode::Display, std::nullopt, std::nullopt, "", "Choose…", false},
        {"a chosen display", show::CaptureMode::Display, std::nullopt, nlohmann::json(1), "", "Display 1", true},
    };
    for (const auto& c : cases) {
        auto capture = shot_of(K::ScreenCapture);
        capture.capture_mode = c.mode;
        capture.capture_window = c.window;
        capture.capture_display = c.display;
        capture.capture_window_name = c.window_name;
        app::ui::ShotSourceFacts facts;
        facts.capture_list = app::ui::CaptureListState::Ready;
        // Each mode gets its own kind of list. The window named by the second case is missing from
        // it, which is what makes that pick "Not open".
        facts.capture_items = c.mode == show::CaptureMode::Window
                                  ? std::vector<std::pair<std::string, nlohmann::json>>{{"[Safari] Docs", "w:2"}}
                                  : std::vector<std::pair<std::string, nlohmann::json>>{{"Display 1", 1}};
        app::SidePanelRequests requests;
        PanelFrames frames([&] { app::ui::shot_source_rows(capture, facts, requests); });
        frames.frame();
        EXPECT_EQ(frames.item("capture_window_pick").value, c.shown) << c.what;
        EXPECT_EQ(frames.item("✖").enabled, c.clearable) << c.what;
        if (!c.clearable) EXPECT_EQ(frames.item("✖").hover, "Nothing picked yet.") << c.what;
        // The short text leaves out the application in brackets, so the hover has to give the full
        // stored name.
        if (c.shown.starts_with("⚠"))
            EXPECT_TRUE(frames.item("capture_window_pick").hover.starts_with("This show has “[Keynote] Slides.key” here"))
                << frames.item("capture_window_pick").hover;
        frames.frame({"✖"});
        if (!c.clearable) {
            // With nothing picked the cross is greyed, and the click must leave no edit to commit.
            EXPECT_FALSE(requests.edit_commit) << c.what;
            continue;
        }
        EXPECT_FALSE(capture.capture_window || capture.capture_display) << c.what;
        EXPECT_TRUE(capture.capture_window_name.empty()) << c.what;
        // Which list is read again depends on the mode: windows through window_probe, displays
        // through display_list.
        EXPECT_TRUE(c.mode == show::CaptureMode::Window ? requests.window_probe : requests.display_list) << c.what;
        EXPECT_TRUE(requests.edit_commit) << c.what;
    }
}

// "Application:" offers "All" and each application; a choice sets the panel's filter.
TEST(PropertiesSourceTab, TheApplicationFilterOfAWindowCapture) {
    auto capture = shot_of(K::ScreenCapture);
    capture.capture_mode = show::CaptureMode::Window;
    // The filter belongs to the panel and not to the shot: the rows reach it through the pointer
    // in the facts and write the choice straight into it.
    std::optional<std::string> filter;
    app::ui::ShotSourceFacts facts;
    facts.windows_listed = true;
    facts.capture_apps = {"firefox", "thunar"};
    facts.capture_app = &filter;
    app::SidePanelRequests requests;
    PanelFrames frames([&] { app::ui::shot_source_rows(capture, facts, requests); });
    frames.frame();
    EXPECT_EQ(frames.item("shot_capture_app").value, "All");
    // "All" is entry 0, so the applications count from 1 and entry 2 is "thunar".
    frames.frame({}, {{"shot_capture_app", 2}});
    EXPECT_EQ(filter, std::optional<std::string>("thunar"));
    frames.frame();
    EXPECT_EQ(frames.item("shot_capture_app").value, "thunar");
    // "All" is stored as an empty filter, not as a word that could be taken for an application's
    // name.
    frames.frame({}, {{"shot_capture_app", 0}});
    EXPECT_FALSE(filter) << "All clears it";
}
