// show open FILE, show media-ref REF: a show's content opened as the application opens it, and
// where a stored media reference leads.
#include "command.h"
#include "show_document_arg.h"

#include "app/show/show_content.h"
#include "json/json.h"
#include "platform/files.h"
#include "show_records/project_file.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// "--media-folder DIR" among the arguments after the first `skip`.
std::optional<fs::path> media_folder(const std::vector<std::string>& args, std::size_t skip) {
    // The first --media-folder wins and other words are passed over. The bound i + 1 keeps the
    // read of the value inside the list, so the option as the last word counts as not given.
    for (std::size_t i = skip; i + 1 < args.size(); ++i)
        if (args[i] == "--media-folder") return fs::path(args[i + 1]);
    return std::nullopt;
}

// The folder is optional: without the option, base is empty and is handed on like that. The same
// base serves opening and building the file again, so the "saved again" text rests on the folder
// the references were opened with.
int open_show(const std::vector<std::string>& args) {
    auto document = read_show_document_arg(args[1]);
    if (!document) return 1;
    auto base = media_folder(args, 2);
    auto opened = app::open_project_file(*document, base);
    // Shots and cues are totals over all layers and rundowns: two layers with 3 and 1 shots print
    // "rows 2, shots 4".
    std::size_t shots = 0, cues = 0;
    for (const auto& layer : opened.content.layers) shots += layer.shots.size();
    for (const auto& rundown : opened.content.rundowns) cues += rundown.cues.size();
    std::printf("rows %zu, shots %zu, layout groups %zu, rundowns %zu, cues %zu, tour steps %zu\n",
                opened.content.layers.size(), shots, opened.content.layout_groups.size(),
                opened.content.rundowns.size(), cues, opened.content.tour.size());
    std::printf("picks that named nothing: %zu; media references refused: %zu\n", opened.dropped_picks,
                opened.refused_media);
    for (const auto& layer : opened.content.layers)
        for (const auto& shot : layer.shots)
            std::printf("  %s  %s\n", shot.name.c_str(), shot.source_ref.c_str());
    std::printf("saved again:\n%s\n", json::print_pretty(app::build_project_file(opened.content, base).to_value()).c_str());
    return 0;
}

int media_ref(const std::vector<std::string>& args) {
    // A refused reference is printed to stdout, like a resolved one, so a script has to tell them
    // apart by the exit code, 1 or 0.
    auto resolved = show::ProjectFile::resolve_cache_ref(args[1], media_folder(args, 2));
    if (!resolved) {
        std::printf("refused: %s\n", resolved.error().c_str());
        return 1;
    }
    std::printf("%s\n", resolved->c_str());
    return 0;
}

DevCommand show_command("show",
                        "show open FILE [--media-folder DIR] | show media-ref REF [--media-folder DIR]  "
                        "open a show's content as the application does; resolve a media reference",
                        [](const std::vector<std::string>& args) -> int {
                            // The size test guards args[0] here and args[1] inside both handlers,
                            // which read it without a check of their own.
                            if (args.size() >= 2 && args[0] == "open") return open_show(args);
                            if (args.size() >= 2 && args[0] == "media-ref") return media_ref(args);
                            return 2;
                        });

}  // namespace
