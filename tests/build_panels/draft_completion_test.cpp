// A shot draft that is complete on its own (a file, a picture, a sound file, words) joins the
// show once, when it turns complete; cameras, captures and pages wait for their Create button. A
// file picked with Browse… becomes the draft's source unless it is no readable file.
#include "app/build/draft_browse.h"
#include "app/build/draft_readiness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using K = show::SourceType;

app::Shot draft_of(K kind, std::string source) {
    app::Shot shot;
    shot.source_type = kind;
    shot.source_ref = std::move(source);
    return shot;
}

TEST(DraftCompletion, EachKindIsJudgedByItsSource) {
    struct Case {
        const char* what;
        app::Shot draft;
        bool ready;
    };
    auto solid = draft_of(K::Image, "/pictures/a.png");
    solid.image_mode = show::ImageMode::SolidColor;
    auto microphone = draft_of(K::Audio, "alsa:hw0");
    microphone.audio_capture_mode = show::AudioCaptureMode::MicInput;
    const Case cases[] = {
        {"a video with its file", draft_of(K::Video, "/clips/a.mp4"), true},
        {"a video without", draft_of(K::Video, ""), false},
        {"a picture", draft_of(K::Image, "/pictures/a.png"), true},
        {"a solid colour waits for Create", solid, false},
        {"a sound file", draft_of(K::Audio, "/sounds/a.wav"), true},
        {"a live microphone waits", microphone, false},
        {"a title with words", draft_of(K::Title, " Welcome "), true},
        {"a title of spaces only", draft_of(K::Title, "   \n "), false},
        {"scrolling words", draft_of(K::ScrollText, "News"), true},
        {"a lower third's background", draft_of(K::LowerThird, "/bands/a.png"), true},
        {"a camera never, whatever its source", draft_of(K::Camera, "/dev/video0"), false},
        {"a screen capture never", draft_of(K::ScreenCapture, "x"), false},
        {"an NDI source never", draft_of(K::NdiSource, "x"), false},
        {"a slide show never", draft_of(K::SlideShow, "x"), false},
        {"a web page never", draft_of(K::BrowserSource, "https://127.0.0.1/"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::draft_ready_on_its_own(c.draft), c.ready) << c.what;
}

TEST(DraftCompletion, OnlyTheTurnToCompleteAddsIt) {
    EXPECT_TRUE(app::draft_turns_ready(false, true));
    EXPECT_FALSE(app::draft_turns_ready(true, true));  // stays complete after a failed add: not again
    EXPECT_FALSE(app::draft_turns_ready(false, false));
    EXPECT_FALSE(app::draft_turns_ready(true, false));
}

TEST(DraftBrowse, APickedFileNamesAnUnnamedDraftButALowerThirdAndKeepsAGivenName) {
    test_support::TempDir dir;
    const auto clip = dir / "my_clip-final.mp4";
    std::ofstream(clip) << "x";
    auto unnamed = draft_of(K::Video, "");
    ASSERT_TRUE(app::take_browsed_file(unnamed, clip));
    EXPECT_EQ(unnamed.name, "my clip final");
    EXPECT_EQ(unnamed.source_ref, clip.string());
    auto named = draft_of(K::Video, "/old.mp4");
    named.name = "Opening";
    ASSERT_TRUE(app::take_browsed_file(named, clip));
    EXPECT_EQ(named.name, "Opening");
    EXPECT_EQ(named.source_ref, clip.string());

    // A lower third is known by its words: its background's file gives it no name.
    const auto band = dir / "station_card.png";
    std::ofstream(band) << "x";
    auto lower_third = draft_of(K::LowerThird, "");
    lower_third.lower_third_text = "Jane Doe, presenter";
    ASSERT_TRUE(app::take_browsed_file(lower_third, band));
    EXPECT_EQ(lower_third.name, "");
    EXPECT_EQ(lower_third.source_ref, band.string());
    EXPECT_EQ(lower_third.display_name(0), "Jane Doe, presenter");
}

TEST(DraftBrowse, WhatIsNoReadableFileIsRefusedAndTheSourceStays) {
    test_support::TempDir dir;
    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* says;
    } const cases[] = {
        {"a missing file", dir / "missing.mp4", "is not there"},
        {"a folder", dir.path(), "is not a file"},
    };
    for (const auto& c : cases) {
        auto draft = draft_of(K::Video, "/clips/kept.mp4");
        const auto taken = app::take_browsed_file(draft, c.path);
        ASSERT_FALSE(taken) << c.what;
        EXPECT_NE(taken.error().find(c.says), std::string::npos) << c.what << ": " << taken.error();
        EXPECT_EQ(draft.source_ref, "/clips/kept.mp4") << c.what;
        EXPECT_TRUE(draft.name.empty()) << c.what;
    }
}

// OBS's image input shows nothing of a video: an image shot and a lower third's background take
// pictures only, and a video shot still takes its video.
TEST(DraftBrowse, APictureShotRefusesWhatIsNoPicture) {
    test_support::TempDir dir;
    for (const char* name : {"clip.mp4", "song.wav", "notes.txt", "picture.PNG"}) std::ofstream(dir / name) << "x";
    struct Case {
        K kind;
        const char* file;
        bool taken;
    } const cases[] = {
        {K::Image, "clip.mp4", false},      {K::Image, "song.wav", false},      {K::Image, "notes.txt", false},
        {K::Image, "picture.PNG", true},    {K::LowerThird, "clip.mp4", false}, {K::LowerThird, "picture.PNG", true},
        {K::Video, "clip.mp4", true},
    };
    for (const auto& c : cases) {
        auto draft = draft_of(c.kind, "/pictures/kept.png");
        const auto taken = app::take_browsed_file(draft, dir / c.file);
        EXPECT_EQ(static_cast<bool>(taken), c.taken) << c.file;
        if (c.taken) continue;
        EXPECT_NE(taken.error().find(std::string(c.file) + " is not a picture"), std::string::npos) << taken.error();
        EXPECT_EQ(draft.source_ref, "/pictures/kept.png") << c.file;
        EXPECT_TRUE(draft.name.empty()) << c.file;
    }
}

}  // namespace
