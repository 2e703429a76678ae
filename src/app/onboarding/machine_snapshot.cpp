#include "app/onboarding/machine_snapshot.h"

#include "library/ffmpeg_tools.h"
#include "platform/disk_space.h"
#include "platform/files.h"
#include "private_obs/discovery.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>

namespace app {

namespace {

// /proc/mounts writes a space as "\040", a tab "\011", a line feed "\012" and "\" as "\134".
std::string unescape_mount_field(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
                           field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7';
        if (!octal) {
            text += field[i];
            continue;
        }
        text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
        i += 3;
    }
    return text;
}

bool is_leading_part(std::string_view mount, std::string_view path) {
    if (mount == "/") return path.starts_with('/');
    return path == mount || (path.starts_with(mount) && path[mount.size()] == '/');
}

// What a snapshot reads that seldom changes is kept while its file says it is the same: the
// mount table (its descriptor reads as changed after a mount or an unmount), OBS's global
// settings (by their size and time) and where the media tools were found (while they are there).
// The frame's first snapshot and the worker's share them.
class KeptReads {
public:
    std::vector<std::string> mount_points() {
        std::lock_guard hold(lock_);
        if (mounts_fd_ == not_opened) mounts_fd_ = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
        if (mounts_fd_ < 0) return mount_points_in(files::read("/proc/self/mounts").value_or(""));
        pollfd changed{mounts_fd_, POLLPRI, 0};
        if (!mount_points_ || ::poll(&changed, 1, 0) > 0) mount_points_ = mount_points_in(read_mounts());
        return *mount_points_;
    }

    std::optional<std::string> renderer() {
        const auto folder = private_obs::obs_config_dir();
        if (!folder) return std::nullopt;
        const auto file = *folder / "global.ini";
        std::lock_guard hold(lock_);
        struct stat now {};
        if (::stat(file.c_str(), &now) != 0) return std::nullopt;
        // A file written within the clock's last tick may be written again with the same time.
        const bool settled = ::time(nullptr) - now.st_mtim.tv_sec >= 2;
        const bool same = settled && settings_seen_ && settings_file_ == file && now.st_ino == settings_seen_->st_ino &&
                          now.st_size == settings_seen_->st_size &&
                          now.st_mtim.tv_sec == settings_seen_->st_mtim.tv_sec &&
                          now.st_mtim.tv_nsec == settings_seen_->st_mtim.tv_nsec;
        if (!same) {
            auto text = files::read(file);
            renderer_ = text ? private_obs::renderer_from_ini(*text) : std::nullopt;
            settings_file_ = file;
            settings_seen_ = now;
        }
        return renderer_;
    }

    // Once found, the tools stay found while both files are there: the search (a look in each
    // folder of PATH) is made again only while one is missing or for another ffmpeg path setting.
    bool tools_found(const std::optional<std::string>& override_path) {
        std::lock_guard hold(lock_);
        auto still_there = [](const std::filesystem::path& file) {
            std::error_code ec;
            return std::filesystem::is_regular_file(file, ec);
        };
        if (tools_ && tools_->override_path == override_path && still_there(tools_->ffmpeg) &&
            still_there(tools_->ffprobe))
            return true;
        tools_.reset();
        auto ffmpeg = library::locate_on_path(library::ffmpeg_path("ffmpeg", override_path));
        if (!ffmpeg) return false;
        auto ffprobe = library::locate_on_path(library::ffmpeg_path("ffprobe", override_path));
        if (!ffprobe) return false;
        tools_ = FoundTools{override_path, std::move(*ffmpeg), std::move(*ffprobe)};
        return true;
    }

private:
    static constexpr int not_opened = -2;

    struct FoundTools {
        std::optional<std::string> override_path;
        std::filesystem::path ffmpeg, ffprobe;
    };

    std::string read_mounts() {
        std::string text;
        if (::lseek(mounts_fd_, 0, SEEK_SET) != 0) return files::read("/proc/self/mounts").value_or("");
        char chunk[16384];
        for (;;) {
            const auto got = ::read(mounts_fd_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return text;
            text.append(chunk, static_cast<std::size_t>(got));
        }
    }

    std::mutex lock_;
    int mounts_fd_ = not_opened;  // held for the program's life
    std::optional<std::vector<std::string>> mount_points_;
    std::filesystem::path settings_file_;
    std::optional<struct stat> settings_seen_;
    std::optional<std::string> renderer_;
    std::optional<FoundTools> tools_;
};

KeptReads& kept_reads() {
    static KeptReads kept;
    return kept;
}

}  // namespace

std::vector<std::string> mount_points_in(std::string_view mounts_text) {
    std::vector<std::string> points;
    while (!mounts_text.empty()) {
        const auto end = mounts_text.find('\n');
        std::string_view line = mounts_text.substr(0, end);
        mounts_text = end == std::string_view::npos ? std::string_view{} : mounts_text.substr(end + 1);
        // "device mount-point type options dump pass": the second field.
        const auto first = line.find(' ');
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first + 1);
        const auto second = line.find(' ');
        auto point = unescape_mount_field(line.substr(0, second));
        if (point.starts_with('/')) points.push_back(std::move(point));
    }
    return points;
}

std::string mount_point_of(const std::filesystem::path& path, const std::vector<std::string>& mount_points) {
    const std::string text = path.lexically_normal().string();
    std::string best = "/";
    for (const auto& point : mount_points) {
        std::string trimmed = point.size() > 1 && point.ends_with('/') ? point.substr(0, point.size() - 1) : point;
        if (trimmed.size() > best.size() && is_leading_part(trimmed, text)) best = std::move(trimmed);
    }
    return best;
}

MachineSnapshot take_machine_snapshot(const std::optional<std::string>& record_folder,
                                      const std::optional<std::string>& ffmpeg_override) {
    MachineSnapshot snapshot;
    const auto mounts = kept_reads().mount_points();
    snapshot.disks = snapshot_disks(record_folder, mounts, [](const std::filesystem::path& p) { return disk_space::free_bytes(p); });
    snapshot.renderer = kept_reads().renderer();
    snapshot.tools_found = kept_reads().tools_found(ffmpeg_override);
    snapshot.record_folder = record_folder;
    snapshot.taken = std::chrono::steady_clock::now();
    return snapshot;
}

}  // namespace app
