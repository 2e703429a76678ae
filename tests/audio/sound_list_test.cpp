// The show's sound list and the faders that follow it outside layer mode.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/show/sound_list.h"
#include "guests/stage.h"

#include <fmt/format.h>

namespace {

using show::SourceType;
using State = app::ChannelState;

// The tests build rows, shots and cues in the fixture's model, then compare the list that
// app::audio_channels derives from it. That list is computed again on each call, so a test that
// stages something must ask for it again.
class SoundList : public audio_test::AudioFixture {
protected:
    // Passed to each listing as the guest side of the show. It stays default-made except where a
    // test fills in guest_of or room_has_guests, which then counts for lines() as well.
    app::SoundListGuests no_guests;

    // Adds a cue at the end of the first rundown, making that rundown on first use, so the order
    // of calls sets the cue numbers: the first call is cue 1. An empty list of picks is fine and
    // gives a cue that only carries flags. The reference points into the model, so take what you
    // need from it before the next edit.
    const app::Cue& cue(std::vector<app::ShotId> picks) {
        if (model.rundowns.empty()) model.add_rundown({});
        app::Cue cue;
        for (const auto& id : picks) cue.picks.push_back({app::CuePick::Kind::Shot, id});
        app::edit_rundown_copy(model, 0, [&](app::Rundown& rundown) { rundown.cues.push_back(cue); });
        return model.rundowns[0].cues.back();
    }
    // "name cues kind state" for every entry.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& c : app::audio_channels(model, no_guests)) {
            std::string cues;
            // Cue numbers are joined by commas without a space, as in "1,2". An entry that no cue
            // uses prints as "[]".
            for (auto n : c.cues) cues += fmt::format("{}{}", cues.empty() ? "" : ",", n);
            // Both tables are indexed by the enum's integer value, so their order has to follow
            // the declarations of the kinds and states. A new enumerator without a string here
            // would read past the end.
            const char* kinds[] = {"guest place", "camera place", "source"};
            const char* states[] = {"Program", "Preview", "Idle"};
            out.push_back(fmt::format("{} [{}] {} {}", c.name, cues, kinds[int(c.kind)], states[int(c.state)]));
        }
        return out;
    }
};

// Covers the merge rules in one show. Shots sharing an input collapse into one entry with the cue
// numbers of both, and a camera place joins the camera of the same name in its row.
TEST_F(SoundList, CuesMergeBySourceAndPlacesMeetTheirSources) {
    rows({"Mics", "Cams", "Guests", "audio:Songs"});
    const app::Shot& mic_a = add(0, "Mic", SourceType::Audio);
    app::edit_shot_copy(model, mic_a.id, [&](app::Shot& edited) { edited.input_name = "mic input"; });
    const app::Shot& mic_b = add(0, "Mic again", SourceType::Audio);
    app::edit_shot_copy(model, mic_b.id, [&](app::Shot& edited) { edited.input_name = "mic input"; });
    const app::Shot& place = add(1, "Cam", SourceType::Image);
    // An image shot that wants a camera is a place, not a sound. It has no input set here, so it
    // can't be merged by input name the way the two mics are.
    app::edit_shot_copy(model, place.id, [&](app::Shot& edited) { edited.box_wants = SourceType::Camera; });
    const app::Shot& camera = add(1, "Cam", SourceType::Camera);
    app::edit_shot_copy(model, camera.id, [&](app::Shot& edited) { edited.mic_device = "usb mic"; });
    app::edit_shot_copy(model, camera.id, [&](app::Shot& edited) { edited.background_input_name = "cam mic"; });
    const app::Shot& spotlight = add(2, "Spotlight", SourceType::Image);
    app::edit_shot_copy(model, spotlight.id, [&](app::Shot& edited) { edited.box_wants = SourceType::BrowserSource; });
    const app::Shot& song = add(3, "Song", SourceType::Audio);
    app::edit_shot_copy(model, song.id, [&](app::Shot& edited) { edited.input_name = "song input"; });
    // Cue 1 picks this picture as shot (0, 2), yet the expected list has no line for it: being in
    // a cue isn't enough to get an entry.
    const app::Shot& silent = add(0, "Picture", SourceType::Image);

    // Cue 1 picks the first mic and the camera place, cue 2 the second mic and the camera itself.
    // Each pair is therefore split over two cues, and only a merge can print "[1,2]".
    cue({shot(0, 0).id, shot(1, 0).id, shot(2, 0).id, shot(0, 2).id});
    cue({shot(0, 1).id, shot(1, 1).id});
    // This cue has no picks, and its live_guests flag calls for the guests entry. That entry still
    // prints "[]", so the flag doesn't count as a cue number.
    app::edit_cue_copy(model, cue({}).id, [&](app::Cue& edited) { edited.live_guests = true; });
    (void)silent;
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Mic [1,2] source Idle",  // two shots of one input
                           "Cam [1,2] source Idle",  // the place and the camera that fills it
                           "👥 Live guests [] source Idle",
                           "Song [] source Idle",  // an audio row's song no cue uses
                       }));
    const auto channels = app::audio_channels(model, no_guests);
    // The pair is row and shot index. The place is (1, 0) and the camera (1, 1), so the entry
    // points at the shot that has the sound, although the place came first in the cues.
    EXPECT_EQ(channels[1].shot, (std::pair<std::size_t, std::size_t>{1, 1})) << "the camera represents it";
}

// Row 1 holds Clip (0), Other clip (1) and Guest seat (2). Clip is neither in a cue nor staged, so
// it is missing from the list, while Other clip gets in through Preview alone and comes after the
// cues' entries.
TEST_F(SoundList, StagedShotsRepresentTheirEntryAndNewOnesComeLast) {
    rows({"Mics", "Clips"});
    const app::Shot& mic_a = add(0, "Mic", SourceType::Audio);
    app::edit_shot_copy(model, mic_a.id, [&](app::Shot& edited) { edited.input_name = "mic input"; });
    const app::Shot& mic_b = add(0, "Mic close", SourceType::Audio);
    app::edit_shot_copy(model, mic_b.id, [&](app::Shot& edited) { edited.input_name = "mic input"; });
    app::edit_shot_copy(model, add(1, "Clip", SourceType::Video).id, [&](app::Shot& edited) {
        edited.input_name = "clip input";
    });
    app::edit_shot_copy(model, add(1, "Other clip", SourceType::Video).id, [&](app::Shot& edited) {
        edited.input_name = "other input";
    });
    const app::Shot& place = add(1, "Guest seat", SourceType::Image);
    app::edit_shot_copy(model, place.id, [&](app::Shot& edited) { edited.box_wants = SourceType::BrowserSource; });
    cue({shot(0, 0).id, shot(1, 2).id});
    cue({shot(0, 1).id});
    on_program(0, 1);
    in_preview(1, 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Mic close [1,2] source Program",  // the staged shot takes over
                           "Guest seat [1] guest place Idle",
                           "Other clip [] source Preview",  // staged, used by no cue
                       }));

    // Rundown mode: sources fill the slots, places leave theirs empty.
    frame(false, true);
    // Slots run parallel to the list: slot 0 is the mic, slot 1 the guest place, slot 2 the other
    // clip. The assertion comes first because reading an empty slot through * is undefined.
    ASSERT_TRUE(audio.fader_slots()[0]);
    EXPECT_EQ(*audio.fader_slots()[0], (app::ChannelSlot{shot(0, 1).id, 0, 0, true}));
    EXPECT_FALSE(audio.fader_slots()[1]);
    ASSERT_TRUE(audio.fader_slots()[2]);
    EXPECT_EQ(*audio.fader_slots()[2], (app::ChannelSlot{shot(1, 1).id, 1, 1, true}));
    // The list has three entries, so the fourth slot has nothing to follow.
    EXPECT_FALSE(audio.fader_slots()[3]);
}

TEST_F(SoundList, AGuestOfTheRoomIsOneSourceWhateverShotShowsIt) {
    rows({"Guests"});
    const app::Shot& a = add(0, "Ann", SourceType::BrowserSource);
    app::edit_shot_copy(model, a.id, [&](app::Shot& edited) { edited.input_name = "ann page"; });
    const app::Shot& b = add(0, "Ann close", SourceType::BrowserSource);
    app::edit_shot_copy(model, b.id, [&](app::Shot& edited) { edited.input_name = "ann close page"; });
    cue({shot(0, 0).id});
    cue({shot(0, 1).id});
    // Every shot is reported as the same stream, so the two entries merge although their input
    // names differ. Neither shot is staged, and the one from the first cue gives the name.
    no_guests.guest_of = [](const app::Shot&) { return std::optional<std::string>("ann-stream"); };
    // Guests in the room are enough for the live entry: no cue sets live_guests in this test.
    no_guests.room_has_guests = true;
    EXPECT_EQ(lines(), (std::vector<std::string>{"Ann [1,2] source Idle", "👥 Live guests [] source Idle"}));
}

// Two guest pictures are staged one after the other, and the single live entry moves to the one
// that counts. Neither gets an entry of its own, hence the size of 1.
TEST_F(SoundList, TheLiveGuestsEntryStandsForTheGuestPictureOnProgramElseInPreview) {
    rows({"Stage", "Stage PiP"});
    const app::Shot& full = add(0, "Ann", SourceType::BrowserSource);
    app::edit_shot_copy(model, full.id, [&](app::Shot& edited) {
        edited.stage_of = guests::stage_key_text({guests::StageKind::GuestFull, "ann"});
    });
    const app::Shot& pip = add(1, "Bob", SourceType::BrowserSource);
    app::edit_shot_copy(model, pip.id, [&](app::Shot& edited) {
        edited.stage_of = guests::stage_key_text({guests::StageKind::GuestPip, "bob"});
    });
    app::edit_cue_copy(model, cue({}).id, [&](app::Cue& edited) { edited.live_guests = true; });
    in_preview(0, 0);
    auto channels = app::audio_channels(model, no_guests);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].shot, (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(channels[0].state, app::ChannelState::Preview);
    // The first picture stays in Preview while the second goes on Program. With both staged, the
    // entry leaves (0, 0) for (1, 0) and its state changes with it.
    on_program(1, 0);
    channels = app::audio_channels(model, no_guests);
    EXPECT_EQ(channels[0].shot, (std::pair<std::size_t, std::size_t>{1, 0})) << "Program comes first";
    EXPECT_EQ(channels[0].state, app::ChannelState::Program);
}

}  // namespace

namespace {

using show::SourceType;

class TickedChannels : public audio_test::AudioFixture {};

// A sound ticked in "🔊 Audio…" that no cue, audio row or staging uses gets its strip in Show, at
// the list's end; one the list already holds (by its input) is not listed twice.
TEST_F(TickedChannels, ATickedSoundNoCueUsesJoinsTheListOnce) {
    rows({"Videos", "Pictures"});
    const app::Shot& clip = add(0, "Test video", SourceType::Video);
    app::edit_shot_copy(model, clip.id, [&](app::Shot& edited) { edited.input_name = "clip input"; });
    const app::Shot& other = add(0, "Staged video", SourceType::Video);
    app::edit_shot_copy(model, other.id, [&](app::Shot& edited) { edited.input_name = "other input"; });
    add(1, "Card", SourceType::Image);
    // There are no cues or audio rows here, so staging is all that puts "Staged video" in the
    // list, which makes the starting size 1.
    on_program(0, 1);
    auto list = app::audio_channels(model, {});
    ASSERT_EQ(list.size(), 1u);
    // The ticked shots are added to the same list in place. Of the three, only the first is new: 1
    // + 1 = 2, and the staged video keeps index 0.
    app::add_ticked_channels(list, model, {shot(0, 0).id, shot(0, 1).id, shot(1, 0).id});
    ASSERT_EQ(list.size(), 2u) << "the staged video is listed already; a picture has no sound";
    EXPECT_EQ(list[1].name, "Test video");
    EXPECT_EQ(list[1].shot, (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(list[1].state, app::ChannelState::Idle);
    EXPECT_EQ(list[1].kind, app::ChannelKind::Source);
}

}  // namespace
