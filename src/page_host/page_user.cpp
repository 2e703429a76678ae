#include "page_host/page_user.h"

#include "process/child_process.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace page_host {
namespace fs = std::filesystem;

std::optional<PageUser> find_page_user(const char* name) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    if (found->pw_uid == 0 || found->pw_gid == 0) return std::nullopt;
    return PageUser{found->pw_uid, found->pw_gid};
}

korvane::Result<fs::path> make_pages_home(const PageUser& user) {
    std::string pattern = (fs::temp_directory_path() / "korvane-pages-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return korvane::fail("can't make the web pages' folder: " + std::string(std::strerror(errno)));
    if (::chown(pattern.c_str(), 0, user.gid) != 0 || ::chmod(pattern.c_str(), 0710) != 0) {
        const std::string why = std::strerror(errno);
        ::rmdir(pattern.c_str());
        return korvane::fail("can't make the web pages' folder theirs: " + why);
    }
    return fs::path(pattern);
}

korvane::Result<void> give_folder(const fs::path& folder, const PageUser& user) {
    // mkdir, not create_directories: a folder (or link) already there is never taken over.
    if (::mkdir(folder.c_str(), 0700) != 0) return korvane::fail("can't make " + folder.string() + ": " + std::strerror(errno));
    if (::chown(folder.c_str(), user.uid, user.gid) != 0)
        return korvane::fail("can't give " + folder.string() + " to the pages' user: " + std::strerror(errno));
    return {};
}

korvane::Result<SoundDoor> open_sound_door(const fs::path& socket) {
    auto output = process::capture_output({"pactl", "load-module", "module-native-protocol-unix",
                                           "socket=" + socket.string(), "auth-anonymous=1"},
                                          std::chrono::seconds(5));
    if (!output) return korvane::fail(output.error());
    std::uint32_t module = 0;
    auto [at, error] = std::from_chars(output->data(), output->data() + output->size(), module);
    if (error != std::errc{} || at == output->data()) return korvane::fail("no PulseAudio-compatible sound server answers");
    return SoundDoor{"unix:" + socket.string(), module};
}

void close_sound_door(const SoundDoor& door) {
    process::capture_output({"pactl", "unload-module", std::to_string(door.module)}, std::chrono::seconds(5));
}

}  // namespace page_host
