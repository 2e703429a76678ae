#pragma once
// What this computer lets Korvane use: the camera, the microphone and the local network. Linux
// asks nobody: the camera is allowed when this user may read and write a video device node (the
// node is never opened), the microphone when the sound server's socket can be reached, and the
// local network when Korvane's own NDI test feed is seen. The rows are Quick Status rows, recognised by their titles.
#include "app/desk_hooks/status_checks.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class AccessStatus { NotAsked, Allowed, Denied, Restricted };
enum class AccessKind { Camera, Microphone };
enum class LocalNetworkState { Unasked, Testing, Reachable, Unreachable };
enum class PermissionButton { AskMedia, OpenSettings, AskNetwork, CheckNetwork };

std::string_view access_status_name(AccessStatus status);
std::string_view access_kind_word(AccessKind kind);  // "Camera", "Microphone"

namespace media_access {
// This computer's answer; none when there is no such device (no /dev/video*, no sound server).
std::optional<AccessStatus> status(AccessKind kind);
// Each video device node's access check under `devices`: its errno, 0 when this user may use it.
std::vector<int> camera_access(const std::filesystem::path& devices = "/dev");
// The answer from the devices' checks: each check's errno, 0 for success.
std::optional<AccessStatus> status_from_access(const std::vector<int>& errnos);
}  // namespace media_access

struct PermissionAction {
    std::string label;
    std::string tooltip;
    PermissionButton button = PermissionButton::AskMedia;
    AccessKind kind = AccessKind::Camera;
};

// What a row of this kind shows for the answer (none: no device).
StatusCheck media_permission_row(AccessKind kind, const std::optional<AccessStatus>& status);
// Without an NDI runtime the test feed never runs: the row says so rather than "Not working".
StatusCheck local_network_row(LocalNetworkState state, bool ndi_runtime = true);
LocalNetworkState local_network_state(bool asked, bool check_running, const std::optional<bool>& last_result);

// The row's button, by its title; `status_of` reads the camera's or the microphone's answer anew.
std::optional<PermissionAction> permission_action(std::string_view title, LocalNetworkState network,
                                                  const std::optional<AccessStatus>& media_status);
// The purpose line under a row with a button.
std::optional<std::string_view> permission_purpose(std::string_view title);

// "Allow all…": the asking buttons of the rows, in the rows' order (Camera, Microphone, Local
// network); "Open Settings" and "Check again" are not queued.
std::vector<PermissionAction> allow_all_asks(const std::vector<StatusCheck>& rows, LocalNetworkState network,
                                             const std::optional<AccessStatus>& camera,
                                             const std::optional<AccessStatus>& microphone);

// The short help that "Open Settings" shows for a camera or microphone this user can't open.
std::string_view open_settings_help(AccessKind kind);

// The permissions card's header row: the note, and "Allow all…" when at least two rows have an
// asking button (disabled while `busy`). True when "Allow all…" was clicked.
bool permissions_header(int asking_rows, bool busy);

// What the button line under each permission row needs and gives back: the network's state for
// the rows' buttons, the camera's and microphone's answers, and the button clicked this frame.
struct PermissionRowContext {
    LocalNetworkState network = LocalNetworkState::Unasked;
    std::optional<AccessStatus> camera;
    std::optional<AccessStatus> microphone;
    std::optional<std::pair<PermissionButton, AccessKind>> clicked;
};
// The button line under a permission row (none for a row without a button).
void permission_row_extras(PermissionRowContext& context, const StatusCheck& row);

}  // namespace app
