// pack SHOW.json OUT.zip [--media DIR] [--cache DIR], unpack PACK.zip [--shows DIR] [--media DIR]
// [--cache DIR]: a saved show packed for travel as File › Pack Show for Travel… does, and a
// pack unpacked as File › Unpack a Travel Pack… does.
#include "command.h"

#include "app/onboarding/default_folders.h"
#include "base/build_info.h"
#include "base/unicode_text.h"
#include "platform/paths.h"
#include "settings/settings_file.h"
#include "show_format/show_format.h"
#include "show_format/show_list.h"
#include "show_records/project_file.h"
#include "travel_pack/export.h"
#include "travel_pack/import.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The positional arguments and "--name VALUE" options; none when an option is unknown or has
// no value, or the count of positional arguments is wrong.
struct TravelArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
};

std::optional<TravelArgs> travel_args(const std::vector<std::string>& args, std::size_t positional,
                                      std::initializer_list<std::string_view> known) {
    TravelArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (!arg.starts_with("--")) {
            parsed.positional.push_back(arg);
            continue;
        }
        if (std::find(known.begin(), known.end(), arg) == known.end() || i + 1 >= args.size()) return std::nullopt;
        parsed.options[arg] = args[++i];
    }
    if (parsed.positional.size() != positional) return std::nullopt;
    return parsed;
}

std::optional<std::string> travel_option(const TravelArgs& args, const std::string& name) {
    auto found = args.options.find(name);
    if (found == args.options.end()) return std::nullopt;
    return found->second;
}

// Prints the pack's files as they are in the archive, in archive order.
void print_entries(const fs::path& pack) {
    int error = 0;
    zip_t* zip = zip_open(pack.c_str(), ZIP_RDONLY, &error);
    if (!zip) return;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        const std::string name = st.name;
        if (name == "pack.json" || name == "show.json") continue;
        std::printf("entry %s %llu\n", name.c_str(), static_cast<unsigned long long>(st.size));
    }
    zip_discard(zip);
}

int pack(const TravelArgs& args) {
    const fs::path show_file = args.positional[0];
    const fs::path destination = args.positional[1];
    auto record = show_format::load(show_file);
    if (!record) {
        std::fprintf(stderr, "%s: %s\n", show_file.c_str(), record.error().c_str());
        return 1;
    }
    // The Media Library folder: as given, else the folder holding the show file.
    const fs::path media_root = travel_option(args, "--media").value_or(show_file.parent_path().empty() ? fs::path(".").string()
                                                                                                 : show_file.parent_path().string());
    const fs::path media_folder = show::ProjectFile::media_folder_in(media_root, show_file);
    const fs::path cache = travel_option(args, "--cache").value_or(paths::app_cache_dir().string());
    std::atomic<bool> cancel = false;
    auto summary = travel_pack::export_pack(*record, media_folder, cache, destination,
                                            "Korvane " + std::string(build_info::version), {}, cancel);
    if (!summary) {
        std::fprintf(stderr, "%s\n", summary.error().c_str());
        return 1;
    }
    print_entries(destination);
    for (const auto& path : summary->missing) std::printf("missing %s\n", path.c_str());
    std::printf("packed %llu files\n", static_cast<unsigned long long>(summary->files));
    return 0;
}

int unpack(const TravelArgs& args) {
    const fs::path pack_file = args.positional[0];
    const auto settings = settings::user_settings_file().load();
    // The settings' Shows folder, named but not made: the import makes it only once the pack
    // passed its checks, so a refused pack leaves nothing behind.
    std::optional<fs::path> shows;
    if (auto given = travel_option(args, "--shows")) shows = *given;
    else shows = show_format::shows_folder_place(settings.bulk_media_folder);
    if (!shows) {
        std::fprintf(stderr, "Couldn't find the Shows folder - set the bulk media folder in Settings.\n");
        return 1;
    }
    // The Media Library folder: as given, else the settings', else where the App's first run puts it.
    std::optional<fs::path> media;
    if (auto given = travel_option(args, "--media")) media = *given;
    else if (settings.media_folder && !unicode_text::is_blank(*settings.media_folder))
        media = fs::path(std::string(unicode_text::trim(*settings.media_folder)));
    else media = app::default_media_folder_place();
    if (!media) {
        std::fprintf(stderr, "Set a Media Library folder first (Settings).\n");
        return 1;
    }
    const fs::path cache = travel_option(args, "--cache").value_or(paths::app_cache_dir().string());
    std::atomic<bool> cancel = false;
    auto summary = travel_pack::import(pack_file, *shows, *media, cache, settings.recording_room_bytes(), {}, cancel);
    if (!summary) {
        std::fprintf(stderr, "%s\n", summary.error().c_str());
        return 1;
    }
    std::printf("show %s %s\n", summary->show_name.c_str(), summary->show_path.c_str());
    std::printf("copied %llu\n", static_cast<unsigned long long>(summary->copied));
    std::printf("already here %llu\n", static_cast<unsigned long long>(summary->already_here));
    for (const auto& [packed, stored] : summary->new_names) std::printf("renamed %s -> %s\n", packed.c_str(), stored.c_str());
    for (const auto& path : summary->missing) std::printf("missing %s\n", path.c_str());
    return 0;
}

DevCommand pack_command("pack",
                        "pack SHOW.json OUT.zip [--media DIR] [--cache DIR]  a saved show packed for travel (media: "
                        "the Media Library folder, default the show file's folder)",
                        [](const std::vector<std::string>& args) -> int {
                            auto parsed = travel_args(args, 2, {"--media", "--cache"});
                            return parsed ? pack(*parsed) : 2;
                        });

DevCommand unpack_command("unpack",
                          "unpack PACK.zip [--shows DIR] [--media DIR] [--cache DIR]  a travel pack unpacked as the "
                          "File menu does",
                          [](const std::vector<std::string>& args) -> int {
                              auto parsed = travel_args(args, 1, {"--shows", "--media", "--cache"});
                              return parsed ? unpack(*parsed) : 2;
                          });

}  // namespace
