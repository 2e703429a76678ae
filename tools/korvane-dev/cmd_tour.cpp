// tour read SHOW.json: the guided tour a show carries, one step a line as the show's writer writes
// it. SHOW.json is a show file (its record with the document in "content") or a bare document.
#include "command.h"
#include "input_file.h"

#include "show_format/show_format.h"
#include "show_records/project_file.h"

#include <nlohmann/json.hpp>

#include <cstdio>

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

DevCommand tour_command(
    "tour", "tour read SHOW.json  print the show's tour steps, one a line, as the writer writes them",
    [](const std::vector<std::string>& args) -> int {
        if (args.size() != 2 || args[0] != "read") {
            std::fputs("usage: korvane-dev tour read SHOW.json\n", stderr);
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
