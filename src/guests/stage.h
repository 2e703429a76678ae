#pragma once
// The live stage of one guest with the host: where the corner box (PiP), its name band and the
// lower third sit on a frame, and the eight stage keys that mark the shots playing each part
// (a shot's `stage_of` holds the key's text).
#include "settings/stage_looks.h"
#include "show_records/geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace guests {

struct StageGeometry {
    show::NormRect pip;       // the corner box
    show::NormRect pip_band;  // the band across the bottom fifth of the box's visible area
    show::NormRect band;      // the lower third of the person who fills the frame
    bool operator==(const StageGeometry&) const = default;
};

enum class StageKind : std::uint8_t {
    HostFull, HostPip, HostLowerThird, HostBand, GuestFull, GuestPip, GuestLowerThird, GuestBand
};

struct StageKey {
    StageKind kind = StageKind::HostFull;
    std::string payload;  // the host's picture reference or the guest's stream id; empty for host bands
    bool operator==(const StageKey&) const = default;
};

bool is_host_key(const StageKey& key);
bool is_full_picture(const StageKey& key);
bool is_pip_picture(const StageKey& key);
bool is_lower_third(const StageKey& key);
bool is_band(const StageKey& key);

std::string stage_key_text(const StageKey& key);
std::optional<StageKey> parse_stage_key(std::string_view text);

show::NormRect clamp_rect(show::NormRect rect);
StageGeometry stage_layout(const settings::LiveStage& stage, float canvas_w, float canvas_h);
// The stage on the 1080 x 1920 portrait picture of a show whose canvas has that size.
StageGeometry portrait_stage(const settings::LiveStage& stage, float canvas_w, float canvas_h);
// The box after a drag of (dx, dy) frame fractions: moved (and snapped onto the nearest margin
// corner within 0.02), or resized from `corner` (0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right) keeping its shape and the opposite corner.
show::NormRect drag_box(show::NormRect box, bool moving, int corner, float dx, float dy, float canvas_w,
                        float canvas_h);

// The four slots of one guest's stage with the host: full picture, PiP picture, lower third,
// band; a missing host or a band switched off leaves its slot empty.
std::array<std::optional<StageKey>, 4> stage_keys(const settings::LiveStage& stage, bool guest_full,
                                                  const std::optional<std::string>& host, const std::string& guest);

// The rectangle of the geometry a key's shot sits in; none for full pictures.
std::optional<show::NormRect> stage_rect(const StageGeometry& geometry, const StageKey& key);

}  // namespace guests
