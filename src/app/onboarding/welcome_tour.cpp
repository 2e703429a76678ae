/*
 * Hands out the show compiled into the program and writes it to the data folder, touching the disk
 * only when the file there differs.
 */
#include "app/onboarding/welcome_tour.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <cstddef>

extern const unsigned char welcome_tour_json[];
extern const std::size_t welcome_tour_json_size;

namespace app {
namespace fs = std::filesystem;

std::string_view carried_welcome_show() {
    // The length comes from the separate size, so the bytes need no terminating zero.
    return {reinterpret_cast<const char*>(welcome_tour_json), welcome_tour_json_size};
}

std::optional<fs::path> welcome_tour_folder() {
    auto data = paths::data_dir();
    if (!data) return std::nullopt;
    return *data / "welcome";
}

korvane::Result<fs::path> set_out_welcome_tour() {
    const auto folder = welcome_tour_folder();
    if (!folder) return korvane::fail("there is no data folder to set it out in");
    const fs::path file = *folder / fmt::format("{}.json", welcome_show_name);
    // A file that can't be read or whose text differs falls through and is replaced, so edits made
    // in this folder don't last.
    if (auto there = files::read(file); there && *there == carried_welcome_show()) return file;
    if (!files::make_private_dirs(*folder)) return korvane::fail(fmt::format("couldn't make {}", folder->string()));
    if (auto written = files::replace(file, carried_welcome_show()); !written)
        return korvane::fail(fmt::format("{}: {}", file.string(), written.error()));
    return file;
}

}  // namespace app
