// show-format read FILE, show-format describe FILE, shows list: show files as the application
// reads them, their descriptions, and the saved shows.
#include "command.h"
#include "input_file.h"

#include "settings/settings_file.h"
#include "show_format/show_list.h"

#include <cstdio>
#include <string>

namespace {

korvane::Result<show_format::ShowFormat> read_show_file(const std::string& path) {
    auto text = read_input_text(path);
    if (!text) return korvane::fail(text.error());
    auto format = show_format::from_json(*text);
    if (!format) return korvane::fail(path + ": " + format.error());
    return format;
}

int print_record(const show_format::ShowFormat& format) {
    auto text = format.to_json();
    if (!text) return std::fprintf(stderr, "%s\n", text.error().c_str()), 1;
    std::printf("%s\n", text->c_str());
    return 0;
}

int describe(const show_format::ShowFormat& format) {
    std::printf("name: %s\n", format.name.c_str());
    std::printf("schedule: %s\n", format.recurrence ? format.recurrence->describe().c_str() : "not on the calendar");
    std::printf("views: %s\n", format.views ? format.views->describe().c_str() : "none");
    std::string layout = "none";
    if (auto kind = format.layout_kind()) {
        if (auto* builtin = std::get_if<show_format::LayoutKind::Builtin>(&kind->value))
            layout = "built-in " + std::to_string(builtin->index) + " (" + *format.layout + ")";
        else
            layout = "custom (" + *format.layout + ")";
    }
    std::printf("layout: %s\n", layout.c_str());
    std::string places;
    for (auto place : format.guest_places()) places += (places.empty() ? "" : ", ") + std::to_string(place);
    std::printf("guest places: %s\n", places.empty() ? "none" : places.c_str());
    return 0;
}

DevCommand show_format_command(
    "show-format",
    "show-format read FILE | show-format describe FILE  a show file as the writer writes it; its schedule, "
    "views, layout kind and guest places",
    [](const std::vector<std::string>& args) -> int {
        if (args.size() != 2 || (args[0] != "read" && args[0] != "describe")) return 2;
        auto format = read_show_file(args[1]);
        if (!format) return std::fprintf(stderr, "%s\n", format.error().c_str()), 1;
        return args[0] == "read" ? print_record(*format) : describe(*format);
    });

DevCommand shows_command("shows", "shows list  the saved shows of your shows folder, \"<name>\\t<path>\"",
                         [](const std::vector<std::string>& args) -> int {
                             if (args.size() != 1 || args[0] != "list") return 2;
                             auto settings = settings::user_settings_file().load();
                             show_format::ShowSummaries summaries;
                             auto folder = show_format::shows_folder(settings.bulk_media_folder);
                             for (const auto& show : show_format::saved_shows(folder, summaries))
                                 std::printf("%s\t%s\n", show.name.c_str(), show.path.c_str());
                             return 0;
                         });

}  // namespace
