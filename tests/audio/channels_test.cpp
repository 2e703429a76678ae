/*
 * Checks which layers count as sound channels, how they are numbered, and which shot speaks for a
 * layer. The numbers live in the layers of the model and are brought up to date by frame(), so a
 * test changes shots, runs a frame and then reads the ranks. The choice of a shot is read straight
 * from the model and follows the buses at once.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/show/audio_channels.h"

namespace {

using audio_test::AudioFixture;
using show::SourceType;

// One rank per row, top to bottom; 0 means the layer is not a channel.
std::vector<std::uint64_t> ranks(const app::ShowModel& model) {
    std::vector<std::uint64_t> out;
    for (const auto& layer : model.layers) out.push_back(layer.audio_rank);
    return out;
}

using ChannelNumbering = AudioFixture;

TEST_F(ChannelNumbering, LayersJoinWhenTheyCanSoundAndLeaveWhenTheyCannot) {
    rows({"Layer 1", "Badge", "audio:Audio", "group:Show Title:Title"});
    add(1, "Logo", SourceType::Image);
    add(3, "Clip", SourceType::Video);  // a title row never sounds
    frame();
    EXPECT_EQ(ranks(model), (std::vector<std::uint64_t>{0, 0, 0, 0}));

    // Two layers gaining sound in one frame: the upper row comes first.
    add(2, "Song", SourceType::Audio);
    app::edit_shot_copy(model, add(0, "Cam", SourceType::Camera).id, [&](app::Shot& edited) {
        edited.mic_device = "mic-1";
    });
    frame();
    EXPECT_EQ(ranks(model), (std::vector<std::uint64_t>{1, 0, 2, 0}));
    EXPECT_EQ(audio.channel_line(), "channels: Audio 1 = Layer 1/Cam, Audio 2 = Audio/Song");

    // The camera loses its microphone: the layer leaves; with it back it rejoins at the end.
    app::edit_shot_copy(model, shot(0, 0).id, [&](app::Shot& edited) { edited.mic_device.reset(); });
    frame();
    // Leaving does not renumber the others: the song keeps rank 2 while its displayed number
    // becomes Audio 1, since that number is its place in the order.
    EXPECT_EQ(ranks(model), (std::vector<std::uint64_t>{0, 0, 2, 0}));
    app::edit_shot_copy(model, shot(0, 0).id, [&](app::Shot& edited) { edited.mic_device = "mic-1"; });
    frame();
    EXPECT_EQ(audio.channel_line(), "channels: Audio 1 = Audio/Song, Audio 2 = Layer 1/Cam");
}

TEST_F(ChannelNumbering, APlaceWaitingForACameraOrGuestIsAChannel) {
    rows({"Guests"});
    app::edit_shot_copy(model, add(0, "Guest 1", SourceType::Image).id, [&](app::Shot& edited) {
        edited.box_wants = SourceType::BrowserSource;
    });
    frame();
    EXPECT_EQ(ranks(model), (std::vector<std::uint64_t>{1}));
    // A place has no shot that can sound.
    EXPECT_FALSE(audio.channel_shot(0));
}

TEST_F(ChannelNumbering, MovingAChannelUpSwapsItsNumber) {
    rows({"A", "B", "C"});
    for (std::size_t r = 0; r < 3; ++r) add(r, "clip", SourceType::Video);
    frame();
    // The argument is the row, not the channel number, so the same call further down still means
    // layer B, which by then has nothing above it.
    audio.move_audio_channel(1, true);
    frame();
    EXPECT_EQ(audio_channel_order(model.layers), (std::vector<std::size_t>{1, 0, 2}));
    audio.move_audio_channel(1, true);  // now first: nothing
    EXPECT_EQ(audio_channel_order(model.layers), (std::vector<std::size_t>{1, 0, 2}));
}

using AudioShotChoice = AudioFixture;

// Preferred means that the chosen shot is on the bus the speaker plays, which is Program until
// monitoring is switched off.
TEST_F(AudioShotChoice, TheBusTheSpeakerPlaysIsPreferred) {
    rows({"Cams"});
    add(0, "Wide", SourceType::Video);
    add(0, "Close", SourceType::Video);
    add(0, "Still", SourceType::Image);
    on_program(0, 0);
    in_preview(0, 1);

    auto a = app::layer_audio_shot(model, 0);
    EXPECT_EQ(a.choice, app::AudioChoice::Program);
    EXPECT_TRUE(a.preferred);
    EXPECT_EQ(app::layer_audio_input(model, 0)->second, shot(0, 0).input_name);

    model.set_monitoring_off(true);  // the speaker plays Preview
    a = app::layer_audio_shot(model, 0);
    EXPECT_EQ(a.choice, app::AudioChoice::Preview);
    EXPECT_TRUE(a.preferred);

    // A silent shot in Preview does not count: Program's is chosen, not preferred.
    in_preview(0, 2);
    a = app::layer_audio_shot(model, 0);
    EXPECT_EQ(a.choice, app::AudioChoice::Program);
    EXPECT_FALSE(a.preferred);
    EXPECT_FALSE(a.preview_shot);
    EXPECT_EQ(app::layer_audio_shot(model, 9).choice, app::AudioChoice::None);
}

// Without a microphone the camera yields no input at all. With one, the sound is found under the
// background input's name and not under the camera's own.
TEST_F(AudioShotChoice, ACameraSoundsThroughItsMicrophone) {
    rows({"Cams"});
    const app::Shot& cam = add(0, "Cam", SourceType::Camera);
    on_program(0, 0);
    EXPECT_FALSE(app::layer_audio_input(model, 0));
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.mic_device = "mic-1"; });
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.background_input_name = "Cam mic"; });
    EXPECT_EQ(app::layer_audio_input(model, 0)->second, "Cam mic");
}

TEST_F(AudioShotChoice, ARestingChannelStandsForTheShotThatLastSounded) {
    rows({"Clips"});
    add(0, "One", SourceType::Video);
    add(0, "Two", SourceType::Video);
    EXPECT_EQ(audio.channel_shot(0)->shot, shot(0, 0).id);  // nothing sounded yet: the first
    in_preview(0, 1);
    // Runs while "Two" is still in Preview, so that its sounding is noted before it is taken away.
    frame();
    auto slot = audio.channel_shot(0);
    EXPECT_EQ(*slot, (app::ChannelSlot{shot(0, 1).id, 0, 1, true}));
    model.put_in_preview(0, std::nullopt);
    frame();
    // The same shot is kept while the bus goes back to 0 and the last flag to false, as it is on
    // no bus now.
    EXPECT_EQ(*audio.channel_shot(0), (app::ChannelSlot{shot(0, 1).id, 0, 0, false}));
}

}  // namespace
