/*
 * Gives UiEvent its out-of-line special members and a lookup from the alternative it holds to a
 * printable name. The header only declares these members, so the code that handles all the
 * alternatives is generated here. Both assignments end in the move constructor: copy assignment
 * makes a temporary and hands it to move assignment, which destroys the target and builds it
 * again.
 */
#include "obs/ui_event.h"

#include <array>
#include <new>

namespace obs {

const char* ui_event_name(const UiEvent& event) {
    // Indexed by the variant's position, so a name must move whenever its alternative does. A
    // surplus name does not compile, but a forgotten one compiles and leaves a null pointer at the
    // end.
    static constexpr std::array<const char*, std::variant_size_v<UiEventVariant>> names = {
        "Connected", "Disconnected", "ConnectionPhase", "ConnectStep", "ConnectionLost", "SceneCollectionChanged",
        "PreviousObsSetup", "ObsLogin", "PluginAnswered", "ProjectorsOnTop", "MonitoringDevices", "ShotCreated",
        "ShotRenamed", "ShotUpdated", "RoomSeatCheck", "GuestFitApplied", "GuestFitDropped", "DeviceList",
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
        "FilterEditResult", "InputFilters", "FilterEditorNote", "RecordStatus", "OutputsPolled", "MarkResult",
        "CompanionConfig", "ShotRefused", "StagingsReadBack",
    };
    // An event holding Disconnected has index 1 and yields "Disconnected".
    return names[event.index()];
}

// A default event holds Connected, the first alternative.
UiEvent::UiEvent() = default;
UiEvent::UiEvent(const UiEvent& other) = default;
UiEvent::UiEvent(UiEvent&& other) noexcept = default;
// Assignment rebuilds the event in place: the variant's own assignment operators would generate
// a table for every pair of alternatives.
UiEvent& UiEvent::operator=(UiEvent&& other) noexcept {
    // Without this check, self-assignment would destroy the very value it is about to move from.
    if (this != &other) {
        this->~UiEvent();
        // The old value is already gone here, so this constructor must not throw.
        new (this) UiEvent(std::move(other));
    }
    return *this;
}
UiEvent& UiEvent::operator=(const UiEvent& other) {
    // The copy is finished before the target is touched, so a copy that throws leaves the old
    // event intact.
    if (this != &other) *this = UiEvent(other);
    return *this;
}
UiEvent::~UiEvent() = default;

}  // namespace obs
