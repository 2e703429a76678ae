#include "app/onboarding/machine_snapshot.h"

#include "library/ffmpeg_tools.h"
#include "platform/disk_space.h"
#include "platform/files.h"
#include "private_obs/discovery.h"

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
    const auto mounts = mount_points_in(files::read("/proc/self/mounts").value_or(""));
    snapshot.disks = snapshot_disks(record_folder, mounts, [](const std::filesystem::path& p) { return disk_space::free_bytes(p); });
    snapshot.renderer = private_obs::obs_renderer();
    snapshot.tools_found = library::tools_available(ffmpeg_override);
    snapshot.record_folder = record_folder;
    snapshot.taken = std::chrono::steady_clock::now();
    return snapshot;
}

}  // namespace app
