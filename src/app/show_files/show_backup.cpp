#include "app/show_files/show_backup.h"

#include "base/time_stamp.h"
#include "json/json.h"
#include "platform/files.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace app {

namespace {

// Whether the key is there with anything but null after it: only then is the show read whole
// (a large show's copy is made on the frame).
bool may_hold_room_password(std::string_view text) {
    constexpr std::string_view key = "\"room_password\"";
    for (auto at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        auto rest = text.substr(at + key.size());
        rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t\r\n")));
        if (!rest.starts_with(':')) continue;
        rest.remove_prefix(1);
        rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t\r\n")));
        if (!rest.starts_with("null")) return true;
    }
    return false;
}

// The show as it was, less a room password it holds: that moves to the keyring (where a copy put
// back finds it again by its room), and a copy must not keep it in the clear beside the show.
std::string without_room_password(std::string text) {
    if (!may_hold_room_password(text)) return text;
    auto value = json::parse(text);
    if (!value || !value->is_object()) return text;
    auto password = value->find("room_password");
    if (password == value->end() || password->is_null()) return text;
    *password = nullptr;
    return json::print_pretty(*value);
}

}  // namespace

korvane::Result<void> copy_before(const std::filesystem::path& show, std::string_view what) {
    const auto stamp = time_stamp::compact(time_stamp::Clock::now());
    errno = 0;
    auto bytes = files::read(show);
    if (!bytes)
        return korvane::fail(fmt::format("couldn't keep the show as it was: {}", std::strerror(errno ? errno : EIO)));
    const auto text = without_room_password(std::move(*bytes));
    for (int n = 1; n <= 9; ++n) {
        std::filesystem::path backup = show;
        backup += n == 1 ? fmt::format(".{}-{}", what, stamp) : fmt::format(".{}-{}-{}", what, stamp, n);
        // Private as every file Korvane writes, whatever the show file's own mode.
        const auto error = files::write_new_private(backup, text);
        if (!error) return {};
        if (error != std::errc::file_exists)
            return korvane::fail(fmt::format("couldn't keep the show as it was in {}: {}", backup.filename().string(),
                                             error.message()));
    }
    return korvane::fail(fmt::format("couldn't keep the show as it was: too many copies from {}", stamp));
}

}  // namespace app
