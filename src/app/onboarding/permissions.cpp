/*
 * Turns what this user may open on the computer into permission rows and their buttons. Camera
 * nodes and sound server sockets are probed into lists of errno values, a list is boiled down to
 * one optional status, and that status picks the row's wording and the action beside it. The local
 * network takes a parallel path, from the facts of its check to a state and then a row. Rows and
 * actions are joined by the row's title, so the title texts must match throughout. Apart from the
 * probes, the functions work from their arguments alone.
 */
#include "app/onboarding/permissions.h"

#include "app/desk_hooks/platform_wording.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace app {

namespace cs = check_state;

namespace {

namespace permission_wording {
using namespace platform_wording;
constexpr const char* network_check_tip = "Send Korvane's NDI test feed and look for it";
}  // namespace permission_wording

// Looks for the PipeWire and PulseAudio sockets of this user's session. Without XDG_RUNTIME_DIR
// the list stays empty, which later reads as no sound server rather than as a refusal.
std::vector<int> sound_server_reach() {
    std::vector<std::filesystem::path> sockets;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        sockets.push_back(std::filesystem::path(runtime) / "pipewire-0");
        sockets.push_back(std::filesystem::path(runtime) / "pulse" / "native");
    }
    std::vector<int> results;
    std::error_code ec;
    for (const auto& socket : sockets) {
        // A missing socket is skipped, not recorded: its ENOENT would otherwise count as Allowed
        // in status_from_access.
        if (!std::filesystem::exists(socket, ec)) continue;
        // 0 stands for usable; errno is read straight after the failed call, before anything else
        // can change it.
        results.push_back(::access(socket.c_str(), R_OK | W_OK) == 0 ? 0 : errno);
    }
    return results;
}

}  // namespace

std::string_view access_status_name(AccessStatus status) {
    switch (status) {
    case AccessStatus::NotAsked: return "NotAsked";
    case AccessStatus::Allowed: return "Allowed";
    case AccessStatus::Denied: return "Denied";
    // Restricted leaves the switch for the return below, so every path gives a name.
    case AccessStatus::Restricted: break;
    }
    return "Restricted";
}

std::string_view access_kind_word(AccessKind kind) { return kind == AccessKind::Camera ? "Camera" : "Microphone"; }

namespace media_access {

// Judged from the nodes' permissions: opening a camera's node wakes it from its power saving.
std::vector<int> camera_access(const std::filesystem::path& devices) {
    std::vector<int> results;
    std::error_code ec;
    // With `ec` given, a folder that can't be opened yields no entries instead of throwing, and so
    // an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(devices, ec)) {
        if (!entry.path().filename().string().starts_with("video")) continue;
        results.push_back(::access(entry.path().c_str(), R_OK | W_OK) == 0 ? 0 : errno);
    }
    return results;
}

// The order of the tests is the rule: a usable device outweighs a refused one, and EACCES
// outweighs EPERM. So {EACCES, 0} gives Allowed and {EPERM, EACCES} gives Denied, while an empty
// list gives no status at all.
std::optional<AccessStatus> status_from_access(const std::vector<int>& errnos) {
    if (errnos.empty()) return std::nullopt;
    // One device this user may use (or one only busy) is enough.
    if (std::any_of(errnos.begin(), errnos.end(), [](int e) { return e == 0 || e == EBUSY; })) return AccessStatus::Allowed;
    if (std::any_of(errnos.begin(), errnos.end(), [](int e) { return e == EACCES; })) return AccessStatus::Denied;
    if (std::any_of(errnos.begin(), errnos.end(), [](int e) { return e == EPERM; })) return AccessStatus::Restricted;
    // Errors other than EACCES and EPERM aren't taken as a refusal.
    return AccessStatus::Allowed;
}

std::optional<AccessStatus> status(AccessKind kind) {
    return status_from_access(kind == AccessKind::Camera ? camera_access() : sound_server_reach());
}

}  // namespace media_access

StatusCheck media_permission_row(AccessKind kind, const std::optional<AccessStatus>& status) {
    std::string title(access_kind_word(kind));
    // No status means no device or server was found, which is shown as neutral, not as a warning.
    if (!status) return {title, cs::Neutral{kind == AccessKind::Camera ? permission_wording::no_camera : permission_wording::no_sound_server}};
    switch (*status) {
    case AccessStatus::NotAsked: return {title, cs::Warning{permission_wording::not_asked}};
    case AccessStatus::Restricted: return {title, cs::Warning{permission_wording::restricted}};
    case AccessStatus::Denied:
        return {title, cs::Warning{kind == AccessKind::Camera ? permission_wording::camera_denied : permission_wording::microphone_denied}};
    case AccessStatus::Allowed: break;
    }
    return {title, cs::Ok{}};
}

StatusCheck local_network_row(LocalNetworkState state, bool ndi_runtime) {
    const std::string title = "Local network";
    switch (state) {
    case LocalNetworkState::Unasked: return {title, cs::Warning{permission_wording::network_unasked}};
    case LocalNetworkState::Testing: return {title, cs::Checking{}};
    case LocalNetworkState::Reachable: return {title, cs::Ok{}};
    case LocalNetworkState::Unreachable: break;
    }
    // Reached only for Unreachable. Without the NDI runtime the failed check is shown as neutral;
    // with it, as a warning.
    if (!ndi_runtime) return {title, cs::Neutral{permission_wording::network_no_ndi}};
    return {title, cs::Warning{permission_wording::network_unreachable}};
}

LocalNetworkState local_network_state(bool asked, bool check_running, const std::optional<bool>& last_result) {
    if (!asked) return LocalNetworkState::Unasked;
    // A running check hides the earlier result, and a check asked for but without a result yet
    // also shows as Testing.
    if (check_running || !last_result) return LocalNetworkState::Testing;
    return *last_result ? LocalNetworkState::Reachable : LocalNetworkState::Unreachable;
}

// Picks the button for the row of this title, or none when there is nothing to press.
// `media_status` is read for the Camera and Microphone titles only, `network` for the local
// network alone.
std::optional<PermissionAction> permission_action(std::string_view title, LocalNetworkState network,
                                                  const std::optional<AccessStatus>& media_status) {
    if (title == "Camera" || title == "Microphone") {
        AccessKind kind = title == "Camera" ? AccessKind::Camera : AccessKind::Microphone;
        // An empty status equals neither value compared here, so a computer without a camera gets
        // no button.
        if (media_status == AccessStatus::NotAsked)
            return PermissionAction{"Allow…", permission_wording::media_allow_tip, PermissionButton::AskMedia, kind};
        if (media_status == AccessStatus::Denied)
            return PermissionAction{"Open Settings", permission_wording::open_settings_tip, PermissionButton::OpenSettings, kind};
        return std::nullopt;
    }
    if (title == "Local network") {
        if (network == LocalNetworkState::Unasked)
            return PermissionAction{"Allow…", permission_wording::network_allow_tip, PermissionButton::AskNetwork, AccessKind::Camera};
        if (network == LocalNetworkState::Unreachable)
            return PermissionAction{"Check again", permission_wording::network_check_tip, PermissionButton::CheckNetwork,
                                    AccessKind::Camera};
    }
    return std::nullopt;
}

// Gathers the asks "allow all" can make, in the order of the rows. With the camera NotAsked, the
// microphone Denied and the network Unasked it gives two: camera and network.
std::vector<PermissionAction> allow_all_asks(const std::vector<StatusCheck>& rows, LocalNetworkState network,
                                             const std::optional<AccessStatus>& camera,
                                             const std::optional<AccessStatus>& microphone) {
    std::vector<PermissionAction> asks;
    for (const auto& row : rows) {
        // The network row is handed the microphone's status too, which has no effect there.
        auto action = permission_action(row.title, network, row.title == "Camera" ? camera : microphone);
        // Opening the settings and checking again are left out, as neither is a first ask.
        if (action && (action->button == PermissionButton::AskMedia || action->button == PermissionButton::AskNetwork))
            asks.push_back(*action);
    }
    return asks;
}

// Keyed by the same titles as permission_action; another title has no purpose line.
std::optional<std::string_view> permission_purpose(std::string_view title) {
    if (title == "Camera") return "Shows your cameras in the show.";
    if (title == "Microphone") return "Puts your microphones in the show.";
    if (title == "Local network") return "Carries the teleprompter and Preview's sound, as NDI.";
    return std::nullopt;
}

std::string_view open_settings_help(AccessKind kind) {
    return kind == AccessKind::Camera ? permission_wording::camera_help : permission_wording::microphone_help;
}

}  // namespace app
