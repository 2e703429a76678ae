/*
 * Narrows the bytes down in steps of rising cost: length, signature, announced size, then a full
 * decode by stb_image or libwebp. The decoded pixels serve only as proof and are freed at once;
 * the caller gets just the format and size.
 */
#include "graphics/picture_check.h"

#include <stb_image.h>
#include <webp/decode.h>

#include <climits>
#include <memory>

namespace picture_check {

std::optional<Format> format_of(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"sv)) return Format::Png;
    if (bytes.starts_with("\xff\xd8\xff"sv)) return Format::Jpeg;
    // Bytes 4 to 7 hold the RIFF length and are not compared. The size test comes first because
    // substr throws when its start lies past the end.
    if (bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv) return Format::Webp;
    return std::nullopt;
}

std::string_view extension_of(Format format) {
    switch (format) {
        case Format::Png: return "png";
        case Format::Jpeg: return "jpg";
        case Format::Webp: return "webp";
    }
    return "png";
}

namespace {

// The sign is tested before the casts, as a negative int would turn into a huge unsigned number.
bool within_cap(int width, int height) {
    return width > 0 && height > 0 && static_cast<std::uint32_t>(width) <= max_side &&
           static_cast<std::uint32_t>(height) <= max_side;
}

// The cast of the length to int relies on decodable_picture having refused anything above INT_MAX.
std::optional<Checked> decoded_by_stb(std::string_view bytes, Format format) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads the header only, so an oversized picture is refused before its pixels are allocated.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || !within_cap(width, height))
        return std::nullopt;
    // The 4 asks for RGBA whatever the file holds; the smart pointer frees the pixels on each way
    // out.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) return std::nullopt;
    return Checked{format, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

std::optional<Checked> decoded_webp(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int width = 0, height = 0;
    if (!WebPGetInfo(data, bytes.size(), &width, &height) || !within_cap(width, height)) return std::nullopt;
    const std::unique_ptr<std::uint8_t, decltype(&WebPFree)> pixels(
        WebPDecodeRGBA(data, bytes.size(), &width, &height), WebPFree);
    if (!pixels) return std::nullopt;
    return Checked{Format::Webp, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

}  // namespace

std::optional<Checked> decodable_picture(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const auto format = format_of(bytes);
    if (!format) return std::nullopt;
    if (*format == Format::Webp) return decoded_webp(bytes);
    return decoded_by_stb(bytes, *format);
}

}  // namespace picture_check
