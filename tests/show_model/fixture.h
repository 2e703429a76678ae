#pragma once
// A show model wired to the recording OBS stand-in and to services that record status lines.
#include "app/show/show_model.h"
#include "app/show/shot_names.h"
#include "support/recording_shot_obs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace show_model_test {

struct Status {
    std::string text;
    bool error = false;
};

class RecordingServices : public app::ShowServices {
public:
    std::vector<Status> statuses;
    std::vector<std::string> solo_links;
    std::map<std::string, std::string> cameras_in_cue;
    int pushes = 0;

    void set_status(const std::string& text, bool error) override { statuses.push_back({text, error}); }
    void push_staging_to_obs() override { ++pushes; }
    bool is_solo_link(const std::string& text) override {
        return std::find(solo_links.begin(), solo_links.end(), text) != solo_links.end();
    }
    std::map<std::string, std::string> camera_shots_by_device() override { return cameras_in_cue; }
    std::string last_status() const { return statuses.empty() ? std::string() : statuses.back().text; }
};

class ShowFixture : public ::testing::Test {
protected:
    testing_support::RecordingShotObs obs;
    RecordingServices services;
    app::ShowModel model{obs, services};

    void SetUp() override { model.set_layers(app::ShowModel::default_layers()); }

    // Appends a new shot to a row and returns a copy of it.
    app::Shot add(std::size_t row, const std::string& name, show::SourceType kind = show::SourceType::Title,
                  const std::string& source = "") {
        auto shot = app::Shot::make(name, kind, source);
        model.layers.at(row).shots.push_back(shot);
        return shot;
    }
    app::Shot& at(std::size_t row, std::size_t index) { return model.layers.at(row).shots.at(index); }
    void put_on_air(std::size_t row, const app::ShotId& id) { model.program.rows.at(row) = id; }
    void put_in_preview(std::size_t row, const app::ShotId& id) { model.preview.rows.at(row) = id; }
};

}  // namespace show_model_test
