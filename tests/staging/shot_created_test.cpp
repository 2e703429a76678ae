// OBS's answers about shots carried into the show: the items of a created shot and what waited
// for them (staging again, a slot change's layout groups, a mask's source size), and the source
// sizes OBS reports.
#include "app/show/group_staging.h"
#include "app/show/edited_copies.h"
#include "app/staging/staging_desk.h"
#include "fixture.h"

namespace {

using namespace staging_test;

// Plays the cue side of the desk. It claims one chosen shot for a cue, or none while cue_takes is
// empty, and keeps every question so that a test can see the desk asked.
class GroupHooks : public Hooks {
public:
    std::optional<app::ShotId> cue_takes;
    std::vector<app::ShotId> cue_asked;
    bool restage_cue_with_shot(const app::ShotId& shot) override {
        cue_asked.push_back(shot);
        return cue_takes == shot;
    }
};

// Runs a second desk over the fixture's model and OBS, with hooks of its own. Events must be
// pumped through this desk for its hooks to be asked.
class ShotCreatedTest : public StagingFixture {
protected:
    GroupHooks group_hooks;
    // Declared after the hooks it holds on to, so they are built before it and destroyed after it.
    // The clock is read through the fixture at each call, so moving it reaches this desk as well.
    app::StagingDesk group_desk{model, obs, group_hooks, [this] { return clock; }};

    void SetUp() override {
        plain_rows(2);
        add_dividers();
        add(0, "Camera 1");
        add(1, "Backdrop");
    }

    // A shot on the row that OBS has not made yet.
    const app::Shot& fresh(std::size_t row, const std::string& name, show::SourceType kind = show::SourceType::Image) {
        // add() hands out a shot that already has its items. Taking both away leaves it as a shot
        // still waiting for OBS.
        const app::Shot& shot = add(row, name, kind);
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.item_a.reset(); });
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.item_b.reset(); });
        // Looked up again by id, so the caller gets the shot as the model holds it after both
        // edits.
        return *model.shot_by_id(shot.id);
    }

    // OBS reports the shot created with the items it had given it.
    void created(const app::ShotId& id, app::ObsItemId a, app::ObsItemId b) {
        // The items are put into the scenes before the event goes out. The desk may place the shot
        // while handling the event, and by then OBS must know them.
        obs.add_item(app::scene_a, a, "made");
        obs.add_item(app::scene_b, b, "made");
        obs::ui_event::ShotCreated event;
        event.shot = id.bytes;
        event.item_a = a;
        event.item_b = b;
        channel->send(event);
        // Pumped here, so everything that waited for the shot has been dealt with when this
        // returns.
        group_desk.pump(*channel);
    }
};

// One event does three things: it stores both items in the shot, puts the waiting shot into its
// row of Preview and takes it off the waiting list.
TEST_F(ShotCreatedTest, TheShotGetsItsItemsAndARemadeShotGoesBackIntoPreview) {
    const auto id = fresh(0, "Camera 2").id;
    model.restage_once_created(id);
    created(id, 900, 901);
    const app::Shot& shot = *model.shot_by_id(id);
    EXPECT_EQ(shot.item_a, 900);
    EXPECT_EQ(shot.item_b, 901);
    EXPECT_EQ(model.preview().rows[0], id);
    EXPECT_TRUE(model.restage_when_created().empty());
}

// OBS makes a part of the cue built before only once the next cue's group is the one built, on
// the same row: that group's box stays in Preview, where Build would save the other cue's part
// into it in the box's place.
TEST_F(ShotCreatedTest, APartMadeAfterAnotherGroupIsBuiltStaysOutOfItsPreview) {
    // Both groups' Main is on the host's row.
    app::edit_layer_copy(model, 0, [](app::Layer& layer) { layer.role = show::LayerRole{show::LayerRole::Host{}}; });
    const auto words = fresh(0, "Thank you for watching", show::SourceType::ScrollText).id;
    const auto box = id(0, 0);
    // Makes a group with one part, the host's, filled by the given shot. The id is all the test
    // needs to pin or stage it.
    auto group_of = [&](const char* name, const app::ShotId& shot) {
        app::LayoutGroup group;
        group.name = name;
        group.preset = "Full screen";
        group.layer = 0;
        app::GroupPart part;
        part.part = show::LayoutPart::Host{};
        part.shot = shot;
        group.parts.push_back(part);
        group.order.push_back(part.part);
        model.add_group(group);
        return group.id;
    };
    const auto earlier = group_of("Cue 2", words);
    // The part was committed while its group was built: it goes into Preview once made.
    model.pin_group(earlier);
    // Noted while the earlier group is pinned. The next two lines then move Preview on to another
    // group, so the wish is out of date by the time OBS answers.
    model.restage_once_created(words);
    const auto later = group_of("Cue 3", box);
    group_desk.stage_layout_group(later);
    // Checked before the event: without the later group pinned and its box in Preview, the
    // expectations below would prove nothing.
    ASSERT_EQ(model.pinned_group(), later);
    ASSERT_EQ(model.preview().rows[0], box);

    // The late shot gets its items but not the row. It leaves the waiting list all the same, or it
    // could push the box out at some later event.
    created(words, 900, 901);
    EXPECT_EQ(model.preview().rows[0], box);
    EXPECT_EQ(model.pinned_group(), later);
    EXPECT_TRUE(model.restage_when_created().empty());
}

// A shot may be deleted while OBS is still making it. Its answer must clear all three waiting
// lists without staging anything, or the id would stay in them for good.
TEST_F(ShotCreatedTest, AnEventForAShotNoLongerInTheShowStillWorksOffTheWaitingSets) {
    app::ShotId gone;
    // An id made up here, which no shot in the model has.
    gone.bytes[0] = 42;
    model.restage_once_created(gone);
    model.change_slot_once_created(gone);
    model.stage_once_created(gone);
    created(gone, 900, 901);
    EXPECT_TRUE(model.restage_when_created().empty());
    EXPECT_TRUE(model.slot_changes_when_created().empty());
    EXPECT_TRUE(model.stage_when_created().empty());
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>(2)));
}

// One situation in which a slot's new shot gets made, and the group that should be staged because
// of it. An empty list means that Preview is left alone.
struct SlotChangeCase {
    const char* name;
    bool pinned;
    bool plain_shot_selected;
    bool cue_takes_it;
    std::vector<std::string> staged;  // "pinned", "focused"
};

class SlotChange : public ShotCreatedTest, public ::testing::WithParamInterface<SlotChangeCase> {};

// When the new shot of a changed slot is made, the layout group using it may have to be staged
// again. Which one depends on the pinned group, the selected shot and whether a cue takes the
// shot.
TEST_P(SlotChange, BringsTheRightLayoutGroupUpToDate) {
    const SlotChangeCase& c = GetParam();
    SCOPED_TRACE(c.name);
    const app::LayoutGroup& pinned = add_group("Solo", 0, {{show::LayoutPart::Host{}, 0}});
    const auto pinned_id = pinned.id;
    const app::LayoutGroup& focused = add_group("Split", 1, {{show::LayoutPart::Host{}, 1}});
    const auto focused_id = focused.id;
    // The focused group went on air through a TAKE of it pinned in Preview, and was let go of.
    group_desk.stage_shot(1, 0);
    // The pin, the TAKE and the unpin leave the second group recorded as the one on Program while
    // no group is pinned. The cases need that start, so it is checked before going on.
    model.pin_group(focused_id);
    group_desk.take_now();
    model.unpin_group();
    ASSERT_EQ(group_desk.groups().program_layout_group, focused_id);
    // A pin on its own doesn't count as staged: the last case pins the same group and still
    // expects nothing staged.
    if (c.pinned) model.pin_group(pinned_id);
    if (c.plain_shot_selected) model.select_shot(1, 0);

    const auto id = fresh(0, std::string("New camera for ") + c.name).id;
    model.change_slot_once_created(id);
    // Set before the event, because the hook is asked while the event is being handled.
    group_hooks.cue_takes = c.cue_takes_it ? std::optional(id) : std::nullopt;
    created(id, next_item, next_item + 1);

    // Staging a group pins it.
    std::vector<std::string> staged;
    // Nothing is noted if no group was staged. Otherwise the pinned group tells which one it was.
    if (model.group_or_cue_staged()) staged.push_back(model.pinned_group() == pinned_id ? "pinned" : "focused");
    EXPECT_EQ(staged, c.staged);
    // The cue side is asked exactly once in each case, also where nothing is staged afterwards.
    EXPECT_EQ(group_hooks.cue_asked, std::vector<app::ShotId>{id});
    EXPECT_TRUE(model.slot_changes_when_created().empty());
}

// A pinned group is staged even with a plain shot selected. With no pin, the selected plain shot
// keeps the group on Program from coming back into Preview. If a cue takes the shot, the pinned
// group isn't staged either.
INSTANTIATE_TEST_SUITE_P(ShotCreatedTest, SlotChange,
                         ::testing::Values(SlotChangeCase{"pinned group", true, true, false, {"pinned"}},
                                           SlotChangeCase{"a plain shot selected", false, true, false, {}},
                                           SlotChangeCase{"a cue uses the shot", true, false, true, {}}));

// Asking for the size means sending the item's transforms. It takes a mask, a video or picture
// file as the source, and a size not yet known: each refused case lacks one of these.
TEST_F(ShotCreatedTest, AMaskedPictureAsksForItsSourceSizeOnceItExists) {
    struct Case {
        const char* name;
        show::SourceType kind;
        show::ImageMode image_mode;
        show::MaskShape mask;
        bool size_known;
        bool asks;
    };
    const std::vector<Case> cases = {
        {"masked video", show::SourceType::Video, show::ImageMode::File, show::MaskShape::Circle, false, true},
        {"masked picture file", show::SourceType::Image, show::ImageMode::File, show::MaskShape::Circle, false, true},
        {"masked plain colour", show::SourceType::Image, show::ImageMode::SolidColor, show::MaskShape::Circle, false, false},
        {"unmasked video", show::SourceType::Video, show::ImageMode::File, show::MaskShape::None, false, false},
        {"size already known", show::SourceType::Video, show::ImageMode::File, show::MaskShape::Circle, true, false},
        {"masked title", show::SourceType::Title, show::ImageMode::File, show::MaskShape::Circle, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const app::Shot& shot = fresh(1, c.name, c.kind);
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.image_mode = c.image_mode; });
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.mask = c.mask; });
        const auto id = shot.id;
        // Noted before the shot is made, as the question is decided when the event arrives.
        if (c.size_known) model.note_source_size(id, {1280, 720});
        // The record of calls grows over all cases, so each case counts only what it adds.
        const auto before = shot_obs.calls_of("set_item_transforms").size();
        created(id, next_item, next_item + 1);
        const auto asked = shot_obs.calls_of("set_item_transforms");
        ASSERT_EQ(asked.size() - before, c.asks ? 1u : 0u);
        // The request has to name the item OBS has just reported. next_item still holds that
        // number here.
        if (c.asks) EXPECT_EQ(asked.back()->item_a, next_item);
        // Two numbers were used for this shot, one in each scene. The next case needs fresh ones.
        next_item += 2;
    }
}

// A size with a zero width or height is no size, and the one known before stays.
TEST_F(ShotCreatedTest, ReportedSourceSizesAreKeptAndEmptyOnesDropped) {
    const auto id = model.layers[0].shots[0].id;
    struct Case {
        std::uint32_t width, height;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> kept;
    };
    // The order matters. The two sizes with a zero expect the 1920x1080 of the first report, and
    // the last shows that a real size still replaces it.
    for (const auto& c : std::vector<Case>{{1920, 1080, std::pair{1920u, 1080u}},
                                           {0, 720, std::pair{1920u, 1080u}},
                                           {640, 0, std::pair{1920u, 1080u}},
                                           {3840, 2160, std::pair{3840u, 2160u}}}) {
        obs::ui_event::TransformsApplied sized;
        sized.shot = id.bytes;
        sized.width = c.width;
        sized.height = c.height;
        channel->send(sized);
        std::vector<std::string> others;
        // The second argument receives events that go on past the desk. Each report arrives there,
        // including the two whose size is dropped.
        group_desk.pump(*channel, [&](obs::UiEvent& e) { others.push_back(obs::ui_event_name(e)); });
        EXPECT_EQ(others.size(), 1u) << "the size also goes on to the picture code";
        ASSERT_TRUE(model.known_source_sizes().contains(id));
        EXPECT_EQ(model.known_source_sizes().at(id), *c.kept) << c.width << "x" << c.height;
    }
}

// Masks depend on the source's size, so a new size means making them again. The calls are counted
// over the whole test: 1 after the first size, still 1 after the same size, 2 after a new one and
// still 2 once the mask is gone.
TEST_F(ShotCreatedTest, ANewSourceSizeSendsAMaskedPictureAgain) {
    const app::Shot& video = add(1, "Clip", show::SourceType::Video);
    app::edit_shot_copy(model, video.id, [&](app::Shot& edited) { edited.mask = show::MaskShape::Circle; });
    const auto id = video.id;
    auto report = [&](std::uint32_t w, std::uint32_t h) {
        obs::ui_event::TransformsApplied sized;
        sized.shot = id.bytes;
        sized.width = w;
        sized.height = h;
        channel->send(sized);
        group_desk.pump(*channel);
    };
    // Gives all mask calls so far, so back() is the newest.
    auto sent = [&] { return shot_obs.calls_of("apply_masks"); };

    report(1920, 1080);
    ASSERT_EQ(sent().size(), 1u) << "the first size makes the masks";
    EXPECT_EQ(sent().back()->sides, (std::vector<app::SceneSide>{app::scene_a, app::scene_b}));
    EXPECT_TRUE(shot_obs.calls_of("update_shot_sources").empty()) << "only the masks go, not the whole source";
    report(1920, 1080);
    EXPECT_EQ(sent().size(), 1u) << "the same size again makes nothing";

    // With its look held, Program must go on showing the shot as it was taken. The next size
    // therefore goes to the other scene alone.
    model.hold_program_look(id, show::Placement::Fullscreen{});
    report(1280, 720);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent().back()->sides, std::vector<app::SceneSide>{!program_side()}) << "Program keeps its held box";

    app::edit_shot_copy(model, id, [&](app::Shot& edited) { edited.mask = show::MaskShape::None; });
    report(640, 360);
    EXPECT_EQ(sent().size(), 2u) << "no mask, nothing to make";
    // The size is kept even though nothing was sent, so it is there if the shot gets a mask again.
    EXPECT_EQ(model.known_source_sizes().at(id), (std::pair<std::uint32_t, std::uint32_t>{640, 360}));
}

using NameBandRows = StagingFixture;

// Row 7 takes on one role after the other and is asked for its name band. Guest n has the band on
// row n, up to 4, and the screen share has it on row 5.
TEST_F(NameBandRows, OnlyTheFourGuestsHaveThem) {
    model.set_layers(std::vector<app::Layer>(12));
    model.place_structure_at(0);
    // 1 and 4 are the ends of the range with a band, 5 and 6 lie just past it.
    for (std::uint32_t n : {1u, 4u, 5u, 6u}) {
        app::edit_layer_copy(model, 7, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Guest{n}};
        });
        const auto band = app::name_band_row(model, 7);
        if (n <= 4) EXPECT_EQ(band, std::optional<std::size_t>(n)) << "Guest " << n;
        else EXPECT_FALSE(band) << "Guest " << n << " has no band row in the structure";
    }
    app::edit_layer_copy(model, 7, [&](app::Layer& layer_copy) {
        layer_copy.role = show::LayerRole{show::LayerRole::ScreenShare{}};
    });
    EXPECT_EQ(app::name_band_row(model, 7), std::optional<std::size_t>(5));
}

}  // namespace

namespace {

// Notes the name of each shot whose microphone the desk wants checked, so no real device is
// needed.
class MicHooks : public Hooks {
public:
    std::vector<std::string> checked;
    void check_shot_microphone(const app::Shot& shot) override { checked.push_back(shot.name); }
};

// What else waits for a shot to be made: its inputs sent again, its microphone checked, the
// Build picture's size, a group to stage again, and the AUDIO rows' re-take; and the answers to
// changes sent for shots on air, which take Program again once none is pending.
class ShotWaitsTest : public StagingFixture {
protected:
    MicHooks mic_hooks;
    // A desk of its own over the fixture's model, declared after its hooks for the same reason as
    // above: it keeps a reference to them.
    app::StagingDesk mic_desk{model, obs, mic_hooks, [this] { return clock; }};

    void SetUp() override {
        plain_rows(2);
        add_dividers();
        add(0, "Camera 1");
        add(1, "Backdrop");
    }
    const app::Shot& fresh(std::size_t row, const std::string& name, show::SourceType kind = show::SourceType::Image) {
        const app::Shot& shot = add(row, name, kind);
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.item_a.reset(); });
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.item_b.reset(); });
        return *model.shot_by_id(shot.id);
    }
    // Sends any event and has this desk handle it before returning, so a test can check the result
    // on its next line.
    template <class Event>
    void report(Event event) {
        channel->send(std::move(event));
        mic_desk.pump(*channel);
    }
    void created(const app::ShotId& id) {
        obs::ui_event::ShotCreated event;
        event.shot = id.bytes;
        // The numbers come from the fixture's counter, so each shot made gets two that no earlier
        // one had.
        event.item_a = next_item++;
        event.item_b = next_item++;
        obs.add_item(app::scene_a, event.item_a, "made");
        obs.add_item(app::scene_b, event.item_b, "made");
        report(event);
    }
    // Counts every TAKE sent to OBS since the test began. The tests compare running totals, and a
    // re-take shows as one more.
    std::size_t takes() const {
        return static_cast<std::size_t>(std::count_if(obs.calls.begin(), obs.calls.end(),
                                                      [](const std::string& c) { return c.starts_with("take "); }));
    }
};

}  // namespace

// Without items there is nothing in OBS to update, so the refresh is only noted. Once the shot is
// made, its source is sent a single time for both scenes and the note is gone.
TEST_F(ShotWaitsTest, AShotRefreshedBeforeOBSMadeItIsSentOnceMade) {
    const auto id = fresh(1, "Window", show::SourceType::ScreenCapture).id;
    model.refresh_shot_in_obs(id);
    EXPECT_TRUE(shot_obs.calls_of("update_shot_sources").empty()) << "nothing to update in OBS yet";
    created(id);
    const auto sent = shot_obs.calls_of("update_shot_sources");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->shot->id, id);
    EXPECT_EQ(sent[0]->sides, (std::vector<app::SceneSide>{app::scene_a, app::scene_b}));
    EXPECT_TRUE(model.refresh_when_created().empty());
}

// The check needs a shot in Preview and a live input: a camera with a microphone, or audio
// captured from one. A sound file has nothing to check.
TEST_F(ShotWaitsTest, AStagedShotsMicrophoneIsCheckedOncePerDevice) {
    struct Case {
        const char* name;
        show::SourceType kind;
        show::AudioCaptureMode mode;
        bool staged;
        bool checked;
    };
    const std::vector<Case> cases = {
        {"camera with a microphone in Preview", show::SourceType::Camera, show::AudioCaptureMode::File, true, true},
        {"camera not staged", show::SourceType::Camera, show::AudioCaptureMode::File, false, false},
        {"live audio in Preview", show::SourceType::Audio, show::AudioCaptureMode::MicInput, true, true},
        {"sound file in Preview", show::SourceType::Audio, show::AudioCaptureMode::File, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mic_hooks.checked.clear();
        const app::Shot& shot = fresh(1, c.name, c.kind);
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.source_ref = "device-1"; });
        // Every case gets a microphone, the sound file too, so that one is passed over because of
        // its mode and not for want of a device.
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.mic_device = "mic-1"; });
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.audio_capture_mode = c.mode; });
        const auto id = shot.id;
        // Placed in Preview before the shot is made, since the check happens on the event. The
        // empty slot also clears away the shot of the case before.
        model.put_in_preview(1, c.staged ? std::optional(id) : std::nullopt);
        created(id);
        EXPECT_EQ(mic_hooks.checked.size(), c.checked ? 1u : 0u);
        // A second answer from OBS for the same shot: neither count may change, whether it was 1
        // or 0.
        obs::ui_event::ShotUpdated updated;
        updated.shot = id.bytes;
        report(updated);
        EXPECT_EQ(mic_hooks.checked.size(), c.checked ? 1u : 0u) << "the same device is not checked again";
    }
}

TEST_F(ShotWaitsTest, TheShotTheBuildPictureShowsAsksForItsSize) {
    // The two videos differ only in name and selection, so the one extra request comes from the
    // selection.
    for (bool selected : {false, true}) {
        const auto& shot = fresh(1, selected ? "selected" : "elsewhere", show::SourceType::Video);
        const auto id = shot.id;
        if (selected)
            model.select_shot(1, model.layers[1].shots.size() - 1);
        else
            model.clear_selection();
        const auto before = shot_obs.calls_of("set_item_transforms").size();
        created(id);
        EXPECT_EQ(shot_obs.calls_of("set_item_transforms").size() - before, selected ? 1u : 0u) << selected;
    }
}

// Staging the group with one shot still missing would leave a hole in Preview, so it waits for
// both. The first answer keeps it waiting with nothing staged, the second stages it and ends the
// wait.
TEST_F(ShotWaitsTest, AGroupWaitingToBeStagedAgainIsOnceAllItsShotsAreMade) {
    const app::LayoutGroup& group = add_group("Split", 0, {{show::LayoutPart::Host{}, 0}, {show::LayoutPart::Guest{0}, 1}});
    const auto group_id = group.id;
    const auto first = fresh(0, "New host").id;
    const auto second = fresh(1, "New guest").id;
    // The group's shots are exchanged for ones OBS hasn't made, which is what gives it something
    // to wait for.
    app::edit_group_copy(model, group_id, [&](app::LayoutGroup& edited) { edited.parts[0].shot = first; });
    app::edit_group_copy(model, group_id, [&](app::LayoutGroup& edited) { edited.parts[1].shot = second; });
    model.restage_group_once_created(group_id);
    created(first);
    EXPECT_EQ(model.group_to_restage_when_created(), group_id) << "one of its shots is still being made";
    EXPECT_FALSE(model.group_or_cue_staged());
    created(second);
    EXPECT_FALSE(model.group_to_restage_when_created());
    EXPECT_TRUE(model.group_or_cue_staged());
}

// The re-take is put off a little: none at the tick right after the event, one at the tick 600 ms
// later, and no second one after that.
TEST_F(ShotWaitsTest, ANewSoundFileOnAnAudioRowRetakesProgramAfterAMoment) {
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
    const app::Shot& song = fresh(1, "Song", show::SourceType::Audio);
    app::edit_shot_copy(model, song.id, [&](app::Shot& edited) {
        edited.audio_capture_mode = show::AudioCaptureMode::File;
    });
    created(song.id);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 0u);
    clock += std::chrono::milliseconds(600);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 1u);
    EXPECT_EQ(mic_hooks.logs.back(), "[fade] Program re-taken for the AUDIO row's new sounds");
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 1u) << "once";

    // The same row and the same kind of shot, but a live input. A full second passes, longer than
    // the file needed, and the total stays at 1.
    const app::Shot& mic = fresh(1, "Mic", show::SourceType::Audio);
    app::edit_shot_copy(model, mic.id, [&](app::Shot& edited) {
        edited.audio_capture_mode = show::AudioCaptureMode::MicInput;
    });
    created(mic.id);
    clock += std::chrono::seconds(1);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 1u) << "a live input plays without a re-take";
}

// The re-take needs a Program that has been taken and has settled. The totals run 0 before any
// TAKE, 1 with the TAKE itself, still 1 right after the change, 2 once 3 s have passed, and still
// 2 after 5 s more.
TEST_F(ShotWaitsTest, AMarkChangeRetakesProgramOnceAfterTheFirstTakeHasSettled) {
    mic_desk.retake_for_mark();
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 0u) << "Program was never taken: nothing shows the mark yet";

    mic_desk.take_rows({});  // a TAKE: it clears the flag and arms the re-take
    ASSERT_EQ(takes(), 1u);
    // Asked for again because the TAKE cleared the first request. It has to outlast the settling
    // time and not get lost in it.
    mic_desk.retake_for_mark();  // the mark changed in OBS meanwhile
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 1u) << "the TAKE is still settling";
    clock += std::chrono::seconds(3);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 2u);
    EXPECT_EQ(mic_hooks.logs.back(), "Re-took Program so the Korvane mark's change shows on air.");
    clock += std::chrono::seconds(5);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 2u) << "once per mark change";
}

// A change to a shot on air needs Program taken again to show. The re-take waits until no change
// is pending, so that several changes share one.
TEST_F(ShotWaitsTest, AnsweredChangesOnAirRetakeProgramOnceNoneIsPending) {
    const auto a = id(0, 0);
    const auto b = id(1, 0);
    // Fills in the shot, whatever the kind of answer, and has the desk handle it.
    auto answer = [&](auto event, const app::ShotId& shot) {
        event.shot = shot.bytes;
        report(event);
    };

    // Placed, then the other answer: one re-take once both are in.
    model.note_update_sent(a, clock);
    // Both changes are pending from the same moment. The answer for the first alone brings no
    // re-take, the answer for the second brings one for both.
    model.note_update_sent(b, clock);
    answer(obs::ui_event::GuestFitApplied{}, a);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 0u) << "one is still pending";
    answer(obs::ui_event::ShotUpdated{}, b);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 1u);
    EXPECT_EQ(mic_hooks.last(), "Re-took Program so the new position shows.");

    // A placement a TAKE overtook is no longer pending but takes nothing.
    model.note_update_sent(a, clock);
    // Dropped ends the wait just as applied does, but nothing new has to be shown, so the total
    // stays at 1.
    answer(obs::ui_event::GuestFitDropped{}, a);
    mic_desk.frame_tick();
    EXPECT_TRUE(model.pending_shot_updates().empty());
    EXPECT_EQ(takes(), 1u);

    // An answer that never comes holds the re-take back 5 s at most.
    model.note_update_sent(a, clock);
    model.note_update_sent(b, clock);
    // The second shot's answer asks for a re-take, but the first shot is still pending and holds
    // it back.
    answer(obs::ui_event::GuestFitApplied{}, b);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 1u);
    // 5 s after it was sent, the unanswered change no longer counts as pending, and the re-take
    // owed to the other shot goes ahead.
    clock += std::chrono::seconds(5);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 2u);

    // An answer for a shot not pending asks for nothing.
    answer(obs::ui_event::GuestFitApplied{}, a);
    mic_desk.frame_tick();
    EXPECT_EQ(takes(), 2u);
}
