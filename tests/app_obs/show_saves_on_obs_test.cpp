// A show's shots made and removed through the App hold OBS's saves through the companion plugin:
// OBS writes its scene collection once the run of jobs is over, not once a job.
#include "app_on_obs.h"

#include "app/show/show_content.h"
#include "app/show/show_model.h"
#include "app/show_files/show_file_desk.h"
#include "show_format/show_format.h"
#include "support/eventually.h"

namespace {

using namespace app_obs_test;

using ShowSavesOnObs = AppOnObsWith<true>;

constexpr std::size_t box_count = 100;  // four of the App's jobs

std::filesystem::path save_boxes(const std::filesystem::path& path) {
    app::ShowContent content;
    content.layers.resize(box_count / 25);
    for (std::size_t i = 0; i < box_count; ++i) {
        auto& layer = content.layers[i / 25];
        layer.name = "Row " + std::to_string(i / 25 + 1);
        auto shot = app::Shot::make("Box " + std::to_string(i + 1), show::SourceType::Image, "");
        shot.image_mode = show::ImageMode::SolidColor;
        shot.solid_color = {0, static_cast<std::uint8_t>(i), 255};
        layer.shots.push_back(std::move(shot));
    }
    show_format::ShowFormat record;
    record.name = "Boxes";
    record.content = app::build_project_file(content, std::nullopt).to_value();
    EXPECT_TRUE(show_format::save(record, path));
    return path;
}

TEST_F(ShowSavesOnObs, OpeningAndEmptyingABigShowLeaveOBSsSaveToTheirLastJob) {
    app->show_file_desk().open_show_checked(save_boxes(folder.path() / "Boxes.json"));
    ASSERT_EQ(show().layers.size(), box_count / 25);
    const auto first = show().layers.front().shots.front().input_name;
    const auto last = show().layers.back().shots.back().input_name;
    const auto& saved = instance();
    bool saved_while_made = false;
    ASSERT_TRUE(frames_until(
        [&] {
            std::size_t made = 0;
            for (const auto& layer : show().layers)
                for (const auto& shot : layer.shots) made += shot.item_a && shot.item_b;
            // The first job's shots stay out of the file while the later jobs run.
            if (made < box_count && saved.saved_has_source(first)) saved_while_made = true;
            return made == box_count;
        },
        120s))
        << "OBS never made every shot";
    EXPECT_FALSE(saved_while_made) << "OBS saved its collection while the App made the show's shots";
    // Well within the lease: the last job let go.
    EXPECT_TRUE(test_support::eventually([&] { return saved.saved_has_source(first) && saved.saved_has_source(last); }, 10s))
        << "OBS didn't save once the shots were made";

    app->show_file_desk().clear_show();
    EXPECT_TRUE(frames_until([&] { return obs->handle()->scene_job_count()->idle(); }));
    EXPECT_TRUE(test_support::eventually([&] { return !saved.saved_has_source(first) && !saved.saved_has_source(last); }, 10s))
        << "OBS didn't save once the shots were removed";
}

}  // namespace
