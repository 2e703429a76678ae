// ui textures: image files through the App's texture cache, as a panel asks for them. Each file
// is asked for once at the side given (--side, 320 by default) and its key printed with
// "pending"; then, as the decodes finish, "ready WxH" or why it was refused, and at the end the
// largest number of decodes that ran at once.
#include "ui_panels.h"

#include "ui/texture_host.h"
#include "app/ui/texture_cache.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cstdio>

int ui_textures(const std::vector<std::string>& args) {
    std::vector<std::filesystem::path> files;
    std::uint32_t side = 320;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--side") {
            if (i + 1 >= args.size()) return 2;
            const auto& text = args[++i];
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), side);
            if (ec != std::errc() || end != text.data() + text.size() || side == 0) {
                std::fprintf(stderr, "ui: --side wants a whole number above 0, not \"%s\"\n", text.c_str());
                return 1;
            }
        } else if (args[i].starts_with("--")) {
            return 2;
        } else {
            files.emplace_back(args[i]);
        }
    }
    if (files.empty()) return 2;
    app::MemoryTextureHost host;
    app::TextureCache cache;
    for (const auto& file : files) {
        fmt::print("{} @{}\n", file.string(), side);
        if (!cache.image_texture(file, side) && cache.stage({file, side}) == app::TextureStage::Pending)
            fmt::print("  pending\n");
    }
    int failed = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (cache.pending_count() > 0 &&
           cache.wait_and_upload(host, until, [&](const app::TextureKey& key, const std::optional<std::string>& why) {
               if (why) {
                   ++failed;
                   fmt::print("{} @{}: refused: {}\n", key.path.string(), key.side, *why);
                   return;
               }
               const auto texture = cache.image_texture(key.path, key.side);
               fmt::print("{} @{}: ready {}x{}\n", key.path.string(), key.side, texture->width, texture->height);
           })) {
    }
    // Asked again, a refused file is not decoded again.
    for (const auto& file : files) cache.image_texture(file, side);
    fmt::print("asked again: {} decode{} started\n", cache.pending_count(), cache.pending_count() == 1 ? "" : "s");
    fmt::print("most decodes at once: {}\n", cache.most_decodes_at_once());
    (void)failed;
    return 0;
}
