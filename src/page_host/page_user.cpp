/*
 * Prepares what a separate system user needs to run browsers: its ids, a parent folder, private
 * folders and a socket to the sound server. The ids found first go into the folder functions,
 * which change ownership and so need root's rights. The parent folder's name carries the process
 * id, by which a later run tells whether its maker still lives. A sound door keeps the module
 * index that closing it needs.
 */
#include "page_host/page_user.h"

#include "process/child_process.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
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
    // An unknown name is no error to getpwnam_r: it returns 0 and leaves `found` null, hence both
    // tests.
    if (::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    // Browsers under user or group 0 would have root's rights, so such an account counts as none.
    if (found->pw_uid == 0 || found->pw_gid == 0) return std::nullopt;
    return PageUser{found->pw_uid, found->pw_gid};
}

namespace {

constexpr std::string_view pages_home_prefix = "korvane-pages-";

// The pages' folders of Korvanes that ended without removing them (a crash, a kill): root's
// folders named after a process that is gone.
void sweep_pages_homes(const fs::path& temp) {
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), done; !ec && it != done; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (!name.starts_with(pages_home_prefix)) continue;
        // "korvane-pages-812-Ab3xYz" gives "812"; without a second dash the rest of the name is
        // taken.
        const auto digits = name.substr(pages_home_prefix.size(), name.find('-', pages_home_prefix.size()) - pages_home_prefix.size());
        pid_t pid = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The whole text must be a number above 0, because kill takes 0 and negative values to
        // mean groups of processes.
        if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM,
        // leaves that open or means it does, so the folder stays.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat facts {};
        // lstat looks at the entry itself, so a link to a folder is passed over, as is a folder
        // that another user made under such a name.
        if (::lstat(it->path().c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != 0) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);  // links inside are removed, never followed
    }
}

}  // namespace

korvane::Result<fs::path> make_pages_home(const PageUser& user) {
    const auto temp = fs::temp_directory_path();
    sweep_pages_homes(temp);
    std::string pattern = (temp / (std::string(pages_home_prefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return korvane::fail("can't make the web pages' folder: " + std::string(std::strerror(errno)));
    // mkdtemp made the folder 0700, and the group gets its right only after it has become the
    // pages' group. With 0710 that group may pass through to a name it knows but can't list the
    // folder.
    if (::chown(pattern.c_str(), 0, user.gid) != 0 || ::chmod(pattern.c_str(), 0710) != 0) {
        // Kept now because rmdir may change errno.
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
    // auth-anonymous=1 lets clients in without the server's cookie, so who can connect depends on
    // who can reach the socket's path.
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
