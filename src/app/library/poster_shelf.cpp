/*
 * Makes posters for videos on threads of their own and turns them into textures where receive is
 * called. A first request starts a thread and answers none; the thread sends its picture through
 * the channel, receive makes the texture, and later requests find it ready. Without calls to
 * receive no poster ever appears.
 */
#include "app/library/poster_shelf.h"

#include "library/cache_folders.h"
#include "library/video_thumbnails.h"

#include <thread>

namespace app {

std::optional<still_pictures::Rgba> make_poster(const std::filesystem::path& file, media::MediaKind kind,
                                                const std::optional<std::string>& ffmpeg_override) {
    if (kind == media::MediaKind::Video) {
        auto poster = video_thumbnails::grab_poster(file.string(), ffmpeg_override, 120, library::posters_dir());
        if (!poster) return std::nullopt;
        return std::move(poster->picture);
    }
    return std::nullopt;
}

PosterShelf::PosterShelf(std::unique_ptr<TextureHost> textures)
    : textures_(std::move(textures)), replies_(std::make_shared<Channel<Reply>>()) {}

PosterShelf::~PosterShelf() {
    for (auto& [file, texture] : ready_) textures_->release(texture.id);
}

std::optional<PictureTexture> PosterShelf::poster(const std::filesystem::path& file, media::MediaKind kind,
                                                  const std::optional<std::string>& ffmpeg_override) {
    // The path alone is the key, so a ready poster is returned whatever ffmpeg override is passed.
    if (auto found = ready_.find(file); found != ready_.end()) return found->second;
    // One thread per file at a time: repeated requests answer none until receive has taken the
    // reply.
    if (pending_.contains(file)) return std::nullopt;
    if (kind != media::MediaKind::Video) return std::nullopt;
    pending_.insert(file);
    // The thread gets copies of its inputs and a sender, not the shelf itself, since it is
    // detached and may outlive it.
    std::thread([file, kind, ffmpeg_override, replies = Sender<Reply>(replies_)] {
        replies.send(Reply{file, make_poster(file, kind, ffmpeg_override)});
    }).detach();
    return std::nullopt;
}

// Empties the channel and answers how many textures were made; a reply without a picture is not
// counted.
std::size_t PosterShelf::receive() {
    std::size_t made = 0;
    while (auto reply = replies_->try_recv()) {
        pending_.erase(reply->file);
        if (!reply->picture || reply->picture->empty()) continue;
        const auto& picture = *reply->picture;
        if (auto old = ready_.find(reply->file); old != ready_.end()) textures_->release(old->second.id);
        void* id = textures_->create("library-" + reply->file.string(), picture.width, picture.height,
                                     picture.pixels.data());
        if (!id) continue;
        ready_[reply->file] = PictureTexture{id, picture.width, picture.height};
        ++made;
    }
    return made;
}

}  // namespace app
