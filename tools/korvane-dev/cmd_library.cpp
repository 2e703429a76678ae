// probe, library: a media file measured as the Library measures it, and the Library of a media
// folder listed, measured, renamed and trashed through the App's own library code, its rows
// printed in table order.
#include "command.h"

#include "app/library/media_library.h"
#include "library/media_info.h"
#include "library/probe.h"
#include "library_table/library_item.h"
#include "library_table/library_tab_state.h"
#include "media/media_kind.h"
#include "paths.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace {

namespace fs = std::filesystem;

std::optional<library_table::CanvasSize> canvas_arg(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    try {
        std::size_t used_w = 0, used_h = 0;
        const float w = std::stof(text.substr(0, x), &used_w);
        const float h = std::stof(text.substr(x + 1), &used_h);
        if (used_w != x || used_h != text.size() - x - 1 || !(w > 0) || !(h > 0)) return std::nullopt;
        return library_table::CanvasSize{w, h};
    } catch (...) {
        return std::nullopt;
    }
}

DevCommand probe("probe", "probe FILE                          a media file's information, as the info file writes it",
                 [](const std::vector<std::string>& args) -> int {
                     if (args.size() != 1) return 2;
                     const fs::path file(args[0]);
                     std::error_code ec;
                     if (!fs::is_regular_file(file, ec)) {
                         std::fprintf(stderr, "probe: %s is not a file\n", args[0].c_str());
                         return 1;
                     }
                     const auto kind = media::media_kind_of(file);
                     if (!kind) {
                         std::fprintf(stderr, "probe: %s is not a media file (its extension names no kind)\n",
                                      args[0].c_str());
                         return 1;
                     }
                     const auto size = fs::file_size(file, ec);
                     struct stat file_stat {};
                     const auto seconds = ::stat(file.c_str(), &file_stat) == 0 ? file_stat.st_mtim.tv_sec : 0;
                     auto info = library::probe_media_file(file, *kind, size, seconds < 0 ? 0 : seconds, std::nullopt);
                     if (!info) {
                         std::fprintf(stderr, "probe: %s\n", info.error().c_str());
                         return 1;
                     }
                     library::InfoFile whole;
                     whole.files.emplace(file.filename().string(), *info);
                     std::printf("%s\n", library::info_file_text(whole).c_str());
                     return 0;
                 });

// A file named relative to the folder; one that would leave it is refused.
std::optional<fs::path> inside(const fs::path& folder, const std::string& relative) {
    auto joined = paths::join_relative(folder, relative);
    if (!joined) {
        std::fprintf(stderr, "library: %s: %s\n", relative.c_str(), joined.error().c_str());
        return std::nullopt;
    }
    return *joined;
}

struct LibraryArgs {
    fs::path folder;
    std::optional<library_table::CanvasSize> canvas;
    std::vector<library_table::LibraryAction> actions;
    library_table::SortColumn sort = library_table::SortColumn::Name;
    std::optional<bool> descending;
    bool refused = false;  // a file named outside the folder
};

std::optional<LibraryArgs> library_args(const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    LibraryArgs out;
    out.folder = fs::absolute(args[0]);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto& arg = args[i];
        const bool has_one = i + 1 < args.size();
        if (arg == "--canvas" && has_one) {
            out.canvas = canvas_arg(args[++i]);
            if (!out.canvas) return std::nullopt;
        } else if (arg == "--rename" && i + 2 < args.size()) {
            auto file = inside(out.folder, args[i + 1]);
            if (file) out.actions.push_back(library_table::action::Rename{*file, args[i + 2]});
            else out.refused = true;
            i += 2;
        } else if (arg == "--trash" && has_one) {
            auto file = inside(out.folder, args[++i]);
            if (file) out.actions.push_back(library_table::action::MoveToTrash{*file});
            else out.refused = true;
        } else if (arg == "--sort" && has_one) {
            const auto& name = args[++i];
            if (name == "name") out.sort = library_table::SortColumn::Name;
            else if (name == "shape") out.sort = library_table::SortColumn::Shape;
            else if (name == "length") out.sort = library_table::SortColumn::Length;
            else if (name == "inuse") out.sort = library_table::SortColumn::InUse;
            else return std::nullopt;
        } else if (arg == "--desc") {
            out.descending = true;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

DevCommand library_command(
    "library",
    "library DIR [--canvas WxH] [--rename REL NAME]… [--trash REL]… [--sort name|shape|length|inuse [--desc]]\n"
    "                                    the Library of DIR as the open show's media folder",
    [](const std::vector<std::string>& args) -> int {
        const auto parsed = library_args(args);
        if (!parsed) return 2;
        if (parsed->refused) return 1;
        std::error_code ec;
        if (!fs::is_directory(parsed->folder, ec)) {
            std::fprintf(stderr, "library: %s is not a folder\n", parsed->folder.c_str());
            return 1;
        }
        app::MediaLibrary library([](const std::string& text, bool error) {
            std::printf("%s: %s\n", error ? "error" : "status", text.c_str());
        });
        library.rescan_show(parsed->folder);
        while (library.busy()) {
            library.intake(std::chrono::steady_clock::now());
            if (library.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::printf("measured: %zu file%s\n", library.files_sent_to_measure, library.files_sent_to_measure == 1 ? "" : "s");
        for (const auto& requested : parsed->actions) {
            if (const auto* rename = std::get_if<library_table::action::Rename>(&requested))
                library.rename(rename->path, rename->name, [](const fs::path& folder) { return folder.string(); });
            else if (const auto* trash = std::get_if<library_table::action::MoveToTrash>(&requested))
                library.move_to_trash({trash->path});
        }
        library.refresh_rows({}, app::usage_fingerprint({}, nullptr), nullptr);
        library.tab.sort_column = parsed->sort;
        library.tab.sort_descending = parsed->descending.value_or(false);
        library.tab.update_view(std::nullopt, parsed->canvas);
        for (const auto index : library.tab.view) {
            const auto& item = library.tab.items[index];
            const auto cells = library_table::row_cells(item, parsed->canvas);
            std::printf("row: %s | %s | %s | %s | %s\n", item.display_name.c_str(), cells.shape.c_str(), cells.fit.c_str(),
                        cells.length.c_str(), cells.in_use.c_str());
        }
        return 0;
    });

}  // namespace
