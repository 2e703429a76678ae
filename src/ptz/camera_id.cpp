#include "ptz/camera_id.h"

#include "base/text_lines.h"
#include "base/unicode_text.h"
#include "ptz/stand_in.h"

#include <charconv>
#include <fstream>
#include <string>
#include <system_error>

namespace ptz {

namespace fs = std::filesystem;

std::uint32_t location_hash(std::string_view bytes) {
    std::uint32_t hash = 0x811C9DC5u;
    // The bytes are taken as unsigned: a negative char would be sign-extended and flip the upper
    // 24 bits too, giving another hash for the same text.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x01000193u;
    }
    // packed_id refuses location 0, so a hash must never be 0 if its id is to be readable in
    // packed form.
    return hash == 0 ? 1 : hash;
}

namespace {

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "0x" and up to sixteen hexadecimal digits: location, vendor and product packed in 64 bits.
std::optional<UsbCameraId> packed_id(std::string_view text) {
    // At most sixteen digits are let through, so the value always fits 64 bits and from_chars
    // can't overflow.
    if (text.size() < 3 || text.size() > 18) return std::nullopt;
    const auto digits = text.substr(2);
    // from_chars stops quietly at the first character it can't read and its result isn't looked at
    // below, so the digits are checked here.
    for (char c : digits)
        if (!is_hex_digit(c)) return std::nullopt;
    std::uint64_t v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    // "0x200012345678" gives location 0x2000, vendor 0x1234 and product 0x5678; digits left out at
    // the front count as zeros.
    UsbCameraId id{std::uint32_t(v >> 32), std::uint16_t((v >> 16) & 0xFFFF), std::uint16_t(v & 0xFFFF)};
    if (id.location_id == 0 || id.vendor_id == 0) return std::nullopt;
    return id;
}

// "vid_" or "pid_" followed by a hexadecimal u16 (one optional "+").
std::optional<std::uint16_t> id_part(std::string_view ids, std::string_view prefix) {
    std::size_t start = 0;
    // After a trailing '&' start equals the size, where substr still gives an empty part. For
    // "pid_" in "vid_1234&pid_5678" start goes from 0 to 9 and the result is 0x5678.
    while (start <= ids.size()) {
        auto end = ids.find('&', start);
        auto part = ids.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.starts_with(prefix)) {
            auto digits = part.substr(prefix.size());
            if (digits.starts_with('+')) digits.remove_prefix(1);
            if (digits.empty()) return std::nullopt;
            std::uint16_t value = 0;
            auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
            // The first part with the prefix decides: trailing characters or a value above 0xFFFF
            // give none, and later parts aren't tried.
            if (error != std::errc() || rest != digits.data() + digits.size()) return std::nullopt;
            return value;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

// "name:\\?\usb#vid_…&pid_…#instance#…", the form a capture device names itself with its path.
std::optional<UsbCameraId> device_path_id(std::string_view text) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string path(text.substr(colon + 1));
    text_lines::replace_all(path, "#3A", ":");
    // The escape of '#' is undone last: the other way round, "#223A" would become "#3A" and then
    // ":".
    text_lines::replace_all(path, "#22", "#");
    path = std::string(unicode_text::trim(path));
    // Lower case lets the prefixes below match and makes the instance hash the same however the
    // path was capitalised.
    for (auto& c : path)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    constexpr std::string_view prefix = "\\\\?\\usb#";
    if (!std::string_view(path).starts_with(prefix)) return std::nullopt;
    std::string_view rest = std::string_view(path).substr(prefix.size());
    auto hash = rest.find('#');
    if (hash == std::string_view::npos) return std::nullopt;
    auto ids = rest.substr(0, hash);
    auto instance = rest.substr(hash + 1);
    // Without a second '#', find gives npos and the instance runs to the end of the text.
    instance = instance.substr(0, instance.find('#'));
    auto vendor = id_part(ids, "vid_");
    auto product = id_part(ids, "pid_");
    if (!vendor || !product || *vendor == 0 || instance.empty()) return std::nullopt;
    return UsbCameraId{location_hash(instance), *vendor, *product};
}

// Reading by word drops the newline at the end of a sysfs file; a missing or empty file fails
// here. The whole word must be hexadecimal without "0x".
std::optional<std::uint16_t> hex_file(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    if (!(in >> text)) return std::nullopt;
    std::uint16_t value = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
    return value;
}

// A video device's own path: /dev/videoN itself, or what a /dev/v4l link points to.
std::optional<UsbCameraId> video_device_id(std::string_view text, const fs::path& sysfs) {
    std::error_code error;
    fs::path device(text);
    // Links are followed first, because the check below needs the final "videoN" name and not the
    // link's own.
    auto resolved = fs::weakly_canonical(device, error);
    if (error) resolved = device;
    auto name = resolved.filename().string();
    if (!name.starts_with("video")) return std::nullopt;
    auto usb = usb_device_of_video(name, sysfs);
    if (!usb) return std::nullopt;
    return camera_id_of_usb_device(*usb);
}

}  // namespace

std::optional<fs::path> usb_device_of_video(std::string_view video_name, const fs::path& sysfs) {
    std::error_code error;
    // The canonical path leads into the device tree, so that parent_path climbs from interface to
    // USB device and not through the class folder. A device that doesn't exist is an error here.
    auto device = fs::canonical(sysfs / "class" / "video4linux" / std::string(video_name) / "device", error);
    if (error) return std::nullopt;
    // The video device hangs off a USB interface; the USB device is the first folder up with ids.
    for (auto at = device; !at.empty() && at != at.root_path(); at = at.parent_path())
        if (fs::exists(at / "idVendor", error) && fs::exists(at / "idProduct", error)) return at;
    return std::nullopt;
}

std::optional<UsbCameraId> camera_id_of_usb_device(const fs::path& usb_device) {
    auto vendor = hex_file(usb_device / "idVendor");
    auto product = hex_file(usb_device / "idProduct");
    if (!vendor || !product || *vendor == 0) return std::nullopt;
    // The folder's name is the bus and port path ("1-1.2"): it stays while the camera stays put.
    return UsbCameraId{location_hash(usb_device.filename().string()), *vendor, *product};
}

std::optional<UsbCameraId> usb_camera_id(std::string_view device, bool stand_in, const fs::path& sysfs) {
    const auto text = unicode_text::trim(device);
    // The reference is settled here either way: without a simulated camera it is none and isn't
    // tried as a path.
    if (text == stand_in_ref) return stand_in ? std::optional(STAND_IN_ID) : std::nullopt;
    if (text.starts_with("0x")) return packed_id(text);
    if (text.starts_with("/dev/")) return video_device_id(text, sysfs);
    return device_path_id(text);
}

std::optional<UsbCameraId> usb_camera_id(std::string_view device) {
    return usb_camera_id(device, stand_in() != nullptr);
}

}  // namespace ptz
