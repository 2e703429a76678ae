/*
 * Picks pictures out of the Library's listing and, for the desk, narrows them to the banner-shaped
 * ones, with a thumbnail where a texture can be had.
 */
#include "app/library/banner_pictures.h"

#include "app/library/library_desk.h"
#include "app/library/media_library.h"
#include "app/ui/banner_editors.h"
#include "app/ui/texture_cache.h"

namespace app {

std::vector<std::pair<std::filesystem::path, std::string>> other_library_pictures(
    const std::vector<library::MediaEntry>& listing, const std::optional<std::string>& current) {
    std::vector<std::pair<std::filesystem::path, std::string>> out;
    for (const auto& entry : listing)
        if (entry.kind == media::MediaKind::Picture && (!current || entry.path.string() != *current))
            out.emplace_back(entry.path, entry.name);
    return out;
}

bool banner_shaped(std::uint32_t width, std::uint32_t height) {
    // Multiplied in 64 bits, so a huge height can't wrap round to a small number. 400 by 100
    // passes, 399 by 100 doesn't, and a height of 0 is refused.
    return height > 0 && static_cast<std::uint64_t>(width) >= 4ull * height;
}

std::vector<app::BannerPictureEntry> LibraryDesk::banner_pictures() {
    std::vector<app::BannerPictureEntry> out;
    for (const auto& [path, name] : app::other_library_pictures(library_->show.listing, std::nullopt)) {
        const auto* info = library_->show.info.get(path);
        // A picture with no size on record is left out; one without a texture still goes in, with
        // no thumbnail.
        if (!info || !app::banner_shaped(info->width, info->height)) continue;
        app::BannerPictureEntry entry{std::nullopt, path.string(), name};
        if (auto texture = hooks_->textures().image_texture(path, 256))
            entry.thumbnail = app::StillTexture{texture->texture, texture->width, texture->height};
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace app
