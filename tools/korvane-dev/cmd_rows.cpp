// rows FILE [--mics ID=NAME,...]: the row and staging queries over a show document: each row's
// kind, the audio, badge and custom-part rows, and the microphones that the given audio-input
// list (none: an empty list) does not have.
#include "command.h"
#include "printing_show_model.h"
#include "show_document_arg.h"

#include "app/show/row_queries.h"
#include "app/show_content.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// "id=Name,id2=Name 2" as audio inputs; none when an entry has no "=".
std::optional<std::vector<app::NamedDevice>> device_list(const std::string& text) {
    std::vector<app::NamedDevice> out;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        const auto eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) return std::nullopt;
        out.push_back({entry.substr(eq + 1), entry.substr(0, eq)});
        start = end + 1;
    }
    return out;
}

void print_list(const char* what, const std::vector<std::size_t>& rows) {
    std::printf("%s:", what);
    for (auto r : rows) std::printf(" %zu", r);
    std::printf("\n");
}

DevCommand rows_command(
    "rows", "rows FILE [--mics ID=NAME,...]  the row and staging queries of a show document, and its missing microphones",
    [](const std::vector<std::string>& args) -> int {
        if (args.empty()) return 2;
        std::vector<app::NamedDevice> mics;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--mics" && i + 1 < args.size()) {
                auto list = device_list(args[++i]);
                if (!list) return std::fprintf(stderr, "rows: --mics takes ID=NAME entries separated by commas\n"), 1;
                mics = std::move(*list);
            } else {
                return std::fprintf(stderr, "rows: unknown argument '%s'\n", args[i].c_str()), 2;
            }
        }
        auto document = read_show_document_arg(args[0]);
        if (!document) return 1;
        auto opened = app::open_project_file(*document, std::nullopt);
        PrintingObs obs;
        PrintingServices services;
        app::ShowModel model(obs, services);
        model.set_layers(std::move(opened.content.layers));
        const auto all = app::rows::all(model);
        const auto kinds = app::rows::row_kinds(model, all);
        static constexpr const char* kind_names[] = {"plain", "audio", "badge", "role or group"};
        for (std::size_t r = 0; r < kinds.size(); ++r)
            std::printf("row %zu \"%s\": %s\n", r, std::string(model.layers[r].name_text()).c_str(), kind_names[kinds[r]]);
        print_list("audio rows", app::rows::audio_rows(model, all));
        print_list("badge rows", app::rows::badge_rows(model, all));
        print_list("custom part rows 0", app::rows::custom_part_layers(model, all, 0));
        auto [count, missing] = app::rows::missing_microphones(model, mics);
        std::printf("live microphones: %zu\n", count);
        for (const auto& name : missing) std::printf("missing microphone: %s\n", name.c_str());
        return 0;
    });

}  // namespace
