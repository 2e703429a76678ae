/*
 * Moves each key between three tables: a request puts it in pending_ and hands it to the pool, and
 * a drained answer takes it out and files it under ready_ or refused_. image_texture and reload
 * queue the work, take settles each answer, and stage, failure and refused_sides only read.
 * Textures appear only if the caller keeps draining with upload_answers or wait_and_upload. The
 * host passed to those must outlive the cache, because the destructor releases the textures
 * through it.
 */
#include "app/ui/texture_cache.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// None when the time can't be read, as for a missing file. Two such results compare equal, so a
// file refused while missing stays refused until it appears.
std::optional<std::filesystem::file_time_type> changed_at(const std::filesystem::path& path) {
    std::error_code ec;
    const auto at = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return at;
}

constexpr std::size_t table_limit(std::uint32_t side) { return side == media_table_side ? 240 : 24; }

}  // namespace

TextureCache::~TextureCache() {
    if (!host_) return;
    for (const auto& [key, texture] : ready_) host_->release(texture.texture);
}

std::optional<CachedTexture> TextureCache::image_texture(const std::filesystem::path& path, std::uint32_t side) {
    TextureKey key{path, side};
    // ready_ comes first, so during a reload the old texture is still handed out although the key
    // is pending too.
    if (auto found = ready_.find(key); found != ready_.end()) return found->second;
    if (pending_.contains(key)) return std::nullopt;
    if (auto refused = refused_.find(key); refused != refused_.end()) {
        // A refused file is tried again only once it has changed on disk.
        if (changed_at(path) == refused->second.changed_at) return std::nullopt;
        refused_.erase(refused);
    }
    pending_.insert(key);
    pool_.request({path, side});
    return std::nullopt;
}

std::optional<CachedTexture> TextureCache::cached_image_texture(const std::filesystem::path& path,
                                                                std::uint32_t side) {
    std::size_t of_side = 0;
    for (const auto& [key, texture] : ready_) of_side += key.side == side;
    if (of_side > table_limit(side)) {
        // Ready textures of this side are dropped except the requested file's own, which the call
        // below can then still find. A dropped file is decoded again when next asked for.
        for (auto it = ready_.begin(); it != ready_.end();) {
            if (it->first.side == side && it->first.path != path) {
                if (host_) host_->release(it->second.texture);
                it = ready_.erase(it);
            } else {
                ++it;
            }
        }
    }
    return image_texture(path, side);
}

void TextureCache::take(TextureHost& host, DecodeAnswer answer,
                        const std::function<void(const TextureKey&, const std::optional<std::string>&)>& on_answer) {
    TextureKey key{std::move(answer.path), answer.side};
    // Done whatever the outcome: a key left in pending_ would be turned away by image_texture from
    // then on.
    pending_.erase(key);
    std::optional<std::string> reason;
    if (!answer.picture) {
        reason = answer.picture.error();
        refused_[key] = {*reason, changed_at(key.path)};
    } else {
        host_ = &host;
        const auto& picture = *answer.picture;
        void* texture = host.create(fmt::format("preview-{}-{}", key.path.string(), key.side), picture.width,
                                    picture.height, picture.rgba.data());
        if (!texture) {
            reason = "couldn't be made into a texture";
            refused_[key] = {*reason, changed_at(key.path)};
        } else {
            // Reached only once the new texture exists, so a failed reload leaves the old one in
            // ready_ beside its refusal.
            if (auto old = ready_.find(key); old != ready_.end()) host.release(old->second.texture);
            ready_[key] = {texture, picture.width, picture.height};
        }
    }
    // Called last, so the callback already sees the key's new stage.
    if (on_answer) on_answer(key, reason);
}

void TextureCache::upload_answers(
    TextureHost& host, const std::function<void(const TextureKey&, const std::optional<std::string>&)>& on_answer) {
    for (auto& answer : pool_.take_answers()) take(host, std::move(answer), on_answer);
}

bool TextureCache::wait_and_upload(
    TextureHost& host, std::chrono::steady_clock::time_point deadline,
    const std::function<void(const TextureKey&, const std::optional<std::string>&)>& on_answer) {
    auto answer = pool_.wait_answer(deadline);
    if (!answer) return false;
    take(host, std::move(*answer), on_answer);
    return true;
}

void TextureCache::reload(const std::filesystem::path& path) {
    std::erase_if(refused_, [&](const auto& entry) { return entry.first.path.compare(path) == 0; });
    // The insert fails for a key already waiting, which prevents a second request. Sides that were
    // only refused wait for the next image_texture call.
    for (const auto& [key, texture] : ready_)
        if (key.path.compare(path) == 0 && pending_.insert(key).second) pool_.request({key.path, key.side});
}

TextureStage TextureCache::stage(const TextureKey& key) const {
    // Ready wins: a key being reloaded, or whose reload failed, still has a texture to draw.
    if (ready_.contains(key)) return TextureStage::Ready;
    if (pending_.contains(key)) return TextureStage::Pending;
    if (refused_.contains(key)) return TextureStage::Failed;
    return TextureStage::Unknown;
}

std::optional<std::string> TextureCache::failure(const TextureKey& key) const {
    auto found = refused_.find(key);
    if (found == refused_.end()) return std::nullopt;
    return found->second.reason;
}

std::size_t TextureCache::refused_sides(const std::filesystem::path& path) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(refused_, [&](const auto& entry) { return entry.first.path.compare(path) == 0; }));
}

}  // namespace app
