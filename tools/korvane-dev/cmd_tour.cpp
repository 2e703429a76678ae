// tour read SHOW.json: the guided tour a show carries, one step a line as the show's writer writes
// it. SHOW.json is a show file (its record with the document in "content") or a bare document.
// tour start SHOW.json [--shows DIR] [--media DIR]: the copy a tour's start makes of its show and
// of the "media" folder beside it, one line a file ("copied", "kept", "renamed A -> B", "not
// replaced"), then the show's copy. DIR defaults: the Shows folder of Documents, and no media
// (a tour with media then needs --media). tour run: cmd_tour_run.cpp.
#include "command.h"
#include "input_file.h"

#include "app/onboarding/tour_copy.h"
#include "show_format/show_format.h"
#include "show_format/show_list.h"
#include "show_records/project_file.h"
#include "tour_run_command.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The document of a show file, or the text itself as a document.
korvane::Result<show::ProjectFile> tour_document(const std::string& text) {
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("content")) return show::ProjectFile::from_text(text);
    auto file = show_format::from_json(text);
    if (!file) return std::unexpected(file.error());
    if (!file->content) return show::ProjectFile{};
    return show::ProjectFile::from_value(*file->content);
}

// The start's copy: the media beside the show into its media folder, then the show over its copy.
int start_tour_copy(const std::vector<std::string>& args) {
    constexpr const char* usage = "usage: korvane-dev tour start SHOW.json [--shows DIR] [--media DIR]\n";
    std::optional<std::filesystem::path> shows, media;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return std::fputs(usage, stderr), 2;
        if (args[i] == "--shows") shows = args[i + 1];
        else if (args[i] == "--media") media = args[i + 1];
        else return std::fputs(usage, stderr), 2;
    }
    const std::filesystem::path file = args[1];
    auto read = show_format::load(file);
    if (!read) return std::fprintf(stderr, "tour: The tour's show %s couldn't be read.\n", file.c_str()), 1;
    if (!show_format::usable_show_name(read->name) || !show_format::is_tour_show(read->name))
        return std::fprintf(stderr, "tour: \"%s\" isn't a tour's show name\n", read->name.c_str()), 1;
    if (!shows) shows = show_format::shows_folder(std::nullopt);
    if (!shows) return std::fputs("tour: Couldn't find the Shows folder: give one with --shows DIR\n", stderr), 1;
    std::error_code error;
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!media && std::filesystem::exists(folder / "media", error))
        return std::fputs("tour: the tour carries media: give the media folder with --media DIR\n", stderr), 1;
    // Without media to copy, the media folder named only places a folder nothing is copied into.
    auto copied = app::copy_tour(folder, file, read->name, *shows, media.value_or(folder / "media"), false);
    if (!copied) return std::fprintf(stderr, "tour: Couldn't set up the tour: %s\n", copied.error().c_str()), 1;
    for (const auto& line : copied->lines) std::puts(app::tour_media_line_text(line).c_str());
    std::printf("show %s\n", copied->show.c_str());
    return 0;
}

DevCommand tour_command(
    "tour",
    "tour read SHOW.json | tour start SHOW.json [--shows DIR] [--media DIR] | tour run SHOW.json --tutorial DIR "
    "[--script FILE] [--seconds N]  print the show's tour steps, one a line, as the writer writes them; copy the "
    "tour's show and its media as starting the tour does, printing what was copied, kept or renamed; or run the App "
    "headless as a tutorial recording of the tour, printing each event line as it is written, with FILE's timed "
    "actions ([{\"at_ms\": N, \"do\": \"take\"|\"build_mode\"|\"show_mode\"|\"click_lit\"}]), until it closes itself",
    [](const std::vector<std::string>& args) -> int {
        if (args.size() >= 2 && args[0] == "start") return start_tour_copy(args);
        if (!args.empty() && args[0] == "run") return run_tour_headless({args.begin() + 1, args.end()});
        if (args.size() != 2 || args[0] != "read") {
            std::fputs("usage: korvane-dev tour read SHOW.json | tour start SHOW.json [--shows DIR] [--media DIR] | tour run "
                       "SHOW.json --tutorial DIR [--script FILE] [--seconds N]\n",
                       stderr);
            return 2;
        }
        auto text = read_input_text(args[1]);
        if (!text) return std::fprintf(stderr, "tour: %s\n", text.error().c_str()), 1;
        auto show = tour_document(*text);
        if (!show) return std::fprintf(stderr, "tour: %s: %s\n", args[1].c_str(), show.error().c_str()), 1;
        if (show->tour.empty()) std::puts("no tour");
        for (const auto& step : show->tour) std::puts(json::to_compact(step).c_str());
        return 0;
    });

}  // namespace
