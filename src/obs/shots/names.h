#pragma once
// How a shot's OBS sources are named. Korvane finds its sources again by these names, never by
// position: "shot-" and the short id (the first 8 of the 32 lowercase hexadecimal digits of the
// ShotId), then the source's suffix and " — " with the trimmed shot name where it has one.
#include "obs/shots/obs_shot.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace obs {

// The first 8 hexadecimal digits of the id (leading zeros kept).
std::string short_id(const ShotId& id);
// True when another id in `existing` has the same short id: a new shot must draw again.
bool short_id_collides(const ShotId& id, std::span<const ShotId> existing);

// "shot-{}" or "shot-{} — {}" with the trimmed name, of which at most a show's longest name
// (show_records/text_limits.h) goes in.
std::string shot_input_name(const ShotId& id, std::string_view name);
// "shot-{}-bg" or "shot-{}-bg — {}": a slide show's underlay, a lower third's band, a paired mic.
std::string shot_background_input_name(const ShotId& id, std::string_view name);
// "shot-{} · 9:16": the shot's copy in the portrait canvas.
std::string shot_portrait_input_name(const ShotId& id);
// "shot-{} view A" for side 0, "shot-{} view B" for any other side.
std::string shot_side_input_name(const ShotId& id, std::uint8_t side);

// Whether the shot shows through the companion plugin's view sources: one "korvane_view" input
// per show scene drawing a shared camera input that lives in "Korvane Required".
bool shot_uses_shared_view(const ObsShot& shot);
// The process-wide flag set by the connection set-up: this OBS offers "korvane_view".
void set_view_kind_available(bool available);
bool view_kind_available();

// The names under which the shot shows in the given sides: one view source per side for a
// shot shown through view sources, else exactly its stored input name.
std::vector<std::string> shot_source_names(const ObsShot& shot, std::span<const std::uint8_t> sides);

// A name begins with "shot-" (byte for byte, letter case significant).
bool is_shot_input_name(std::string_view name);

}  // namespace obs
