#pragma once
// The "🔊 Live Audio Sources" list and what its Solo, Cue and Restore All do to the shots and to
// OBS. A scene (Preview, then Program) is listed while two or more of its staged sources sound at
// once, and also while a Solo of this list keeps one of its sources muted: the Solo itself leaves
// a single source sounding, and the scene would drop out of the list with nothing to restore.
#include "app/audio/audio_obs_port.h"
#include "app/show/show_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

inline constexpr std::uint8_t live_audio_program = 0;
inline constexpr std::uint8_t live_audio_preview = 1;

struct LiveAudioSource {
    std::size_t row = 0;
    std::size_t shot = 0;
    std::uint8_t side = live_audio_program;
    bool operator==(const LiveAudioSource&) const = default;
};

// At most one of each kind per frame.
struct LiveAudioRequests {
    std::optional<LiveAudioSource> solo;
    std::optional<LiveAudioSource> cue;
    bool restore_all = false;
    bool any() const { return solo || cue || restore_all; }
};

// The shots a Solo of the list muted that are still muted, and which of them were on Program
// when last looked at.
struct LiveAudioHold {
    std::set<ShotId> solo_muted;
    std::set<ShotId> on_program;
};

std::vector<LiveAudioSource> live_audio_sources(const ShowModel& model, const LiveAudioHold& hold);

// Solo, then Cue, then Restore All, on the list as it was drawn. Restore All also unmutes the
// shots a Solo muted that have left the list since.
void apply_live_audio_requests(ShowModel& model, AudioObsPort& obs, const std::vector<LiveAudioSource>& list,
                               const LiveAudioRequests& requests, LiveAudioHold& hold);

// Forgets held shots that are gone or were unmuted elsewhere; answers the names of held shots
// that went on Program since the last call (they are on air muted).
std::vector<std::string> live_audio_hold_upkeep(const ShowModel& model, LiveAudioHold& hold);

// Whether the entry is the one its scene is soloed to (it sounds, every other listed source of
// its scene is muted) or cued to (its monitor mark is set, the others' are not).
bool live_audio_soloed(const ShowModel& model, const std::vector<LiveAudioSource>& list, const LiveAudioSource& entry);
bool live_audio_cued(const ShowModel& model, const std::vector<LiveAudioSource>& list, const LiveAudioSource& entry);

}  // namespace app
