// The pure part of a TAKE runs on the main thread between two frames: for a show of 40 rows it
// must stay well under a millisecond.
#include "own_home.h"

#include "app/show/show_model.h"
#include "app/show/group_staging.h"
#include "app/staging/silent_shot_obs.h"
#include "app/staging/scene_items.h"
#include "app/staging/take_plan.h"

#include <benchmark/benchmark.h>

namespace {


// 40 rows of 25 shots each (a large show); a layout group over five people rows; half the rows
// staged in Preview, a third on Program.
struct Show {
    static constexpr int shots_per_row = 25;

    app::SilentShotObs obs;
    app::ShowServices services;
    // Members are built in the order they are declared, so `obs` and `services` have to stay above
    // the model that is constructed from them.
    app::ShowModel model{obs, services};
    app::GroupStagingState groups;
    app::TakeState take;

    Show() {
        std::vector<app::Layer> rows(40);
        // Each shot takes two consecutive ids, so a row uses 50: shot s of row r gets 10 + 50r +
        // 2s and the next one. Row 1 starts at 60 and 61, and the last shot ends at 2009, so no id
        // repeats.
        app::ObsItemId item = 10;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            rows[r].name = "Layer " + std::to_string(r + 1);
            // Priorities fall from 40 for the first row to 1 for the last, so no two rows tie.
            rows[r].priority = static_cast<std::int64_t>(40 - r);
            if (r < 5) rows[r].role = r == 0 ? show::LayerRole{show::LayerRole::Host{}}
                                             : show::LayerRole{show::LayerRole::Guest{static_cast<std::uint32_t>(r)}};
            if (r >= 5 && r < 10) rows[r].group = "Show Title";
            for (int s = 0; s < shots_per_row; ++s) {
                auto shot = app::Shot::make("Shot " + std::to_string(r) + "/" + std::to_string(s),
                                            show::SourceType::Image, "");
                shot.item_a = item++;
                shot.item_b = item++;
                rows[r].shots.push_back(shot);
            }
        }
        // The rows are moved away here, so the code below reads shots and their ids through
        // `model.layers`.
        model.set_layers(std::move(rows));
        app::LayoutGroup group;
        group.preset = "Panel";
        for (std::uint32_t g = 0; g < 5; ++g) {
            app::GroupPart part;
            // Matches the roles given above: part g has the role of row g and shows that row's
            // first shot.
            part.part = g == 0 ? show::LayoutPart{show::LayoutPart::Host{}} : show::LayoutPart{show::LayoutPart::Guest{g}};
            part.shot = model.layers[g].shots[0].id;
            group.order.push_back(part.part);
            group.parts.push_back(part);
        }
        model.pin_group(group.id);
        model.add_group(group);
        for (std::size_t r = 0; r < 40; ++r) {
            if (r % 2 == 0 || r < 5) model.put_in_preview(r, model.layers[r].shots[r % 3].id);
            // Here r % 3 is 0, so this is shot 1, while Preview was given shot 0 in rows such as
            // 0, 3 and 6: those rows have a different shot on each side.
            if (r % 3 == 0) model.put_on_program(r, model.layers[r].shots[(r + 1) % 3].id);
        }
        model.put_in_preview(0, model.layers[0].shots[0].id);
    }
};

void BM_TakePlanning40RowsOf25Shots(benchmark::State& state) {
    Show show;
    const app::SceneFacts facts{std::optional<app::ObsItemId>(1), {}};
    for (auto _ : state) {
        auto plan = app::plan_take(show.model, show.take);
        auto going_on_air = app::scene_lists(show.model, show.groups, plan.merged, app::scene_b, false, facts);
        // The handover works on a fresh copy, so every iteration starts from the same
        // `show.groups`; the copying is timed too.
        auto groups = show.groups;
        app::hand_over_groups_before_take(show.model, groups);
        auto other = app::scene_lists(show.model, groups, plan.merged, app::scene_a, true, facts);
        benchmark::DoNotOptimize(going_on_air);
        benchmark::DoNotOptimize(other);
    }
}
BENCHMARK(BM_TakePlanning40RowsOf25Shots)->Unit(benchmark::kMicrosecond);

}  // namespace
