#include "fixture.h"
#include "app/show/edited_copies.h"

#include <functional>

namespace show_model_test {
namespace {

class Routing : public ShowFixture {
protected:
    // Starts editing the shot at [row, 0] as the properties panel does: a snapshot of it.
    void open_properties(std::size_t row) {
        model.keep_edit_snapshot(at(row, 0));
    }
};

enum class Outcome { NotRouted, HeldBox, Copy };

struct RoutingCase {
    const char* name;
    show::SourceType kind;
    std::string source;
    std::size_t row;  // 0 a plain row, 2 the audio row
    bool on_air;
    bool in_preview;
    bool snapshot;
    std::function<void(app::Shot&)> edit;
    Outcome outcome;
    std::string status;  // with "{}" for the shot's name; empty: no status
};

const show::Placement moved_box = show::Placement::Custom{0.5f, 0.5f, 0.5f, 0.5f};

TEST_F(Routing, Decisions) {
    using K = show::SourceType;
    auto volume = [](app::Shot& s) { s.volume = 0.3f, s.muted = true, s.mono = true; };
    auto box = [](app::Shot& s) { s.placement = moved_box; };
    auto crop = [](app::Shot& s) { s.crop.left = 10; };
    auto box_and_name = [](app::Shot& s) { s.placement = moved_box, s.opacity = 0.5f; };
    auto text = [](app::Shot& s) { s.source_ref = "New words"; };
    const std::string held = "{} is on air: the new box is in Preview, to TAKE.";
    const std::string in_preview = "{} is on air: the change is in Preview, to TAKE.";
    const std::string with_cue = "{} is on air: the change comes with its cue.";
    const RoutingCase cases[] = {
        {"audio row", K::Audio, "song.mp3", 2, true, false, true, text, Outcome::NotRouted, ""},
        {"not on air", K::Title, "Words", 0, false, true, true, text, Outcome::NotRouted, ""},
        {"level only", K::Camera, "dev0", 0, true, false, true, volume, Outcome::NotRouted, ""},
        {"level only, title", K::Title, "Words", 0, true, false, true, volume, Outcome::NotRouted, ""},
        {"camera without snapshot", K::Camera, "dev0", 0, true, false, false, box, Outcome::NotRouted, ""},
        {"camera, box unchanged", K::Camera, "dev0", 0, true, false, true, [](app::Shot& s) { s.opacity = 0.2f; },
         Outcome::NotRouted, ""},
        {"camera, box and more", K::Camera, "dev0", 0, true, false, true, box_and_name, Outcome::NotRouted, ""},
        {"camera, box alone", K::Camera, "dev0", 0, true, false, true, box, Outcome::HeldBox, held},
        {"camera, crop alone", K::Camera, "dev0", 0, true, true, true, crop, Outcome::HeldBox, held},
        {"guest link, box alone", K::BrowserSource, "solo-link", 0, true, false, true, box, Outcome::HeldBox, held},
        {"web page, box alone", K::BrowserSource, "https://example.org", 0, true, false, true, box, Outcome::Copy,
         with_cue},
        {"title also in Preview", K::Title, "Words", 0, true, true, true, text, Outcome::Copy, in_preview},
        {"title not in Preview", K::Title, "Words", 0, true, false, false, text, Outcome::Copy, with_cue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFixture::SetUp();
        model.set_layout_groups({});
        // Each case's shot is new: what earlier cases left in the on-air bookkeeping names shots
        // no longer in the show.
        obs.calls.clear();
        services.statuses.clear();
        services.solo_links = {"solo-link"};
        app::edit_layer_copy(model, c.row, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
        auto shot = add(c.row, "Subject", c.kind, c.source);
        if (c.on_air) put_on_air(c.row, shot.id);
        if (c.in_preview) put_in_preview(c.row, shot.id);
        if (c.snapshot) open_properties(c.row);
        app::edit_shot_copy(model, c.row, 0, c.edit);
        const bool routed = model.route_on_air_edit(at(c.row, 0));

        EXPECT_EQ(routed, c.outcome != Outcome::NotRouted);
        auto expected_status = c.status;
        if (auto p = expected_status.find("{}"); p != std::string::npos) expected_status.replace(p, 2, "Subject");
        EXPECT_EQ(services.last_status(), expected_status);
        EXPECT_EQ(model.layers[c.row].shots.size(), c.outcome == Outcome::Copy ? 2u : 1u);
        EXPECT_EQ(obs.calls_of("create_shot").size(), c.outcome == Outcome::Copy ? 1u : 0u);
        // Only a moved box is held; a crop alone leaves no entry (Program's box is the same).
        EXPECT_EQ(model.held_program_looks().contains(shot.id),
                  c.outcome == Outcome::HeldBox && !(at(c.row, 0).placement == show::Placement()));
        if (c.outcome == Outcome::HeldBox) {
            const auto looks = obs.calls_of("apply_shot_look");
            ASSERT_EQ(looks.size(), 1u);
            EXPECT_EQ(looks[0]->sides, (std::vector<app::SceneSide>{app::scene_b}));
        }
    }
}

TEST_F(Routing, ACopyTakesTheEditAndEverythingThatNamedTheLiveShot) {
    auto title = add(0, "Title", show::SourceType::Title, "Old words");
    auto band = add(0, "Band");
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.band_of = title.id; });
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.band_of = band.id; });  // the live shot itself follows someone
    put_on_air(0, title.id);
    put_in_preview(0, title.id);
    model.add_group(app::LayoutGroup{.name = "G", .parts = {app::GroupPart{.shot = title.id}}});
    model.add_rundown(app::Rundown{.name = "R", .cues = {app::Cue{.picks = {app::CuePick{app::CuePick::Kind::Shot, title.id}}}}});
    model.select_shot(0, 0);
    model.point_text_tab_at(0, 0);
    open_properties(0);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.source_ref = "New words"; });

    ASSERT_TRUE(model.route_on_air_edit(at(0, 0)));
    const auto& copy = at(0, 2);
    EXPECT_NE(copy.id, title.id);
    EXPECT_EQ(copy.name, "Title");
    EXPECT_EQ(copy.source_ref, "New words");
    EXPECT_EQ(copy.input_name, shot::input_name(copy.id, "Title"));
    EXPECT_EQ(at(0, 0).source_ref, "Old words");  // the row keeps what is on air
    EXPECT_FALSE(at(0, 0).band_of);
    EXPECT_EQ(copy.band_of, band.id);
    EXPECT_EQ(at(0, 1).band_of, copy.id);
    EXPECT_EQ(model.layout_groups[0].parts[0].shot, copy.id);
    EXPECT_EQ(model.rundowns[0].cues[0].picks[0].id, copy.id);
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(0, 2));
    EXPECT_EQ(model.text_tab_target()->second, 2u);
    EXPECT_EQ(model.edit_snapshot_of(), copy.id);
    EXPECT_EQ(model.on_air_copies().at(title.id), copy.id);
    EXPECT_TRUE(model.stage_when_created().contains(copy.id));
    EXPECT_TRUE(model.released_shots().contains(title.id));
    EXPECT_TRUE(model.superseded_shots().contains(title.id));
    EXPECT_TRUE(model.show_changed());

    // A second edit of the on-air shot lands on the copy: no second copy.
    auto again = at(0, 0);
    again.source_ref = "Newer words";
    ASSERT_TRUE(model.route_on_air_edit(again));
    EXPECT_EQ(model.layers[0].shots.size(), 3u);
    EXPECT_EQ(at(0, 2).source_ref, "Newer words");
    EXPECT_EQ(at(0, 2).id, copy.id);
    EXPECT_EQ(obs.calls_of("create_shot").size(), 1u);
    // The copy is updated first; the bands that follow it (here the two follow each other) come after.
    const auto updates = obs.calls_of("update_shot_sources");
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates[0]->shot->id, copy.id);
    EXPECT_EQ(updates[0]->shot->source_ref, "Newer words");
}

// Words OBS can't draw make no copy: nothing would finish it, and its cue would wait on it. The
// show stays as it was, and the next edit of the words makes the copy as ever.
TEST_F(Routing, AnOnAirEditOBSWouldRefuseMakesNoCopy) {
    auto title = add(0, "Big title", show::SourceType::Title, "Old words");
    put_on_air(0, title.id);
    put_in_preview(0, title.id);
    model.add_rundown(app::Rundown{.name = "R", .cues = {app::Cue{.picks = {app::CuePick{app::CuePick::Kind::Shot, title.id}}}}});
    model.select_shot(0, 0);
    open_properties(0);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.source_ref = std::string(10'001, 'x'); });

    ASSERT_TRUE(model.route_on_air_edit(at(0, 0)));
    ASSERT_EQ(model.layers[0].shots.size(), 1u);
    EXPECT_EQ(at(0, 0).id, title.id);
    EXPECT_EQ(at(0, 0).source_ref, "Old words");  // the row keeps what is on air
    EXPECT_EQ(model.rundowns[0].cues[0].picks[0].id, title.id);
    EXPECT_TRUE(obs.calls_of("create_shot").empty());
    EXPECT_TRUE(obs.calls_of("update_shot_sources").empty());
    EXPECT_TRUE(model.on_air_copies().empty());
    EXPECT_TRUE(model.stage_when_created().empty());
    EXPECT_FALSE(model.released_shots().contains(title.id));
    ASSERT_FALSE(services.statuses.empty());
    EXPECT_EQ(services.statuses.back().text,
              "Title \"Big title\" not sent to OBS: these words are more than OBS can draw (10001 characters; at most "
              "10000). Shorten them.");
    EXPECT_TRUE(services.statuses.back().error);

    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.source_ref = "New words"; });
    ASSERT_TRUE(model.route_on_air_edit(at(0, 0)));
    EXPECT_EQ(model.layers[0].shots.size(), 2u);
    EXPECT_EQ(obs.calls_of("create_shot").size(), 1u);
}

// Properties open on a shot OBS is still making: the items OBS reports afterwards are the shot's
// all the same. The row keeps them when an edit goes to a copy (staging then hides the shot's
// item in Preview), and a level alone or a box alone still goes its own way.
TEST_F(Routing, ItemsMadeAfterPropertiesOpenedStayTheShots) {
    using K = show::SourceType;
    struct Case {
        const char* name;
        K kind;
        std::string source;
        std::function<void(app::Shot&)> edit;
        Outcome outcome;
    };
    const Case cases[] = {
        {"video made smaller", K::Video, "clip.mp4",
         [](app::Shot& s) { s.placement = show::Placement::Custom{0.5f, 0.5f, 0.95f, 0.95f}; }, Outcome::Copy},
        {"video's level", K::Video, "clip.mp4", [](app::Shot& s) { s.volume = 0.4f; }, Outcome::NotRouted},
        {"camera's box", K::Camera, "dev0", [](app::Shot& s) { s.placement = moved_box; }, Outcome::HeldBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFixture::SetUp();
        model.set_layout_groups({});
        obs.calls.clear();
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
        auto shot = add(0, "Subject", c.kind, c.source);
        put_on_air(0, shot.id);
        put_in_preview(0, shot.id);
        open_properties(0);
        app::edit_shot_copy(model, 0, 0, [&](app::Shot& made) {
            made.item_a = 3;
            made.item_b = 4;
        });
        app::edit_shot_copy(model, 0, 0, c.edit);

        EXPECT_EQ(model.route_on_air_edit(at(0, 0)), c.outcome != Outcome::NotRouted);
        EXPECT_EQ(model.layers[0].shots.size(), c.outcome == Outcome::Copy ? 2u : 1u);
        EXPECT_EQ(at(0, 0).id, shot.id);
        EXPECT_EQ(at(0, 0).item_a, std::optional<app::ObsItemId>{3});
        EXPECT_EQ(at(0, 0).item_b, std::optional<app::ObsItemId>{4});
        EXPECT_EQ(model.held_program_looks().contains(shot.id), c.outcome == Outcome::HeldBox);
    }
}

TEST_F(Routing, AShotOfTheLiveGuestStageIsNeverRouted) {
    auto cam = add(0, "Stage", show::SourceType::Camera, "dev0");
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.stage_of = "host-pip:1"; });
    put_on_air(0, cam.id);
    open_properties(0);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.placement = moved_box; });
    EXPECT_FALSE(model.route_on_air_edit(at(0, 0)));
}

TEST_F(Routing, DraggingAnOnAirBoxTwiceKeepsTheFirstHeldBox) {
    auto cam = add(0, "Cam", show::SourceType::Camera, "dev0");
    put_on_air(0, cam.id);
    open_properties(0);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) {
        shot_copy.placement = show::Placement::Custom{0.1f, 0.1f, 0.4f, 0.4f};
    });
    ASSERT_TRUE(model.route_on_air_edit(at(0, 0)));
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.placement = moved_box; });
    ASSERT_TRUE(model.route_on_air_edit(at(0, 0)));
    EXPECT_EQ(model.held_program_looks().at(cam.id), show::Placement());
    EXPECT_EQ(services.statuses.size(), 2u);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) {
        shot_copy.placement = show::Placement::Fullscreen{};
    });
    ASSERT_TRUE(model.route_on_air_edit(at(0, 0)));
    EXPECT_FALSE(model.held_program_looks().contains(cam.id));
}

}  // namespace
}  // namespace show_model_test

namespace show_model_test {
namespace {

// What OBS shows: an on-air title edited in Build keeps its words on Program; the copy with the
// new words exists in OBS for Preview, to TAKE. A plain push of the same edit would have changed
// the input that Program shows.
TEST_F(Routing, ProgramKeepsShowingTheLiveShotUntilTake) {
    auto title = add(0, "Title", show::SourceType::Title, "Old words");
    model.commit_shot_edit(at(0, 0));  // not on air yet: pushed as it is
    obs.run_queue();
    put_on_air(0, title.id);
    put_in_preview(0, title.id);
    open_properties(0);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.source_ref = "New words"; });
    model.commit_shot_edit(at(0, 0));
    obs.run_queue();
    ASSERT_TRUE(obs.input_settings(title.input_name));
    EXPECT_EQ(obs.input_settings(title.input_name)->source_ref, "Old words");
    const auto& copy = at(0, 1);
    ASSERT_TRUE(obs.input_settings(copy.input_name));
    EXPECT_EQ(obs.input_settings(copy.input_name)->source_ref, "New words");

    // A box edit of an on-air camera reaches Preview only; a TAKE before the job runs drops it.
    auto cam = add(0, "Cam", show::SourceType::Camera, "dev0");
    const auto cam_index = model.layers[0].shots.size() - 1;
    put_on_air(0, cam.id);
    model.keep_edit_snapshot(at(0, cam_index));
    app::edit_shot_copy(model, 0, cam_index, [&](app::Shot& shot_copy) { shot_copy.placement = moved_box; });
    model.commit_shot_edit(at(0, cam_index));
    obs.run_queue();
    EXPECT_FALSE(obs.program_look(cam.input_name));
    EXPECT_EQ(obs.preview_look(cam.input_name), moved_box);
    app::edit_shot_copy(model, 0, cam_index, [&](app::Shot& shot_copy) {
        shot_copy.placement = show::Placement::Custom{0.3f, 0.3f, 0.3f, 0.3f};
    });
    model.commit_shot_edit(at(0, cam_index));
    obs.take();
    obs.run_queue();
    EXPECT_EQ(obs.dropped.size(), 1u);
}

}  // namespace
}  // namespace show_model_test
