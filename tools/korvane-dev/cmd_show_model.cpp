// show-model FILE: a show document opened into the show model, printed row by row with each
// shot's OBS input names and the form OBS would get; with --program/--preview R:I it stages
// shots, and with --edit R:I TEXT it edits a shot's source as Build does, printing what OBS is asked.
#include "command.h"
#include "printing_show_model.h"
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
