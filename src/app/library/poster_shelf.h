#pragma once
// The Library's video posters in the window: one background job per file asked for, its picture
// made a texture "library-{path}" when the frame receives it. A file whose poster couldn't be made
// is tried again at the next request. Pictures are their own posters, from the texture cache.
#include "ui/texture_host.h"
#include "app/ui/picture_prepare.h"
#include "base/channel.h"
#include "library/still_pictures.h"
#include "media/media_kind.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace app {

// The poster of a video, on any thread: through ffmpeg, at most 120 wide, cached in "posters";
// none for any other kind.
std::optional<still_pictures::Rgba> make_poster(const std::filesystem::path& file, media::MediaKind kind,
                                                const std::optional<std::string>& ffmpeg_override);

class PosterShelf {
public:
    explicit PosterShelf(std::unique_ptr<TextureHost> textures);
    ~PosterShelf();
    // The texture when it is ready; asks for it otherwise (once while a job runs).
    std::optional<PictureTexture> poster(const std::filesystem::path& file, media::MediaKind kind,
                                         const std::optional<std::string>& ffmpeg_override);
    // The frame: replies that arrived become textures. Answers how many did.
    std::size_t receive();
    bool pending() const { return !pending_.empty(); }

private:
    struct Reply {
        std::filesystem::path file;
        std::optional<still_pictures::Rgba> picture;
    };
    std::unique_ptr<TextureHost> textures_;
    std::map<std::filesystem::path, PictureTexture> ready_;
    std::set<std::filesystem::path> pending_;
    std::shared_ptr<Channel<Reply>> replies_;
};

}  // namespace app
