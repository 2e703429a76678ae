#include "app/build/draft_browse.h"

#include "app/ui/labels.h"
#include "media/media_kind.h"

#include <fmt/format.h>

#include <fstream>

namespace app {
namespace {

// An image shot's picture and a lower third's background are shown by OBS's image input, which
// shows nothing of a video or a sound.
bool wants_a_picture(const Shot& shot) {
    return (shot.source_type == show::SourceType::Image && shot.image_mode == show::ImageMode::File) ||
           shot.source_type == show::SourceType::LowerThird;
}

}  // namespace

korvane::Result<void> take_browsed_file(Shot& draft, const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return korvane::fail(fmt::format("{} is not there: the shot keeps its file.", path.string()));
    if (!std::filesystem::is_regular_file(status))
        return korvane::fail(fmt::format("{} is not a file: the shot keeps its file.", path.string()));
    if (!std::ifstream(path, std::ios::binary).is_open())
        return korvane::fail(fmt::format("{} can't be read: the shot keeps its file.", path.string()));
    if (wants_a_picture(draft) && media::media_kind_of(path) != media::MediaKind::Picture)
        return korvane::fail(fmt::format("{} is not a picture (PNG, JPEG, GIF, BMP, TIFF or WebP): the shot keeps its file.",
                                         path.filename().string()));
    // A lower third is known by its words (its list name), not by its band's picture.
    if (draft.name.empty() && draft.source_type != show::SourceType::LowerThird) draft.name = name_from_file_stem(path);
    draft.source_ref = path.string();
    return {};
}

}  // namespace app
