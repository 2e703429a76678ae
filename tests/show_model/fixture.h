#pragma once
// A show model wired to the recording OBS stand-in and to services that record status lines.
#include "app/show/show_model.h"
#include "show_records/live/shot_names.h"
#include "support/recording_shot_obs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace show_model_test {

struct Status {
    std::string text;
    bool error = false;
};

// Some fields are answers a test sets (solo_links, cameras_in_cue, groups_on_program,
// live_guests_up); the others are records it reads, in the order the calls came. Services without
// an override here keep the behaviour of the base class.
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
    // The shot id is ignored: the same map is returned whichever shot is asked about.
    std::map<std::string, std::string> camera_shots_by_device(const app::ShotId&) override { return cameras_in_cue; }
    // Files and the Library.
    std::vector<std::string> words_loaded;
    std::vector<std::optional<std::string>> library_follows;
    std::vector<std::string> box_contents;   // "row/shot path"
    std::vector<std::string> media_set;      // "row/shot path"
    std::vector<std::size_t> slots_added;
    std::set<app::ShotId> groups_on_program;
    bool live_guests_up = false;

    void load_words_into_text_tab(const std::string& path) override { words_loaded.push_back(path); }
    bool follow_return_to_looks() override { return live_guests_up; }
    void sync_library_selection(const std::optional<std::string>& path) override { library_follows.push_back(path); }
    void assign_box_content(std::size_t row, std::size_t shot, const std::string& path) override {
        box_contents.push_back(std::to_string(row) + "/" + std::to_string(shot) + " " + path);
    }
    void set_shot_media(std::size_t row, std::size_t shot, const std::string& path) override {
        media_set.push_back(std::to_string(row) + "/" + std::to_string(shot) + " " + path);
    }
    void add_sound_or_badge_slot(std::size_t row) override { slots_added.push_back(row); }
    bool layout_group_on_program(const app::ShotId& group) override { return groups_on_program.contains(group); }

    // Gives an empty string when nothing was reported, so a check on statuses itself is needed to
    // tell silence from an empty message.
    std::string last_status() const { return statuses.empty() ? std::string() : statuses.back().text; }
};

class ShowFixture : public ::testing::Test {
protected:
    testing_support::RecordingShotObs obs;
    RecordingServices services;
    // Declared last because it is built from the two recorders: members are constructed in order
    // and destroyed in reverse, so both outlive it.
    app::ShowModel model{obs, services};

    void SetUp() override { model.set_layers(app::ShowModel::default_layers()); }

    // Appends a new shot to a row and returns a copy of it.
    app::Shot add(std::size_t row, const std::string& name, show::SourceType kind = show::SourceType::Title,
                  const std::string& source = "") {
        // The returned value is separate from the stored shot, so later edits in the model do not
        // show in it. Use at() to read the current state.
        auto shot = app::Shot::make(name, kind, source);
        model.add_shot(row, shot);
        return shot;
    }
    // Uses checked access, so an index past the end throws and fails the test instead of reading
    // stray memory.
    const app::Shot& at(std::size_t row, std::size_t index) const { return model.layers.at(row).shots.at(index); }
    void put_on_air(std::size_t row, const app::ShotId& id) { model.put_on_program(row, id); }
    void put_in_preview(std::size_t row, const app::ShotId& id) { model.put_in_preview(row, id); }
};

}  // namespace show_model_test
