// The Library's "In use" column kept between frames: made again after each kind of change the
// usage reads (a shot added or removed, a file changed, a cue, a take into Preview or Program),
// and not made again on a frame where nothing changed.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/show/library_usage.h"
#include "app/library/media_library.h"

#include <functional>

namespace show_model_test {
namespace {

class UsageCache : public ShowFixture {
protected:
    app::LibraryUsageCache cache;
};

TEST_F(UsageCache, EachKindOfChangeMakesTheUsageAgainAndAQuietFrameDoesNot) {
    const auto first = add(0, "First", show::SourceType::Image, "/m/a.png");
    const auto second = add(1, "Second", show::SourceType::Image, "/m/b.png");
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a shot added", [&] { add(1, "Third", show::SourceType::Image, "/m/c.png"); }},
        {"a shot removed", [&] { app::edit_layer_copy(model, 1, [](app::Layer& row) { row.shots.pop_back(); }); }},
        {"a shot's file changed",
         [&] { app::edit_shot_copy(model, 0, 0, [](app::Shot& shot) { shot.source_ref = "/m/other.png"; }); }},
        {"a shot renamed", [&] { app::edit_shot_copy(model, 0, 0, [](app::Shot& shot) { shot.name = "Renamed"; }); }},
        {"a cue showing a shot",
         [&] {
             auto rundowns = model.rundowns;
             rundowns.resize(1);
             rundowns[0].cues.emplace_back().picks = {{app::CuePick::Kind::Shot, second.id}};
             model.set_rundowns(std::move(rundowns));
         }},
        {"the rundown in view", [&] { model.show_rundown(1); }},
        {"a group holding a shot",
         [&] {
             app::LayoutGroup group;
             group.parts.emplace_back().shot = first.id;
             model.add_group(std::move(group));
         }},
        {"a shot into Preview", [&] { put_in_preview(0, first.id); }},
        {"a shot on Program", [&] { put_on_air(1, second.id); }},
        {"Program cleared", [&] { model.put_on_program(1, std::nullopt); }},
        {"a row's kind", [&] { app::edit_layer_copy(model, 0, [](app::Layer& row) { row.badge = true; }); }},
    };
    EXPECT_EQ(cache.get(model), app::library_usage(model));
    auto made = cache.made();
    EXPECT_EQ(made, 1u);
    for (const auto& [what, change] : changes) {
        EXPECT_EQ(cache.get(model), app::library_usage(model)) << "before " << what;
        EXPECT_EQ(cache.made(), made) << "a quiet frame before " << what << " made the usage again";
        change();
        EXPECT_EQ(cache.get(model), app::library_usage(model)) << what;
        EXPECT_EQ(cache.made(), ++made) << what << " did not make the usage again";
        EXPECT_EQ(cache.fingerprint(), app::usage_fingerprint(app::library_usage(model), nullptr)) << what;
    }
}

// The show is compared with the kept copy only when the model's revision moved; a change undone
// by hand moves it twice and still equals the copy, so the usage is not made again.
TEST_F(UsageCache, AChangeUndoneByHandKeepsTheUsage) {
    add(0, "First", show::SourceType::Image, "/m/a.png");
    (void)cache.get(model);
    const auto made = cache.made();
    app::edit_shot_copy(model, 0, 0, [](app::Shot& shot) { shot.name = "Renamed"; });
    app::edit_shot_copy(model, 0, 0, [](app::Shot& shot) { shot.name = "First"; });
    EXPECT_EQ(cache.get(model), app::library_usage(model));
    EXPECT_EQ(cache.made(), made);
}

TEST_F(UsageCache, TheKeptUsageFollowsCuesAndStaging) {
    const auto shot = add(0, "Logo", show::SourceType::Image, "/m/logo.png");
    const auto& usage = [&]() -> const library_table::Usage& { return cache.get(model).at("/m/logo.png"); };
    EXPECT_EQ(usage().cue_badge, "G1");
    EXPECT_EQ(usage().state, 0);
    {
        auto rundowns = model.rundowns;
        rundowns.resize(1);
        model.set_rundowns(std::move(rundowns));
    }
    app::edit_rundown_copy(model, 0, [&](app::Rundown& rundown_copy) {
        rundown_copy.cues.emplace_back().picks = {{app::CuePick::Kind::Shot, shot.id}};
    });
    EXPECT_EQ(usage().cue_badge, "Cue 1");
    put_in_preview(0, shot.id);
    EXPECT_EQ(usage().state, 1);
    put_on_air(0, shot.id);
    EXPECT_EQ(usage().state, 2);
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
    EXPECT_TRUE(cache.get(model).empty());
}

}  // namespace
}  // namespace show_model_test
