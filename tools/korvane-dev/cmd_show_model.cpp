// show-model FILE: a show document opened into the show model, printed row by row with each
// shot's OBS input names and the form OBS would get; with --program/--preview R:I it stages
// shots, and with --edit R:I TEXT it edits a shot's source as Build does, printing what OBS is asked.
#include "command.h"
#include "show_document_arg.h"

#include "app/show/show_model.h"
#include "app/show_content.h"
#include "files.h"
#include "json/json.h"
#include "show/project_file.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Prints each OBS request instead of sending it.
class PrintingObs : public app::ShotObsPort {
public:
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
    void remove_scene_item(std::optional<app::ObsItemId>, std::optional<app::ObsItemId>,
                           std::optional<app::SecondInput>) override {
        std::printf("  OBS: remove scene items\n");
    }
    void remove_input(std::string input, std::optional<app::SecondInput>) override {
        std::printf("  OBS: remove input %s\n", input.c_str());
    }
    void hide_scene_item(app::SceneSide side, app::ObsItemId item) override {
        std::printf("  OBS: hide item %lld in %s\n", static_cast<long long>(item), side ? "Korvane B" : "Korvane A");
    }
    void set_item_transforms(const app::ShotId&, app::ObsItemId) override {}
    void refresh_device_lists(std::string) override {}

private:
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

std::optional<std::pair<std::size_t, std::size_t>> position(const std::string& text) {
    auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    try {
        return std::pair{std::stoul(text.substr(0, colon)), std::stoul(text.substr(colon + 1))};
    } catch (...) {
        return std::nullopt;
    }
}

void print_rows(app::ShowModel& model) {
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto& layer = model.layers[row];
        std::printf("row %zu \"%s\" tag %s priority %lld\n", row, std::string(layer.name_text()).c_str(),
                    model.layer_tag(row).value_or("-").c_str(), static_cast<long long>(layer.priority.value_or(0)));
        for (const auto& shot : layer.shots) {
            const auto ready = model.shot_for_obs(shot);
            std::printf("  %s | %s%s | volume %.3f, monitoring %s%s\n", shot.input_name.c_str(),
                        shot.background_input_name.c_str(), shot.has_second_input() ? "" : " (none)", ready.volume,
                        std::string(show::label(ready.audio_monitor)).c_str(),
                        model.is_on_air(shot.id) ? ", on air" : model.is_in_preview(shot.id) ? ", in Preview" : "");
        }
    }
}

int show_model(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    auto document = read_show_document_arg(args[0]);
    if (!document) return 1;
    PrintingObs obs;
    PrintingServices services;
    app::ShowModel model(obs, services);
    auto opened = app::open_project_file(*document, std::nullopt);
    model.set_layers(std::move(opened.content.layers));
    model.layout_groups = std::move(opened.content.layout_groups);
    model.rundowns = std::move(opened.content.rundowns);

    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        auto at = position(args[i + 1]);
        if (!at || !model.shot_id_at(at->first, at->second)) continue;
        const auto id = *model.shot_id_at(at->first, at->second);
        if (args[i] == "--program") model.program.rows[at->first] = id;
        if (args[i] == "--preview") model.preview.rows[at->first] = id;
    }
    print_rows(model);
    for (std::size_t i = 1; i + 2 < args.size(); ++i) {
        if (args[i] != "--edit") continue;
        auto at = position(args[i + 1]);
        if (!at || !model.shot_id_at(at->first, at->second)) {
            std::printf("no shot at %s\n", args[i + 1].c_str());
            return 1;
        }
        std::printf("edit %s:\n", args[i + 1].c_str());
        auto& shot = model.layers[at->first].shots[at->second];
        model.edit_snapshot = shot;
        model.edit_snapshot_of = shot.id;
        shot.source_ref = args[i + 2];
        model.commit_shot_edit(shot);
        print_rows(model);
    }
    return 0;
}

DevCommand show_model_command("show-model",
                              "show-model FILE [--program R:I] [--preview R:I] [--edit R:I TEXT]  the show in memory",
                              show_model);

}  // namespace
