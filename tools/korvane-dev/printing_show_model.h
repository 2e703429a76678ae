/*
 * Lets the show model run without OBS: the port says it is not connected and writes the requests
 * it reports as indented lines on standard output, and the services do the same with status
 * messages. PrintedShow ties both to one model, so a change to that model can be read as the list
 * of requests it led to. The request methods return nothing, so the model gets no result back from
 * them.
 */
#pragma once
// The show model's OBS port and services for korvane-dev: every OBS request and status line is
// printed instead of sent.
#include "app/show/show_model.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Prints each OBS request instead of sending it.
class PrintingObs : public app::ShotObsPort {
public:
    // The answers here are fixed: not connected, program not on B, and a default-made canvas size.
    bool is_connected() const override { return false; }
    bool program_is_b() const override { return false; }
    app::Canvas canvas_size() const override { return {}; }
    void create_shot(const app::Shot& shot, std::optional<app::CreateOption>) override {
        std::printf("  OBS: create shot %s (%s)\n", shot.input_name.c_str(), shot.source_ref.c_str());
    }
    void update_shot_sources(const app::Shot& shot, std::vector<app::SceneSide> sides) override {
        std::printf("  OBS: update %s (%s) in %s\n", shot.input_name.c_str(), shot.source_ref.c_str(), sides_text(sides).c_str());
    }
    void apply_shot_look(const app::Shot& shot, std::vector<app::SceneSide> sides, std::optional<show::Placement>,
                         bool) override {
        std::printf("  OBS: look of %s in %s\n", shot.input_name.c_str(), sides_text(sides).c_str());
    }
    void remove_shot(std::string input, std::optional<app::ObsItemId>, std::optional<app::ObsItemId>,
                     std::optional<app::SecondInput>) override {
        std::printf("  OBS: remove shot %s\n", input.c_str());
    }
    // The ids are left out of the line, so two removals look alike in the output.
    void remove_scene_item(std::optional<app::ObsItemId>, std::optional<app::ObsItemId>,
                           std::optional<app::SecondInput>) override {
        std::printf("  OBS: remove scene items\n");
    }
    void remove_input(std::string input, std::optional<app::SecondInput>) override {
        std::printf("  OBS: remove input %s\n", input.c_str());
    }
    void hide_scene_item(app::SceneSide side, app::ObsItemId item) override {
        // The cast makes the id fit %lld whatever integer type ObsItemId is.
        std::printf("  OBS: hide item %lld in %s\n", static_cast<long long>(item), side ? "Korvane B" : "Korvane A");
    }
    // Prints nothing, so a transform request leaves no trace in the output; refresh_device_lists
    // is silent too.
    void set_item_transforms(const app::ShotId&, app::ObsItemId) override {}
    void apply_masks(const app::Shot& shot, std::vector<app::SceneSide> sides) override {
        std::printf("  OBS: masks of %s in %s\n", shot.input_name.c_str(), sides_text(sides).c_str());
    }
    void refresh_device_lists(std::string) override {}

private:
    // Joins the scene names in the order given: a false side and then a true one give "Korvane A,
    // Korvane B", and an empty list gives an empty text.
    static std::string sides_text(const std::vector<app::SceneSide>& sides) {
        std::string text;
        for (auto side : sides) text += std::string(text.empty() ? "" : ", ") + (side ? "Korvane B" : "Korvane A");
        return text;
    }
};

class PrintingServices : public app::ShowServices {
public:
    void set_status(const std::string& text, bool error) override {
        std::printf("  status%s: %s\n", error ? " (error)" : "", text.c_str());
    }
};

// A show document's rows in a model whose OBS requests and status lines print; none (after the
// message) when the file can't be read.
struct PrintedShow {
    // The port and the services stand before the model because members are built in this order:
    // both exist when the model is given them, and both are destroyed after it.
    PrintingObs obs;
    PrintingServices services;
    app::ShowModel model{obs, services};
};
std::unique_ptr<PrintedShow> printed_show_rows(const std::string& file);
