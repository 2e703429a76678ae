#pragma once
// Which OBS input kind a shot's source is made with. The candidate kinds of each role are in one
// table: Linux's kinds first (what Debian's OBS offers), then the macOS and Windows kinds, so one
// build works with whatever OBS it meets. The connection set-up picks the first candidate of each
// role that this OBS lists; a role with none offered has no entry.
#include "obs/obs_handle.h"
#include "obs/shots/shot.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace obs {

// The candidate kind ids of a role, preferred first.
std::span<const std::string_view> role_candidates(InputRole role);
// The input kinds map for the kinds OBS lists ("GetInputKindList"), exact matches only.
InputKinds pick_input_kinds(const std::vector<std::string>& offered);

// The kind for such a source, or none when this OBS offers none. Video, file audio, picture
// files, slide shows and web pages have fixed kinds; the others need the map's entry.
std::optional<std::string> input_kind_for_source(show::SourceType type, const InputKinds& kinds,
                                                 show::AudioCaptureMode audio_mode, show::CaptureMode capture_mode,
                                                 show::ImageMode image_mode);
// The kind for a shot: the PTZ stand-in camera shows its picture as "image_source" while a
// stand-in picture is configured; every other shot goes by input_kind_for_source.
std::optional<std::string> input_kind_for_shot(const ObsShot& shot, const InputKinds& kinds);

// The device an existing input captures: only when `expected_kind` equals its kind byte for byte,
// the non-empty text under the kind's device key.
std::optional<std::string> device_setting_of_kind(std::string_view kind, const std::optional<std::string>& expected_kind,
                                                  const nlohmann::json& settings);

// "paired microphone: this OBS has no audio input capture kind"
std::string paired_mic_kind_missing();
// The variant name of a source type as messages print it ("ScreenCapture", …).
std::string_view source_type_name(show::SourceType type);
// "This OBS doesn't offer a {} input kind — can't create this shot." and, for a rebuild,
// "… — can't create shot '{}'.". A web page names the missing browser source plainly.
std::string no_kind_text(show::SourceType type);
std::string no_kind_text(show::SourceType type, std::string_view shot_name);

}  // namespace obs
