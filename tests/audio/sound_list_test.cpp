// The show's sound list and the faders that follow it outside layer mode.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/audio/sound_list.h"
#include "guests/stage.h"

#include <fmt/format.h>

namespace {

using show::SourceType;
using State = app::ChannelState;

class SoundList : public audio_test::AudioFixture {
protected:
    app::SoundListGuests no_guests;

    const app::Cue& cue(std::vector<app::ShotId> picks) {
        if (model.rundowns.empty()) model.rundowns.emplace_back();
        auto& cue = model.rundowns[0].cues.emplace_back();
        for (const auto& id : picks) cue.picks.push_back({app::CuePick::Kind::Shot, id});
        return cue;
    }
    // "name cues kind state" for every entry.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& c : app::audio_channels(model, no_guests)) {
            std::string cues;
            for (auto n : c.cues) cues += fmt::format("{}{}", cues.empty() ? "" : ",", n);
            const char* kinds[] = {"guest place", "camera place", "source"};
            const char* states[] = {"Program", "Preview", "Idle"};
            out.push_back(fmt::format("{} [{}] {} {}", c.name, cues, kinds[int(c.kind)], states[int(c.state)]));
        }
        return out;
    }
};

TEST_F(SoundList, CuesMergeBySourceAndPlacesMeetTheirSources) {
    rows({"Mics", "Cams", "Guests", "audio:Songs"});
    app::Shot mic_a = add(0, "Mic", SourceType::Audio);
    mic_a.input_name = "mic input";
    model.update_shot(mic_a);
    app::Shot mic_b = add(0, "Mic again", SourceType::Audio);
    mic_b.input_name = "mic input";
    model.update_shot(mic_b);
    app::Shot place = add(1, "Cam", SourceType::Image);
    place.box_wants = SourceType::Camera;
    model.update_shot(place);
    app::Shot camera = add(1, "Cam", SourceType::Camera);
    camera.mic_device = "usb mic";
    camera.background_input_name = "cam mic";
    model.update_shot(camera);
    app::Shot spotlight = add(2, "Spotlight", SourceType::Image);
    spotlight.box_wants = SourceType::BrowserSource;
    model.update_shot(spotlight);
    app::Shot song = add(3, "Song", SourceType::Audio);
    song.input_name = "song input";
    model.update_shot(song);
    app::Shot silent = add(0, "Picture", SourceType::Image);
    model.update_shot(silent);

    cue({shot(0, 0).id, shot(1, 0).id, shot(2, 0).id, shot(0, 2).id});
    cue({shot(0, 1).id, shot(1, 1).id});
    cue({}).live_guests = true;
    (void)silent;
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Mic [1,2] source Idle",  // two shots of one input
                           "Cam [1,2] source Idle",  // the place and the camera that fills it
                           "👥 Live guests [] source Idle",
                           "Song [] source Idle",  // an audio row's song no cue uses
                       }));
    const auto channels = app::audio_channels(model, no_guests);
    EXPECT_EQ(channels[1].shot, (std::pair<std::size_t, std::size_t>{1, 1})) << "the camera represents it";
}

TEST_F(SoundList, StagedShotsRepresentTheirEntryAndNewOnesComeLast) {
    rows({"Mics", "Clips"});
    app::Shot mic_a = add(0, "Mic", SourceType::Audio);
    mic_a.input_name = "mic input";
    model.update_shot(mic_a);
    app::Shot mic_b = add(0, "Mic close", SourceType::Audio);
    mic_b.input_name = "mic input";
    model.update_shot(mic_b);
    app::edit_shot_copy(model, add(1, "Clip", SourceType::Video).id, [&](app::Shot& edited) { edited.input_name = "clip input"; });
    app::edit_shot_copy(model, add(1, "Other clip", SourceType::Video).id, [&](app::Shot& edited) { edited.input_name = "other input"; });
    app::Shot place = add(1, "Guest seat", SourceType::Image);
    place.box_wants = SourceType::BrowserSource;
    model.update_shot(place);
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
    ASSERT_TRUE(audio.fader_slots[0]);
    EXPECT_EQ(*audio.fader_slots[0], (app::ChannelSlot{shot(0, 1).id, 0, 0, true}));
    EXPECT_FALSE(audio.fader_slots[1]);
    ASSERT_TRUE(audio.fader_slots[2]);
    EXPECT_EQ(*audio.fader_slots[2], (app::ChannelSlot{shot(1, 1).id, 1, 1, true}));
    EXPECT_FALSE(audio.fader_slots[3]);
}

TEST_F(SoundList, AGuestOfTheRoomIsOneSourceWhateverShotShowsIt) {
    rows({"Guests"});
    app::Shot a = add(0, "Ann", SourceType::BrowserSource);
    a.input_name = "ann page";
    model.update_shot(a);
    app::Shot b = add(0, "Ann close", SourceType::BrowserSource);
    b.input_name = "ann close page";
    model.update_shot(b);
    cue({shot(0, 0).id});
    cue({shot(0, 1).id});
    no_guests.guest_of = [](const app::Shot&) { return std::optional<std::string>("ann-stream"); };
    no_guests.room_has_guests = true;
    EXPECT_EQ(lines(), (std::vector<std::string>{"Ann [1,2] source Idle", "👥 Live guests [] source Idle"}));
}

TEST_F(SoundList, TheLiveGuestsEntryStandsForTheGuestPictureOnProgramElseInPreview) {
    rows({"Stage", "Stage PiP"});
    app::Shot full = add(0, "Ann", SourceType::BrowserSource);
    full.stage_of = guests::stage_key_text({guests::StageKind::GuestFull, "ann"});
    model.update_shot(full);
    app::Shot pip = add(1, "Bob", SourceType::BrowserSource);
    pip.stage_of = guests::stage_key_text({guests::StageKind::GuestPip, "bob"});
    model.update_shot(pip);
    cue({}).live_guests = true;
    in_preview(0, 0);
    auto channels = app::audio_channels(model, no_guests);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].shot, (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(channels[0].state, app::ChannelState::Preview);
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
    app::Shot clip = add(0, "Test video", SourceType::Video);
    clip.input_name = "clip input";
    model.update_shot(clip);
    app::Shot other = add(0, "Staged video", SourceType::Video);
    other.input_name = "other input";
    model.update_shot(other);
    add(1, "Card", SourceType::Image);
    on_program(0, 1);
    auto list = app::audio_channels(model, {});
    ASSERT_EQ(list.size(), 1u);
    app::add_ticked_channels(list, model, {shot(0, 0).id, shot(0, 1).id, shot(1, 0).id});
    ASSERT_EQ(list.size(), 2u) << "the staged video is listed already; a picture has no sound";
    EXPECT_EQ(list[1].name, "Test video");
    EXPECT_EQ(list[1].shot, (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(list[1].state, app::ChannelState::Idle);
    EXPECT_EQ(list[1].kind, app::ChannelKind::Source);
}

}  // namespace
