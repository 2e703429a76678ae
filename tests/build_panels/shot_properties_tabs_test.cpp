// Headless frames of a shot's Properties tabs: the Source tab's rows by kind (file row, source
// line, feed status, placeholders, capture kind on air), the boxes that wait for a camera or a
// guest, the Play tab's loop rules, and the placement editor's kind choices with the seat.
#include "app/ui/placement_editor.h"
#include "app/ui/properties_panel.h"
#include "app/ui/properties_source_tab.h"
#include "app/ui/properties_tab_bodies.h"
#include "app/ui/shot_source_rows.h"
#include "picture_panels/panel_frames.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using picture_panels_test::PanelFrames;
using K = show::SourceType;
using P = show::Placement;

app::Shot shot_of(K kind, std::string source = {}) {
    app::Shot shot;
    shot.source_type = kind;
    shot.source_ref = std::move(source);
    return shot;
}

bool drawn_as(const app::ui::Recorder& drawn, const std::string& label, const std::string& kind = {}) {
    return drawn.find(label, kind) != nullptr;
}

TEST(PropertiesSourceTab, RowsFollowTheKindAndTheWaitingBox) {
    const std::optional<std::vector<app::NamedDevice>> cameras = std::vector<app::NamedDevice>{{"Desk cam", "/dev/video0"}};
    app::ui::SourceTabFacts facts;
    facts.cameras = &cameras;
    facts.media_folder_set = true;
    struct Case {
        const char* what;
        app::Shot shot;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    auto solid = shot_of(K::Image, "/pictures/old.png");
    solid.image_mode = show::ImageMode::SolidColor;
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
    };
    for (const auto& c : cases) {
        auto shot = c.shot;
        app::ui::SourceTabRequests requests;
        PanelFrames frames([&] { app::ui::properties_source_tab(shot, facts, requests); });
        frames.frame();
        for (const auto& label : c.shown) EXPECT_TRUE(drawn_as(frames.drawn, label)) << c.what << ": " << label;
        for (const auto& label : c.absent) EXPECT_FALSE(drawn_as(frames.drawn, label)) << c.what << ": " << label;
    }
}

TEST(PropertiesSourceTab, AFeedOBSNoLongerListsShowsNotFoundAndAsksNothingElse) {
    const std::optional<std::vector<app::NamedDevice>> cameras = std::vector<app::NamedDevice>{{"Desk cam", "/dev/video0"}};
    app::ui::SourceTabFacts facts;
    facts.cameras = &cameras;
    auto shot = shot_of(K::Camera, "/dev/video7");
    app::ui::SourceTabRequests requests;
    PanelFrames frames([&] { app::ui::properties_source_tab(shot, facts, requests); });
    frames.frame();
    EXPECT_EQ(frames.item("shot_camera_feed").value, "⚠ Not found");
    EXPECT_FALSE(requests.fetch_devices);
    EXPECT_EQ(shot.source_ref, "/dev/video7");
    // Before the list arrived it asks for it.
    const std::optional<std::vector<app::NamedDevice>> not_yet;
    facts.cameras = &not_yet;
    frames.frame();
    EXPECT_EQ(frames.item("shot_camera_feed").value, "Asking OBS…");
    EXPECT_TRUE(requests.fetch_devices);
    // A camera a scene borrows shows its status only.
    facts.cameras = &cameras;
    shot.stage_of = "Stage";
    requests = {};
    frames.frame();
    EXPECT_TRUE(drawn_as(frames.drawn, "Not found"));
    EXPECT_FALSE(drawn_as(frames.drawn, "shot_camera_feed"));
}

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
    for (const auto& c : cases) {
        auto shot = shot_of(K::Video, c.file);
        facts.media_folder_set = c.folder_set;
        app::ui::SourceTabRequests requests;
        PanelFrames frames([&] { app::ui::properties_source_tab(shot, facts, requests); });
        frames.frame();
        EXPECT_EQ(frames.item("📥").enabled, c.enabled) << c.what;
        EXPECT_FALSE(frames.item("📥").hover.empty()) << c.what;
    }
}

TEST(PropertiesSourceTab, ACaptureOnProgramCantSwitchKind) {
    auto capture = shot_of(K::ScreenCapture);
    app::ui::ShotSourceFacts facts;
    facts.on_program = true;
    app::SidePanelRequests requests;
    PanelFrames frames([&] { app::ui::shot_source_rows(capture, facts, requests); });
    frames.frame({"One window"});
    for (const char* option : {"Whole display", "One window"}) {
        EXPECT_FALSE(frames.item(option).enabled) << option;
        EXPECT_EQ(frames.item(option).hover, "On air. Take it off Program first.") << option;
    }
    EXPECT_FALSE(requests.capture_mode);
    facts.on_program = false;
    frames.frame({"One window"});
    EXPECT_TRUE(frames.item("One window").enabled);
    EXPECT_FALSE(frames.item("Whole display").enabled) << "the chosen one";
    ASSERT_TRUE(requests.capture_mode);
    EXPECT_EQ(requests.capture_mode->mode, show::CaptureMode::Window);
}

TEST(PropertiesSourceTab, WordsPreviewAndFoldersByPart) {
    EXPECT_EQ(app::ui::words_preview("Hello\r\nworld"), "Hello");
    EXPECT_EQ(app::ui::words_preview(std::string(45, 'a')), std::string(40, 'a'));
    std::string accents;
    for (int i = 0; i < 45; ++i) accents += "é";
    EXPECT_EQ(app::ui::words_preview(accents).size(), 80u);  // 40 letters of two bytes, none cut
    EXPECT_TRUE(app::ui::file_in_folder("/media/show/a.mp4", "/media/show"));
    EXPECT_TRUE(app::ui::file_in_folder("/media/show/a.mp4", "/media/show/"));
    EXPECT_FALSE(app::ui::file_in_folder("/media/showreel/a.mp4", "/media/show"));
    EXPECT_FALSE(app::ui::file_in_folder("/media/show", "/media/show"));
}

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
    frames.frame({}, {{"placeholder_camera", 0}});
    ASSERT_TRUE(requests.placeholder_camera);
    EXPECT_EQ(requests.placeholder_camera->id, "/dev/video0");

    box.box_wants = K::BrowserSource;
    requests = {};
    frames.frame({}, {{"placeholder_guest", 0}});
    EXPECT_EQ(frames.item("placeholder_guest").value, "Not here yet");
    EXPECT_EQ(requests.placeholder_guest, "stream-ana");
    // No guest admitted: the one entry chooses nothing.
    facts.admitted_guests.clear();
    requests = {};
    frames.frame({}, {{"placeholder_guest", 0}});
    EXPECT_FALSE(requests.placeholder_guest);
}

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
        EXPECT_EQ(shot.looping, c.looping) << c.what;
        bool noted = false;
        for (const auto& item : frames.drawn.items)
            if (*c.note && item.label.starts_with(c.note)) noted = true;
        EXPECT_EQ(noted, *c.note != 0) << c.what;
    }
}

TEST(PlacementEditor, KindChoicesAndTheSeat) {
    const P corner = P::Corner{show::Corner::TopLeft, 0.3f, {12.0f, 34.0f}};
    std::optional<P> seat;
    P placement = corner;
    app::ui::choose_placement(app::ui::PlacementChoice::Fullscreen, placement, seat);
    EXPECT_TRUE(std::holds_alternative<P::Fullscreen>(placement.value));
    ASSERT_TRUE(seat);
    app::ui::choose_placement(app::ui::PlacementChoice::BackToBox, placement, seat);
    EXPECT_EQ(placement, corner);  // the exact corner, size and gaps
    EXPECT_FALSE(seat);

    placement = P::Fullscreen{};
    app::ui::choose_placement(app::ui::PlacementChoice::Custom, placement, seat);
    EXPECT_EQ(placement, (P::Custom{0, 0, 1, 1}));

    placement = corner;
    app::ui::choose_placement(app::ui::PlacementChoice::Corner, placement, seat);
    EXPECT_EQ(placement, corner);  // already a corner: kept
    placement = P::LowerThird{};
    app::ui::choose_placement(app::ui::PlacementChoice::Corner, placement, seat);
    EXPECT_EQ(placement, (P::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}}));

    EXPECT_FALSE(app::ui::placement_changed(corner, corner));
    EXPECT_TRUE(app::ui::placement_changed(corner, P::Corner{show::Corner::TopLeft, 0.3f, {12.0f, 35.0f}}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(app::ui::placement_changed(P::Custom{nan, 0, 1, 1}, P::Custom{nan, 0, 1, 1}));
    EXPECT_FALSE(app::ui::placement_changed(P::Custom{0.0f, 0, 1, 1}, P::Custom{-0.0f, 0, 1, 1}));
}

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
    frames.frame({"↖"});
    EXPECT_EQ(std::get<P::Corner>(placement.value).corner, show::Corner::TopLeft);
}

}  // namespace
