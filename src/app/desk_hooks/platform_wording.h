#pragma once
// Every onboarding and Quick Status text that speaks of the computer Korvane runs on, in one
// table: this is Linux, where nobody is asked for the camera, the microphone or the network,
// and there is no System Settings pane to send the operator to.
namespace app::platform_wording {

// The permission rows and their buttons.
inline constexpr const char* not_asked =
    "Not allowed yet — Allow, and this computer asks once. Korvane's OBS uses Korvane's answer.";
inline constexpr const char* restricted = "Blocked on this computer — set by whoever manages it.";
inline constexpr const char* camera_denied =
    "Turned off — this user account can't open the camera; Open Settings shows how to allow it, then come back.";
inline constexpr const char* microphone_denied =
    "Turned off — this user account can't reach the sound server; Open Settings shows how to allow it, then come back.";
inline constexpr const char* no_camera = "None found — a camera shows here once one is plugged in.";
inline constexpr const char* no_sound_server =
    "No sound server found — Korvane's OBS hears microphones through PipeWire or PulseAudio.";
inline constexpr const char* network_unasked =
    "Not allowed yet — the teleprompter and Preview's sound on your speaker travel over it, as Korvane's own NDI. Allow, "
    "and Korvane checks it.";
inline constexpr const char* network_unreachable =
    "Not working — Korvane's NDI can't see its own test feed. If a firewall is on, let it pass NDI (mDNS on UDP 5353, and "
    "TCP 5960 and up) for Korvane.";
inline constexpr const char* network_no_ndi =
    "Not checked — this computer has no NDI runtime, so Korvane's NDI test feed can't run. The teleprompter and "
    "Preview's sound on your speaker travel as NDI: install the NDI runtime to use them.";
inline constexpr const char* media_allow_tip = "This computer asks once. Korvane's OBS uses the answer.";
inline constexpr const char* open_settings_tip = "Shows how to let this user account use it, then come back.";
inline constexpr const char* network_allow_tip =
    "Korvane checks it once. The teleprompter and Preview's sound on your speaker travel over it, as NDI.";
inline constexpr const char* camera_help =
    "This user account can't open the camera. Add it to the \"video\" group (sudo adduser $USER video), log out and in "
    "again, then come back.";
inline constexpr const char* microphone_help =
    "This user account can't reach the sound server. Log in to a desktop session of this user (PipeWire or PulseAudio "
    "runs there), or add the account to the \"audio\" group, then come back.";

// Where stream keys are kept: the user's keyring (the Secret Service) on this computer.
inline constexpr const char* keychain = "keyring";

// The Preflight window's permissions card.
inline constexpr const char* permissions_header = "WHAT THIS COMPUTER LETS KORVANE USE";
inline constexpr const char* allow_all_hover =
    "Korvane asks for each in turn: the camera, the microphone, then the local network.";

// Quick Status.
inline constexpr const char* startup_disk_reason =
    "screen capture can stall when the startup disk is nearly full, which OBS can't fix, and a recording fills it "
    "further";
inline constexpr const char* separate_files_on_processor =
    "On the processor · 1 to 3 cores each — OBS records with x264, so each camera's separate file is encoded on the "
    "processor too, at 1080p: 1.2 cores of an M2 Max for gameplay, 2.6 of a Ryzen 9 5950X for a webcam's grain in a dim "
    "room. A busier picture or a slower computer costs more. If OBS starts falling behind, Korvane stops them and the "
    "show goes on. A graphics card OBS can encode on (NVIDIA NVENC, or VA-API on Intel and AMD) encodes them in "
    "hardware, at almost no cost.";

// The top panel's OBS version notice and the OBS reports.
inline constexpr const char* notice_cant_run =
    "⚠ OBS {} can't run on {}. Install OBS {} instead — it's the newest that supports this system.";
inline constexpr const char* get_obs_old_os_hover =
    "Opens the OBS {} release page, the last version that supports this system.";
inline constexpr const char* no_capturable_windows =
    "OBS reported no capturable windows. Under Wayland OBS can't list windows itself: capture through the desktop's "
    "screen-sharing portal (OBS's \"Screen Capture (PipeWire)\") instead.";

}  // namespace app::platform_wording
