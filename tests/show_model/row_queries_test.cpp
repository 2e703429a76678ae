/*
 * Runs the app::rows queries over small shows built in the model and compares the rows, shots and
 * input names they pick. A fixture test first makes sure its rows exist, then sets flags or adds
 * shots and changes them through the edit-copy helpers. Where a rule depends on staging, the test
 * puts shots in Preview or on Program before it asks. A Pair in a result is a row index and a
 * shot's index within that row, so the order of the adds decides the expected numbers. The queries
 * here read the model, except assign_device, which also writes to it.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/show/row_queries.h"
#include "settings/guest.h"
#include "vdo_ninja/links.h"

namespace show_model_test {
namespace {

using app::rows::Pair;
using show::SourceType;

class RowQueries : public ShowFixture {
protected:
    // Hides the fixture's own add in these tests and hands back a reference into the row's shot
    // list, not a copy. Another add to the same row may move that list's elements, so a test
    // finishes with the reference first, or adds everything and then fetches the shots by index.
    const app::Shot& add(std::size_t row, const std::string& name, SourceType kind, std::string source = "") {
        auto shot = app::Shot::make(name, kind, std::move(source));
        model.add_shot(row, shot);
        return model.layers[row].shots.back();
    }
};

TEST_F(RowQueries, RowKindsAndRowListsFollowTheFlagsAndExactGroupNames) {
    model.ensure_layer_count(5);
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.audio = layer_copy.badge = true; });
    // Rows 1 to 4 go back to a default Layer so that the fixture's own rows can't add flags or
    // groups to the answers. Row 0 is left out because it has just been given both flags.
    for (std::size_t r = 1; r < 5; ++r) model.update_layer(r, app::Layer{});
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.group = "Show Custom"; });
    // The layer's row field, not its index, is what custom_part_layers(4) matches. Layers 2 and 3
    // both carry 4 here and differ only in the letter case of their group, so the answer is layer
    // 2 alone, and layer 4 itself is not part of it.
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.row = 4; });
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.group = "show custom"; });
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.row = 4; });
    app::edit_layer_copy(model, 4, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
    const auto all = app::rows::all(model);
    EXPECT_EQ(app::rows::row_kinds(model, all)[0], 2) << "badge wins over audio";
    EXPECT_EQ(app::rows::row_kinds(model, all)[1], 0);
    EXPECT_EQ(app::rows::row_kinds(model, all)[2], 3);
    EXPECT_EQ(app::rows::custom_part_layers(model, all, 4), std::vector<std::size_t>{2}) << "letter case counts";
    EXPECT_EQ(model.custom_part_layers(4), std::vector<std::size_t>{2}) << "the model asks the same module";
    // The range is half open: {1, 5} looks at rows 1 to 4 and finds the audio flag on row 4. By
    // the same rule {3, 3} below holds no row, so row_kinds returns an empty list and not the kind
    // of row 3.
    EXPECT_EQ(app::rows::audio_rows(model, {1, 5}), std::vector<std::size_t>{4});
    EXPECT_TRUE(app::rows::badge_rows(model, {2, 2}).empty());
    EXPECT_TRUE(app::rows::row_kinds(model, {3, 3}).empty());
}

// What "+" on a row adds follows the row's kind: a sound or badge slot on audio and badge rows
// whatever role or group they also carry.
TEST_F(RowQueries, TheModelsRowKindIsTheQuerysAndTheFlagsWinOverARoleOrGroup) {
    model.ensure_layer_count(4);
    // Blank layers take away any role or group the fixture's rows came with, which is what lets
    // row 3 stand for a plain row.
    model.update_layers(std::vector<app::Layer>(model.layers.size()));
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
        layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
    });
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.badge = true; });
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.group = "Overlays"; });
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.group = "Overlays"; });
    // Row 0 is audio with a host role and gives 1, row 1 is a badge row with a group and gives 2,
    // row 2 has the group alone and gives 3, and row 3 has nothing and gives 0. The whole list is
    // compared, so the show must have exactly four rows here.
    const std::vector<std::uint8_t> expected{1, 2, 3, 0};
    EXPECT_EQ(app::rows::row_kinds(model, app::rows::all(model)), expected);
    for (std::size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(model.row_kind(r), expected[r]) << "row " << r;
}

// Each row holds one shot that tells a rule apart: volume 0, muted, a camera without a microphone,
// and a camera with one. All four are staged, so what the query leaves out is left out for its
// sound and not for its staging.
TEST_F(RowQueries, AudibleStagedShotsAndTheirSoundInputs) {
    model.ensure_layer_count(4);
    const app::Shot& video = add(0, "Clip", SourceType::Video);
    app::edit_shot_copy(model, video.id, [&](app::Shot& edited) { edited.volume = 0; });
    const app::Shot& ndi = add(1, "Feed", SourceType::NdiSource);
    app::edit_shot_copy(model, ndi.id, [&](app::Shot& edited) { edited.muted = true; });
    const app::Shot& camera = add(2, "Cam", SourceType::Camera, "video0");
    const app::Shot& mic_camera = add(3, "Cam mic", SourceType::Camera, "video1");
    app::edit_shot_copy(model, mic_camera.id, [&](app::Shot& edited) { edited.mic_device = "mic1"; });
    app::edit_shot_copy(model, mic_camera.id, [&](app::Shot& edited) {
        edited.background_input_name = "shot-cam-mic";
    });
    for (std::size_t r = 0; r < 4; ++r) model.put_in_preview(r, model.layers[r].shots.back().id);
    (void)camera;

    EXPECT_EQ(app::rows::audible_staged_shots(model, model.preview(), false), (std::vector<Pair>{{3, 0}}));
    // With true as the last argument, shots silenced by their fader or mute are listed as well, so
    // rows 0 and 1 join row 3. Row 2 stays out because it has no sound source to silence in the
    // first place.
    EXPECT_EQ(app::rows::audible_staged_shots(model, model.preview(), true), (std::vector<Pair>{{0, 0}, {1, 0}, {3, 0}}))
        << "a camera without a microphone is never audible";
    // A camera's sound is named by background_input_name, the input of its paired microphone, and
    // not by the camera's own input_name. The pair {9, 9} points past the rows and must add
    // nothing to the list.
    EXPECT_EQ(app::rows::sound_input_names(model, {{3, 0}, {9, 9}}), std::vector<std::string>{"shot-cam-mic"})
        << "a stale pair is passed over";

    // The camera is still in Preview from the loop above, so it is now staged on both sides. That
    // is why its microphone input counts twice, and why it no longer waits in Preview while the
    // video, staged in Preview alone, still does.
    model.put_on_program(3, mic_camera.id);
    auto names = app::rows::staged_names(model);
    EXPECT_EQ(std::count(names.begin(), names.end(), "shot-cam-mic"), 2) << "in both scenes, listed twice";
    EXPECT_TRUE(app::rows::shot_waits_in_preview(model, video.id));
    EXPECT_FALSE(app::rows::shot_waits_in_preview(model, mic_camera.id));
}

// The strip, fader and mute of a shot go to the input that carries its sound.
TEST_F(RowQueries, EachShotIsHeardThroughTheInputThatCarriesItsSound) {
    struct Case {
        SourceType kind;
        bool mic;
        std::optional<app::ObsItemId> second_item;
        bool second;
        const char* why;
    };
    // Two things send the sound to the second input: a microphone on a camera, even with no item
    // placed, and background_item_b on a browser source. The video has the same item 7 as the page
    // but keeps its own input, so the item alone does not decide; the kind of shot does too.
    const Case cases[] = {
        {SourceType::Camera, true, std::nullopt, true, "a camera's paired microphone"},
        {SourceType::Camera, false, std::nullopt, false, "a camera without one"},
        {SourceType::BrowserSource, false, 7, true, "a page with a sink of its own, captured as its second input"},
        {SourceType::BrowserSource, false, std::nullopt, false, "a browser source plays its own sound"},
        {SourceType::Video, false, 7, false, "a video's second item is not its sound"},
    };
    model.ensure_layer_count(1);
    for (const auto& c : cases) {
        const app::Shot& shot = add(0, "Shot", c.kind);
        if (c.mic) app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.mic_device = "mic1"; });
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.background_item_b = c.second_item; });
        EXPECT_EQ(app::rows::sound_input(shot), c.second ? shot.background_input_name : shot.input_name) << c.why;
    }
}

// Both shots are of the Audio kind, and the capture mode tells them apart. The microphone is left
// out of the media inputs, while staged_names lists both, in row order.
TEST_F(RowQueries, AMicrophoneFedAudioShotIsAudibleButNoMediaInput) {
    model.ensure_layer_count(2);
    const app::Shot& mic = add(0, "Voice", SourceType::Audio, "alsa_input.usb");
    app::edit_shot_copy(model, mic.id, [&](app::Shot& edited) {
        edited.audio_capture_mode = show::AudioCaptureMode::MicInput;
    });
    const app::Shot& song = add(1, "Song", SourceType::Audio, "/music/song.mp3");
    model.put_on_program(0, mic.id);
    model.put_on_program(1, song.id);
    EXPECT_EQ(app::rows::staged_media_inputs(model), std::vector<std::string>{song.input_name});
    EXPECT_EQ(app::rows::staged_names(model), (std::vector<std::string>{mic.input_name, song.input_name}));
}

TEST_F(RowQueries, MissingMicrophonesCountEachInputOnce) {
    model.ensure_layer_count(2);
    const app::Shot& first = add(0, "Host mic", SourceType::Audio, "mic-a");
    app::edit_shot_copy(model, first.id, [&](app::Shot& edited) {
        edited.audio_capture_mode = show::AudioCaptureMode::MicInput;
    });
    const app::Shot& second = add(0, "Host mic again", SourceType::Audio, "mic-a");
    app::edit_shot_copy(model, second.id, [&](app::Shot& edited) {
        edited.audio_capture_mode = show::AudioCaptureMode::MicInput;
    });
    // Sharing the input name is what makes the two shots one microphone for the count; the equal
    // device id alone is not what this test relies on.
    app::edit_shot_copy(model, second.id, [&](app::Shot& edited) { edited.input_name = model.layers[0].shots[0].input_name; }); // one live input shared
    const app::Shot& camera = add(1, "Cam", SourceType::Camera, "video0");
    app::edit_shot_copy(model, camera.id, [&](app::Shot& edited) { edited.mic_device = "mic-b"; });
    app::edit_shot_copy(model, camera.id, [&](app::Shot& edited) { edited.mic_device_name = "USB Mic"; });
    app::edit_shot_copy(model, camera.id, [&](app::Shot& edited) { edited.background_input_name = "shot-cam-mic"; });

    auto [count, missing] = app::rows::missing_microphones(model, {{"Mic B", "mic-b"}});
    // Three shots use a microphone, but the first two share an input, so the count is 2. Only
    // "mic-b" is among the devices given, so the shared "mic-a" is the one reported, under the
    // name of the first shot that uses it. The names returned are those of shots, not of devices.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(missing, std::vector<std::string>{"Host mic"}) << "only the first of a shared input";
    std::tie(count, missing) = app::rows::missing_microphones(model, {});
    EXPECT_EQ(missing, (std::vector<std::string>{"Host mic", "Cam"})) << "an empty list misses every one";

    // Each reference is a row, a shot index and whether the camera's microphone is meant. With
    // true, {1, 0} gets a new mic_device and its picture source stays "video0"; with false, {0, 1}
    // gets the new id in source_ref and the name in device_name. Row 7 doesn't exist, and the
    // changed pairs come back in the order they were asked for.
    auto changed = app::rows::assign_device(model, {{1, 0, true}, {7, 0, false}, {0, 1, false}}, {"Desk Mic", "mic-c"});
    EXPECT_EQ(changed, (std::vector<Pair>{{1, 0}, {0, 1}})) << "a stale reference is passed over";
    EXPECT_EQ(model.layers[1].shots[0].mic_device, std::optional<std::string>("mic-c"));
    EXPECT_EQ(model.layers[1].shots[0].mic_device_name, "Desk Mic");
    EXPECT_EQ(model.layers[1].shots[0].source_ref, "video0");
    EXPECT_EQ(model.layers[0].shots[1].source_ref, "mic-c");
    EXPECT_EQ(model.layers[0].shots[1].device_name, "Desk Mic");
}

TEST_F(RowQueries, NameBandsOfAPersonLeaveOutTheBackingPictureAndOtherPeople) {
    model.ensure_layer_count(4);
    const app::Shot& person = add(0, "Ana", SourceType::Camera, "video0");
    const app::Shot& band = add(1, "Ana name", SourceType::LowerThird);
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.band_of = person.id; });
    const app::Shot& backing = add(2, "Ana backing", SourceType::Image);
    app::edit_shot_copy(model, backing.id, [&](app::Shot& edited) { edited.band_of = person.id; });
    app::edit_shot_copy(model, backing.id, [&](app::Shot& edited) { edited.backing = true; });
    const app::Shot& other = add(3, "Ben name", SourceType::LowerThird);
    // A fresh id stands for somebody else: the shot is a name band like the first one, but it
    // follows a shot other than the person asked about.
    app::edit_shot_copy(model, other.id, [&](app::Shot& edited) { edited.band_of = app::ShotId::new_v4(); });
    // Just the first pick passes every test. The others fail in turn because the shot is a backing
    // picture, follows someone else, is an empty slot, or is named on a row that doesn't hold it.
    // The last one shows that an id is looked up on the pick's own row and not across the show.
    const std::vector<std::pair<std::size_t, app::StagingSlot>> picks{
        {1, band.id}, {2, backing.id}, {3, other.id}, {0, std::nullopt}, {0, band.id} /* not a shot of row 0 */};
    EXPECT_EQ(app::rows::resolve_row_shots(model, picks, person.id),
              (std::vector<std::pair<std::size_t, app::ShotId>>{{1, band.id}}));
    EXPECT_TRUE(app::rows::resolve_row_shots(model, {}, person.id).empty());
}

// Item 7 is used three times on purpose, since a number means something only together with its
// scene side. The second argument picks the side: false matches item_a, true matches item_b.
TEST_F(RowQueries, SceneItemsFindTheirShotButNotAnAudioRowsFilePlayer) {
    model.ensure_layer_count(2);
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
    const app::Shot& song = add(0, "Song", SourceType::Audio, "/music/song.mp3");
    app::edit_shot_copy(model, song.id, [&](app::Shot& edited) { edited.item_a = 7; });
    const app::Shot& voice = add(0, "Voice", SourceType::Audio, "mic");
    app::edit_shot_copy(model, voice.id, [&](app::Shot& edited) {
        edited.audio_capture_mode = show::AudioCaptureMode::MicInput;
    });
    app::edit_shot_copy(model, voice.id, [&](app::Shot& edited) { edited.item_b = 7; });
    const app::Shot& clip = add(1, "Clip", SourceType::Video);
    app::edit_shot_copy(model, clip.id, [&](app::Shot& edited) { edited.item_a = 7; });
    app::edit_shot_copy(model, clip.id, [&](app::Shot& edited) { edited.item_b = 9; });

    // The song on row 0 also has item_a 7 and comes first in row order, so reaching the clip on
    // row 1 proves that the file player was skipped and the search went on.
    auto a = app::rows::shot_by_scene_item(model, false, 7, true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "Clip") << "the audio row's file player is passed over";
    EXPECT_EQ(a->row, 1u);
    EXPECT_FALSE(a->on_reference_side);
    // On the other side the clip has item 9, so 7 can only be the voice. It sits on the same audio
    // row as the song, but its capture mode is MicInput, so the row's audio flag doesn't rule it
    // out.
    auto b = app::rows::shot_by_scene_item(model, true, 7, true);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->id, voice.id) << "a live input on an audio row still counts";
    EXPECT_TRUE(b->on_reference_side);
    // No shot has item_b 8, and an unknown item gives an empty result rather than the nearest
    // shot.
    EXPECT_FALSE(app::rows::shot_by_scene_item(model, true, 8, true));
}

// Id 3 was already seen and drops out. Ids 1 and 2 remain, each with a flag for whether its
// optional holds a value: 0.5 gives true, nullopt gives false.
TEST(TableIdsOutside, ListsTheUnseenIdsWithWhetherTheirTimeIsSet) {
    std::map<int, std::optional<double>> table{{1, 0.5}, {2, std::nullopt}, {3, 1.0}};
    EXPECT_EQ(app::table_ids_outside(table, std::set<int>{3}), (std::vector<std::pair<int, bool>>{{1, true}, {2, false}}));
    EXPECT_TRUE(app::table_ids_outside(std::map<int, std::optional<double>>{}, std::set<int>{}).empty());
}

// The five shot picks, each over a small show that holds the cases its rule tells apart.
TEST_F(RowQueries, GuestStreamsByInputMapEachWebPageInputToItsLatestSoloGuest) {
    // Two solo links share the input "page", and the one on the later row wins, so the map holds
    // "bo22", the guest's id and not the display name. The remaining shots each break one
    // condition, namely a solo link, an input name or the browser source kind, and none may add an
    // entry.
    model.ensure_layer_count(2);
    const auto ana = vdo_ninja::solo_link("room1", guests::Guest{"ana1", "Ana"}, std::nullopt);
    const auto bo = vdo_ninja::solo_link("room1", guests::Guest{"bo22", "Bo"}, std::nullopt);
    app::edit_shot_copy(model, add(0, "Ana", SourceType::BrowserSource, ana).id, [&](app::Shot& edited) {
        edited.input_name = "page";
    });
    app::edit_shot_copy(model, add(1, "Bo", SourceType::BrowserSource, bo).id, [](app::Shot& edited) { edited.input_name = "page"; });  // same input, met later
    app::edit_shot_copy(model, add(1, "Site", SourceType::BrowserSource, "https://example.org/").id, [](app::Shot& edited) { edited.input_name = "site"; });  // not a solo view
    app::edit_shot_copy(model, add(1, "No input", SourceType::BrowserSource, ana).id, [&](app::Shot& edited) {
        edited.input_name = "";
    });
    app::edit_shot_copy(model, add(0, "Clip", SourceType::Video, ana).id, [](app::Shot& edited) { edited.input_name = "clip"; });  // not a web page
    EXPECT_EQ(app::rows::guest_streams_by_input(model), (std::map<std::string, std::string>{{"page", "bo22"}}));
}

TEST_F(RowQueries, LiveSoundInputsTakeEachInputOnceAndCamerasOnlyOncePlaced) {
    model.ensure_layer_count(2);
    const app::Shot& mic = add(0, "Mic", SourceType::Audio, "alsa:mic");
    app::edit_shot_copy(model, mic.id, [&](app::Shot& edited) {
        edited.audio_capture_mode = show::AudioCaptureMode::MicInput;
    });
    app::edit_shot_copy(model, mic.id, [&](app::Shot& edited) { edited.input_name = "mic-in"; });
    const app::Shot& desk = add(0, "Desk", SourceType::Audio, "");
    app::edit_shot_copy(model, desk.id, [&](app::Shot& edited) { edited.audio_capture_mode = show::AudioCaptureMode::SystemAudio; });  // no device: skipped
    app::edit_shot_copy(model, desk.id, [&](app::Shot& edited) { edited.input_name = "desk-in"; });
    app::edit_shot_copy(model, add(0, "Song", SourceType::Audio, "/m/song.mp3").id, [](app::Shot& edited) { edited.input_name = "song"; });  // a file, never live
    app::edit_shot_copy(model, add(0, "Clip", SourceType::Video, "/m/clip.mp4").id, [&](app::Shot& edited) {
        edited.input_name = "clip";
    });
    const app::Shot& cam = add(1, "Cam", SourceType::Camera, "/dev/video0");
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.mic_device = "alsa:cam"; });
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.background_input_name = "cam-mic"; });
    const app::Shot& twin = add(1, "Same mic", SourceType::Audio, "alsa:mic");
    app::edit_shot_copy(model, twin.id, [&](app::Shot& edited) {
        edited.audio_capture_mode = show::AudioCaptureMode::MicInput;
    });
    app::edit_shot_copy(model, twin.id, [&](app::Shot& edited) { edited.input_name = "mic-in"; }); // the Mic shot stands for this input
    // The same set goes through both walks, so it carries what the first one met into the second.
    // It also removes repeats within a walk: the twin on row 1 finds "mic-in" already there and is
    // not listed.
    std::set<std::string> seen;
    EXPECT_EQ(app::rows::live_sound_input_shots(model, seen), (std::vector<Pair>{{0, 0}}))
        << "the camera's microphone item is not placed yet";
    // Placing the microphone's item makes the camera count on the next walk. This works only
    // because the first walk did not put "cam-mic" in the set when it passed the camera over; had
    // it done so, the camera would be skipped here for good.
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.background_item_a = 7; });
    EXPECT_EQ(app::rows::live_sound_input_shots(model, seen), (std::vector<Pair>{{1, 0}}))
        << "inputs seen in an earlier walk are skipped";
    // Only the inputs that were listed are remembered. The device-less "desk-in", the file "song"
    // and the video "clip" are passed over without leaving their names in the set.
    EXPECT_EQ(seen, (std::set<std::string>{"mic-in", "cam-mic"}));
}

TEST_F(RowQueries, StagedGuestLinkNeedsTheShotOnItsOwnRowAndAGuestOfTheRoom) {
    model.ensure_layer_count(2);
    const auto link = vdo_ninja::solo_link("room1", guests::Guest{"ana1", "Ana"}, std::nullopt);
    add(0, "Ana", SourceType::BrowserSource, link);
    add(0, "Site", SourceType::BrowserSource, "https://example.org/");
    const auto& page = model.layers[0].shots[0];
    const auto& site = model.layers[0].shots[1];
    const std::set<std::string> guests{"ana1"};
    // Preview and Program are read again on every call, so each question below sees the staging as
    // it stands at that moment.
    const auto ask = [&](std::size_t row, const app::Shot& shot, const std::set<std::string>& ids) {
        return app::rows::staged_guest_link(row, shot, model.preview(), model.program(), ids);
    };
    EXPECT_FALSE(ask(0, page, guests)) << "not staged";
    model.put_on_program(0, page.id);
    EXPECT_EQ(ask(0, page, guests), (std::pair<std::string, std::string>{"room1", "ana1"})) << "Program counts too";
    EXPECT_FALSE(ask(1, page, guests)) << "staged on another row";
    EXPECT_FALSE(ask(0, page, {"bo22"})) << "not a guest of the room";
    model.put_in_preview(0, site.id);
    EXPECT_TRUE(ask(0, page, guests)) << "Preview holding another shot on the row leaves Program to answer";
    // This shot is staged, in Preview on its own row, so the missing answer comes from its link
    // and not from its staging.
    EXPECT_FALSE(ask(0, site, guests)) << "not a solo view";
}

TEST_F(RowQueries, CoverCandidatesAreNamedCamerasOutsideTheSetAskedTheCameraTestLast) {
    model.ensure_layer_count(1);
    app::edit_shot_copy(model, add(0, "A", SourceType::Camera, "/dev/video0").id, [&](app::Shot& edited) {
        edited.input_name = "cam-a";
    });
    app::edit_shot_copy(model, add(0, "B", SourceType::Camera, "/dev/video1").id, [&](app::Shot& edited) {
        edited.input_name = "cam-b";
    });
    app::edit_shot_copy(model, add(0, "Nameless", SourceType::Camera, "/dev/video2").id, [&](app::Shot& edited) {
        edited.input_name = "";
    });
    app::edit_shot_copy(model, add(0, "Still", SourceType::Image, "/p.png").id, [&](app::Shot& edited) {
        edited.input_name = "pic";
    });
    std::vector<std::string> asked;
    // The test records whom it was asked about, so the order of the checks can be seen as well as
    // the result. It turns down "B" to show that a camera that passes the other checks can still
    // be refused.
    const auto test = [&](const app::Shot& shot) {
        asked.push_back(shot.name);
        return shot.name != "B";
    };
    EXPECT_EQ(app::rows::cover_candidate_cameras(model, {}, test), (std::vector<Pair>{{0, 0}}));
    // The camera without an input name and the still image were ruled out before the test was
    // called. Keeping the caller's test last means it runs only for shots that could still be
    // chosen.
    EXPECT_EQ(asked, (std::vector<std::string>{"A", "B"}));
    // Without this the names from the first call would remain, and the next check could not show
    // that "cam-a", being in the set, is skipped before the test is asked.
    asked.clear();
    EXPECT_TRUE(app::rows::cover_candidate_cameras(model, {"cam-a"}, test).empty());
    EXPECT_EQ(asked, (std::vector<std::string>{"B"}));
}

TEST_F(RowQueries, FullScreenTextPictureFollowsTheOpenShotThenTheSetElseTheStaging) {
    model.ensure_layer_count(1);
    add(0, "Title", SourceType::Title, "Hello");
    app::edit_shot_copy(model, add(0, "Corner", SourceType::ScrollText, "Words").id, [&](app::Shot& edited) {
        edited.placement.value = show::Placement::Corner{};
    });
    add(0, "Clip", SourceType::Video, "/c.mp4");
    const auto& title = model.layers[0].shots[0];
    const auto& corner = model.layers[0].shots[1];
    const auto& clip = model.layers[0].shots[2];
    model.put_in_preview(0, title.id);
    const auto name_of = [](std::size_t, const app::Shot& shot) { return std::optional<std::string>(shot.name); };
    // The set is passed as a pointer because no set and an empty set mean different things: null
    // falls back to what is in Preview, while an empty set chooses nothing by itself.
    const auto pick = [&](const app::Shot& shot, std::optional<app::ShotId> open, const std::set<app::ShotId>* set) {
        return app::rows::full_screen_text_picture(0, shot, open, set, model.preview(), name_of);
    };
    EXPECT_EQ(pick(title, std::nullopt, nullptr), "Title") << "staged, no set given";
    const std::set<app::ShotId> none;
    // The title is still in Preview here, so the empty answer shows that a given set replaces the
    // staging and is not added to it. The next line opens the same shot with the same empty set
    // and gets the picture, so the open shot comes before both.
    EXPECT_EQ(pick(title, std::nullopt, &none), std::nullopt) << "an empty set chooses nothing, staged or not";
    EXPECT_EQ(pick(title, title.id, &none), "Title") << "the open shot is always chosen";
    // Being open is enough to be chosen, yet the corner text and the clip still give nothing: full
    // screen placement and a text kind are required of any shot, however it was chosen.
    EXPECT_EQ(pick(corner, corner.id, nullptr), std::nullopt) << "not full screen";
    EXPECT_EQ(pick(clip, clip.id, nullptr), std::nullopt) << "not words";
}

}  // namespace
}  // namespace show_model_test
