#pragma once
// The pictures of files as GUI textures, one per file and longest side. The first request for a
// key queues a decode and answers nothing; the frame drains the answers and uploads them on the
// main thread; later requests find the texture. A file that can't be read is remembered with its
// reason until the file changes on disk, so it is not decoded again every frame.
#include "ui/texture_host.h"
#include "app/ui/image_decode_pool.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace app {

// A file's path, compared part by part ("/a//b" is "/a/b"), and the longest side asked for.
struct TextureKey {
    std::filesystem::path path;
    std::uint32_t side = 0;
    auto operator<=>(const TextureKey& other) const {
        if (auto by_path = path.compare(other.path); by_path != 0) return by_path <=> 0;
        return side <=> other.side;
    }
    bool operator==(const TextureKey& other) const { return (*this <=> other) == 0; }
};

// The side the media tables ask their pictures at: they keep up to 240 of it (24 of any other).
inline constexpr std::uint32_t media_table_side = 320;

struct CachedTexture {
    void* texture = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// What a key stands at: nothing asked yet, waiting for its decode, ready, or refused.
enum class TextureStage { Unknown, Pending, Ready, Failed };

class TextureCache {
public:
    explicit TextureCache(std::size_t threads = image_decode_threads) : pool_(threads) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the file at that side, or none while it is not (yet) available.
    std::optional<CachedTexture> image_texture(const std::filesystem::path& path, std::uint32_t side);
    // The same for the media tables, which keep at most 240 textures of side 320 and 24 of any
    // other side: past that, every other file's texture of that side is let go.
    std::optional<CachedTexture> cached_image_texture(const std::filesystem::path& path, std::uint32_t side);

    // The frame's step: the decodes that finished become textures through `host`; each answer
    // is also handed to `on_answer` (the key and the failure's reason, none when it is ready).
    void upload_answers(TextureHost& host,
                        const std::function<void(const TextureKey&, const std::optional<std::string>&)>& on_answer = {});
    // Blocks for the next answer, at most until `deadline`, and uploads it (korvane-dev's loop).
    bool wait_and_upload(TextureHost& host, std::chrono::steady_clock::time_point deadline,
                         const std::function<void(const TextureKey&, const std::optional<std::string>&)>& on_answer);

    // The file was written again in place: its textures are decoded anew (the old ones stay in
    // use until the new ones replace them) and a refusal of it is forgotten.
    void reload(const std::filesystem::path& path);

    TextureStage stage(const TextureKey& key) const;
    std::optional<std::string> failure(const TextureKey& key) const;
    // How many sides of the file are refused.
    std::size_t refused_sides(const std::filesystem::path& path) const;
    std::size_t pending_count() const { return pending_.size(); }
    std::size_t most_decodes_at_once() const { return pool_.most_at_once(); }

private:
    struct Refused {
        std::string reason;
        std::optional<std::filesystem::file_time_type> changed_at;  // the file as it was when refused
    };
    void take(TextureHost& host, DecodeAnswer answer,
              const std::function<void(const TextureKey&, const std::optional<std::string>&)>& on_answer);

    ImageDecodePool pool_;
    std::map<TextureKey, CachedTexture> ready_;
    std::set<TextureKey> pending_;
    std::map<TextureKey, Refused> refused_;
    TextureHost* host_ = nullptr;  // the host the textures were made with, which releases them
};

}  // namespace app
