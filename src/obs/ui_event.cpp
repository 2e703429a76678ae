#include "obs/ui_event.h"

#include <array>

namespace obs {

const char* ui_event_name(const UiEvent& event) {
    static constexpr std::array<const char*, std::variant_size_v<UiEvent>> names = {
        "Connected", "Disconnected", "ConnectionPhase", "ConnectStep", "ConnectionLost", "SceneCollectionChanged",
        "PreviousObsSetup", "ObsLogin", "PluginAnswered", "ProjectorsOnTop", "MonitoringDevices", "ShotCreated",
        "ShotInputNames", "ShotSourcesUpdated", "RoomSeatCheck", "GuestFitApplied", "GuestFitDropped", "DeviceList",
        "BrowserProbeResult", "InputSettingsChanged", "WindowList", "DisplayList", "TransformsApplied",
        "PortraitScenesSynced", "PluginOutputStarted", "OutputStatus", "VideoFeedResult", "InputMeters",
        "PluginAudioLevels", "MicCheckStarted", "MicCheckResult", "MonoResult", "TakeDone", "Status",
        "LevelsRestored", "Log", "Error", "StreamQuality", "OutputSettings", "ObsCrashNotice",
        "CompanionPluginMissing", "PluginRequestFailed", "PluginVersion", "LiveLeftovers", "AdoptedCameraInputs",
        "SceneVisibility", "StreamStatus", "RecordDirectory", "RecordingSetup", "DraftInputCreated", "Transitions",
        "SourceStill", "PtzSnapshot", "PtzPlaceholderPlaced", "PtzSnapshotPng", "MoveCoverReady", "PtzFocusStill",
        "GreenRoomStill", "LiveTileStill", "GuestStill", "SceneFrame", "ObsStatsSample", "SceneAssignment",
        "MediaStatus", "InputSettingsDrift", "InputMuted", "ReplaySaved", "RecordingStopped", "RecordingSaved",
        "IsoResult", "ReplayBufferStarted", "MediaEnded", "VideoSettings", "StreamService", "VideoSwitchFailed",
        "FilterEditResult", "InputFilters", "FilterEditorNote", "RecordStatus",
    };
    return names[event.index()];
}

}  // namespace obs
