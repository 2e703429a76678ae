// OBS's answers about shots carried into the show: the items of a created shot and what waited
// for them (staging again, a slot change's layout groups, a mask's source size), and the source
// sizes OBS reports.
#include "app/staging/group_staging.h"
#include "fixture.h"

namespace {

using namespace staging_test;

class GroupHooks : public Hooks {
public:
    std::optional<app::ShotId> cue_takes;
    std::vector<app::ShotId> cue_asked;
    bool restage_cue_with_shot(const app::ShotId& shot) override {
        cue_asked.push_back(shot);
        return cue_takes == shot;
    }
};

class ShotCreatedTest : public StagingFixture {
protected:
    GroupHooks group_hooks;
    app::StagingDesk group_desk{model, obs, group_hooks, [this] { return clock; }};

    void SetUp() override {
        plain_rows(2);
        add_dividers();
        add(0, "Camera 1");
        add(1, "Backdrop");
    }

    // A shot on the row that OBS has not made yet.
    app::Shot& fresh(std::size_t row, const std::string& name, show::SourceType kind = show::SourceType::Image) {
        auto& shot = add(row, name, kind);
        shot.item_a.reset();
        shot.item_b.reset();
        return shot;
    }

    // OBS reports the shot created with the items it had given it.
    void created(const app::ShotId& id, app::ObsItemId a, app::ObsItemId b) {
        obs.add_item(app::scene_a, a, "made");
        obs.add_item(app::scene_b, b, "made");
        obs::ui_event::ShotCreated event;
        event.shot = id.bytes;
        event.item_a = a;
        event.item_b = b;
        channel->send(event);
        group_desk.pump(*channel);
    }
};

TEST_F(ShotCreatedTest, TheShotGetsItsItemsAndARemadeShotGoesBackIntoPreview) {
    const auto id = fresh(0, "Camera 2").id;
    model.restage_when_created.insert(id);
    created(id, 900, 901);
    const app::Shot& shot = *model.shot_by_id(id);
    EXPECT_EQ(shot.item_a, 900);
    EXPECT_EQ(shot.item_b, 901);
    EXPECT_EQ(model.preview.rows[0], id);
    EXPECT_TRUE(model.restage_when_created.empty());
}

TEST_F(ShotCreatedTest, AnEventForAShotNoLongerInTheShowStillWorksOffTheWaitingSets) {
    app::ShotId gone;
    gone.bytes[0] = 42;
    model.restage_when_created.insert(gone);
    model.slot_changes_when_created.insert(gone);
    model.stage_when_created.insert(gone);
    created(gone, 900, 901);
    EXPECT_TRUE(model.restage_when_created.empty());
    EXPECT_TRUE(model.slot_changes_when_created.empty());
    EXPECT_TRUE(model.stage_when_created.empty());
    EXPECT_EQ(model.preview.rows, (std::vector<app::StagingSlot>(2)));
}

TEST_F(ShotCreatedTest, ASlotChangeBringsTheRightLayoutGroupUpToDate) {
    struct Case {
        const char* name;
        bool pinned;
        bool plain_shot_selected;
        bool cue_takes_it;
        std::vector<std::string> staged;  // "pinned", "focused"
    };
    const std::vector<Case> cases = {
        {"pinned group", true, true, false, {"pinned"}},
        {"a plain shot selected", false, true, false, {}},
        {"a cue uses the shot", true, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        group_hooks.cue_asked.clear();
        model.group_or_cue_staged = false;
        model.layout_groups.clear();
        auto& pinned = add_group("Solo", 0, {{show::LayoutPart::Host{}, 0}});
        const auto pinned_id = pinned.id;
        auto& focused = add_group("Split", 1, {{show::LayoutPart::Host{}, 1}});
        const auto focused_id = focused.id;
        group_desk.groups.program_layout_group = focused_id;
        model.pinned_group = c.pinned ? std::optional(pinned_id) : std::nullopt;
        model.selection = c.plain_shot_selected ? app::BuildSelection::of_shot(1, 0) : app::BuildSelection{};

        const auto id = fresh(0, std::string("New camera for ") + c.name).id;
        model.slot_changes_when_created.insert(id);
        group_hooks.cue_takes = c.cue_takes_it ? std::optional(id) : std::nullopt;
        created(id, next_item, next_item + 1);
        next_item += 2;

        // Staging a group pins it.
        std::vector<std::string> staged;
        if (model.group_or_cue_staged) staged.push_back(model.pinned_group == pinned_id ? "pinned" : "focused");
        EXPECT_EQ(staged, c.staged);
        EXPECT_EQ(group_hooks.cue_asked, std::vector<app::ShotId>{id});
        EXPECT_TRUE(model.slot_changes_when_created.empty());
    }
}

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
        auto& shot = fresh(1, c.name, c.kind);
        shot.image_mode = c.image_mode;
        shot.mask = c.mask;
        const auto id = shot.id;
        if (c.size_known) model.known_source_sizes[id] = {1280, 720};
        const auto before = shot_obs.calls_of("set_item_transforms").size();
        created(id, next_item, next_item + 1);
        const auto asked = shot_obs.calls_of("set_item_transforms");
        ASSERT_EQ(asked.size() - before, c.asks ? 1u : 0u);
        if (c.asks) EXPECT_EQ(asked.back()->item_a, next_item);
        next_item += 2;
    }
}

TEST_F(ShotCreatedTest, ReportedSourceSizesAreKeptAndEmptyOnesDropped) {
    const auto id = model.layers[0].shots[0].id;
    struct Case {
        std::uint32_t width, height;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> kept;
    };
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
        group_desk.pump(*channel, [&](obs::UiEvent& e) { others.push_back(obs::ui_event_name(e)); });
        EXPECT_EQ(others.size(), 1u) << "the size also goes on to the picture code";
        ASSERT_TRUE(model.known_source_sizes.contains(id));
        EXPECT_EQ(model.known_source_sizes.at(id), *c.kept) << c.width << "x" << c.height;
    }
}

TEST_F(ShotCreatedTest, ANewSourceSizeSendsAMaskedPictureAgain) {
    auto& video = add(1, "Clip", show::SourceType::Video);
    video.mask = show::MaskShape::Circle;
    const auto id = video.id;
    auto report = [&](std::uint32_t w, std::uint32_t h) {
        obs::ui_event::TransformsApplied sized;
        sized.shot = id.bytes;
        sized.width = w;
        sized.height = h;
        channel->send(sized);
        group_desk.pump(*channel);
    };
    auto sent = [&] { return shot_obs.calls_of("update_shot_sources"); };

    report(1920, 1080);
    ASSERT_EQ(sent().size(), 1u) << "the first size makes the masks";
    EXPECT_EQ(sent().back()->sides, (std::vector<app::SceneSide>{app::scene_a, app::scene_b}));
    report(1920, 1080);
    EXPECT_EQ(sent().size(), 1u) << "the same size again makes nothing";

    model.held_program_looks[id] = show::Placement::Fullscreen{};
    report(1280, 720);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent().back()->sides, std::vector<app::SceneSide>{!program_side()}) << "Program keeps its held box";

    model.shot_by_id(id)->mask = show::MaskShape::None;
    report(640, 360);
    EXPECT_EQ(sent().size(), 2u) << "no mask, nothing to make";
    EXPECT_EQ(model.known_source_sizes.at(id), (std::pair<std::uint32_t, std::uint32_t>{640, 360}));
}

using NameBandRows = StagingFixture;

TEST_F(NameBandRows, OnlyTheFourGuestsHaveThem) {
    model.set_layers(std::vector<app::Layer>(12));
    model.structure_start = 0;
    for (std::uint32_t n : {1u, 4u, 5u, 6u}) {
        model.layers[7].role = show::LayerRole{show::LayerRole::Guest{n}};
        const auto band = app::name_band_row(model, 7);
        if (n <= 4) EXPECT_EQ(band, std::optional<std::size_t>(n)) << "Guest " << n;
        else EXPECT_FALSE(band) << "Guest " << n << " has no band row in the structure";
    }
    model.layers[7].role = show::LayerRole{show::LayerRole::ScreenShare{}};
    EXPECT_EQ(app::name_band_row(model, 7), std::optional<std::size_t>(5));
}

}  // namespace
