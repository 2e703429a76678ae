/*
 * Builds the first-run folders under the Videos folder that paths::videos_dir() finds. Both
 * creating functions go through make_default_folder, while default_media_folder_place only joins
 * the path and leaves the disk alone.
 */
#include "app/onboarding/default_folders.h"

#include "platform/paths.h"

#include <fmt/format.h>

namespace app {

korvane::Result<std::filesystem::path> make_default_folder(const std::optional<std::filesystem::path>& base,
                                                           const char* name) {
    if (!base) return korvane::fail("couldn't resolve the system Movies/Videos folder");
    auto folder = *base / name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing folder is no error to create_directories, so a repeated run succeeds. The second
    // test also requires that what stands at the path is a folder; when ec is clear, the message
    // falls back to the fixed text.
    if (ec || !std::filesystem::is_directory(folder))
        return korvane::fail(fmt::format("couldn't create {}: {}", folder.string(),
                                         ec ? ec.message() : std::string("a file of that name is in the way")));
    return folder;
}

namespace {
constexpr const char* media_folder_name = "Korvane Media";
}

std::optional<std::filesystem::path> default_media_folder_place() {
    auto videos = paths::videos_dir();
    if (!videos) return std::nullopt;
    return *videos / media_folder_name;
}

korvane::Result<std::filesystem::path> default_media_folder() {
    return make_default_folder(paths::videos_dir(), media_folder_name);
}

korvane::Result<std::filesystem::path> default_bulk_folder() {
    return make_default_folder(paths::videos_dir(), "Korvane Bulk Media");
}

}  // namespace app
