#include "app/show/live_frame_files.h"

#include "base/siphash.h"
#include "graphics/png_file.h"

#include <fmt/format.h>

#include <system_error>

namespace app {

std::string live_frame_file_name(std::string_view name) {
    std::string safe;
    for (const char c : name) {
        // One "_" for each character that isn't kept: a UTF-8 sequence's later bytes add none.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        safe += kept ? c : '_';
    }
    siphash::Hasher13 hash;
    hash.write_text(name);
    return fmt::format("live-frame-{}-{:08x}.png", safe, static_cast<std::uint32_t>(hash.finish() >> 32));
}

std::optional<std::filesystem::path> write_live_frame(const InputStills& stills, const std::string& name,
                                                      const std::filesystem::path& folder) {
    const auto still = stills.find(name);
    if (!still || still->width == 0 || still->height == 0 ||
        still->rgba.size() != std::size_t{still->width} * still->height * 4)
        return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto file = folder / live_frame_file_name(name);
    // png_file writes a temporary beside the file and renames it over, so OBS never reads half.
    if (!png_file::write_rgba(file, still->width, still->height, still->rgba)) return std::nullopt;
    return file;
}

}  // namespace app
