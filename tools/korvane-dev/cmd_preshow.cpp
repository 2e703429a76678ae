// preshow checks FILE [--audio-inputs JSON] [--media DIR] [--room NAME] [--png PNG [--expanded]]:
// the open show's own checks for a show file, as "ICON TITLE: DETAIL" (✓ ⚠ ✗ … – for Ok,
// Warning, Failed, Checking and Neutral). Nothing is staged and both buses stand at 0 dB, as
// right after opening; the microphones row needs OBS's audio inputs (JSON: [{"id", "name"}]);
// relative media resolve under DIR (default: the show file's folder); the guest room rows take
// NAME as the room, not started yet. --png draws the Pre-show window's checks box as it shows
// them (opened to every row with --expanded) into a picture through a hidden window.
#include "command.h"
#include "input_file.h"
#include "printing_show_model.h"
#include "show_document_arg.h"

#include "app/harness/panel_runner.h"
#include "app/onboarding/preshow_checks_box.h"
#include "app/onboarding/preshow_checks.h"
#include "app/show/show_content.h"
#include "app/show/show_model.h"
#include "app/show/media_gathering.h"
#include "app/show/show_tidying.h"
#include "show_format/show_format.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <string>
#include <vector>

namespace {

// OBS's audio inputs as a JSON list of {"id", "name"}; a message when the text is not one.
std::optional<std::vector<app::NamedDevice>> audio_inputs_from(const std::string& text, std::string& why) {
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        why = std::string("--audio-inputs isn't JSON: ") + e.what();
        return std::nullopt;
    }
    if (!list.is_array()) {
        why = "--audio-inputs must be a list of {\"id\", \"name\"}";
        return std::nullopt;
    }
    std::vector<app::NamedDevice> devices;
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("id") || !entry.at("id").is_string()) {
            why = "each of --audio-inputs needs an \"id\" text";
            return std::nullopt;
        }
        const std::string id = entry.at("id").get<std::string>();
        const bool named = entry.contains("name") && entry.at("name").is_string();
        devices.push_back({named ? entry.at("name").get<std::string>() : id, id});
    }
    return devices;
}

// The Pre-show window's checks box, as wide as the window, with the pointer over the first
// row of the box so its tooltip shows too.
int draw_checks_box(const std::vector<app::StatusCheck>& rows, bool expanded, const std::filesystem::path& png) {
    PanelRunner runner(960, 360, png);
    if (runner.failure()) return std::fprintf(stderr, "preshow: %s\n", runner.failure()->c_str()), 1;
    app::ui::Recorder drawn;
    // The show on its own: no machine here to have issues.
    auto body = [&] { app::preshow_checks_section(rows, {}, expanded); };
    runner.pointer(ImVec2(30, 89), false);
    // A tooltip sizes itself on its first frame and shows from the next.
    for (int frame = 0; frame < 3; ++frame) runner.frame(body, drawn);
    return runner.write_png() ? 0 : 1;
}

DevCommand preshow_command(
    "preshow",
    "preshow checks FILE [--audio-inputs JSON] [--media DIR] [--room NAME] [--png PNG [--expanded]]  print the "
    "show's own checks as \"ICON TITLE: DETAIL\"; JSON lists OBS's audio inputs as [{\"id\", \"name\"}] (left out: "
    "not known), DIR is where relative media resolve (default: the file's folder), NAME the guest room; PNG gets the "
    "Pre-show window's checks box, every row with --expanded",
    [](const std::vector<std::string>& args) -> int {
        if (args.size() < 2 || args[0] != "checks")
            return std::fprintf(stderr, "preshow: usage: preshow checks FILE [--audio-inputs JSON] [--media DIR] "
                                        "[--room NAME] [--png PNG [--expanded]]\n"),
                   2;
        const std::string file = args[1];
        std::optional<std::vector<app::NamedDevice>> audio_inputs;
        std::error_code ignored;
        std::optional<std::filesystem::path> media = std::filesystem::absolute(file, ignored).parent_path();
        app::PreshowFacts facts;
        std::optional<std::filesystem::path> png;
        bool expanded = false;
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--audio-inputs" && i + 1 < args.size()) {
                std::string why;
                audio_inputs = audio_inputs_from(args[++i], why);
                if (!audio_inputs) return std::fprintf(stderr, "preshow: %s\n", why.c_str()), 1;
            } else if (args[i] == "--media" && i + 1 < args.size()) {
                media = std::filesystem::path(args[++i]);
            } else if (args[i] == "--room" && i + 1 < args.size()) {
                facts.room = args[++i];
            } else if (args[i] == "--png" && i + 1 < args.size()) {
                png = std::filesystem::path(args[++i]);
            } else if (args[i] == "--expanded") {
                expanded = true;
            } else {
                return std::fprintf(stderr, "preshow: unknown argument '%s'\n", args[i].c_str()), 2;
            }
        }
        auto document = read_show_document_arg(file);
        if (!document) return 1;
        // A show file carries the layout and cast the layers are matched against; a bare
        // document doesn't.
        std::optional<show_format::ShowFormat> format;
        if (auto text = read_input_text(file))
            if (auto record = show_format::from_json(*text); record && record->content) format = std::move(*record);
        if (format) facts.format = &*format;

        auto opened = app::open_project_file(*document, media);
        PrintingObs obs;
        PrintingServices services;
        app::ShowModel model(obs, services);
        // As opening does: shots of one source share its OBS input.
        app::link_shared_inputs(opened.content.layers);
        model.set_layers(std::move(opened.content.layers));
        model.set_rundowns(std::move(opened.content.rundowns));
        if (audio_inputs) model.take_device_list(obs::InputRole::Microphone, std::move(*audio_inputs));
        facts.missing_media = app::MissingMedia::collect(model.layers);
        const auto rows = app::preshow_rows(model, facts);
        for (const auto& row : rows) {
            const std::string detail = app::check_detail(row.state);
            std::printf("%s %s%s%s\n", std::string(app::check_icon(row.state)).c_str(), row.title.c_str(),
                        detail.empty() ? "" : ": ", detail.c_str());
        }
        return png ? draw_checks_box(rows, expanded, *png) : 0;
    });

}  // namespace
