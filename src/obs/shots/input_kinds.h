#pragma once
// Which OBS input kind a shot's source is made with: fixed kinds for media, pictures and web
// pages, else the kind the connection set-up picked for the role from the one candidate table
// (private_obs/input_kind_candidates.h).
#include "obs/obs_handle.h"
#include "obs/shots/obs_shot.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace obs {

// The kind for such a source, or none when this OBS offers none. Video, file audio, picture
// files, slide shows and web pages have fixed kinds; the others need the map's entry.
std::optional<std::string> input_kind_for_source(show::SourceType type, const InputKinds& kinds,
                                                 show::AudioCaptureMode audio_mode, show::CaptureMode capture_mode,
                                                 show::ImageMode image_mode);
// The kind for a shot: the PTZ stand-in camera shows its picture as "image_source" while a
// stand-in picture is configured; every other shot goes by input_kind_for_source.
std::optional<std::string> input_kind_for_shot(const ObsShot& shot, const InputKinds& kinds);

// Why the shot isn't sent to this OBS at all: it can't make the shot's kind here (a web page or
// scrolling words on an OBS without a browser source), or its words are more than OBS can draw
// (words_refusal). None: send it.
std::optional<std::string> refusal_before_sending(const ObsShot& shot, const InputKinds& kinds);

// What OBS's text sources can draw: each character costs OBS kilobytes, and the picture they make
// is one texture, at most this many pixels on a side.
inline constexpr std::size_t most_drawn_characters = 10'000;
inline constexpr std::uint64_t most_drawn_side = 16'384;
// Why words in a font of `font_size` pixels are more than OBS can draw: too many characters, or a
// picture too large (lines of the font's height, characters about half as wide). None: they fit.
std::optional<std::string> drawn_text_refusal(std::string_view text, std::uint32_t font_size);
// The same for the words a title or a lower third sends to OBS's text source; none for other shots.
std::optional<std::string> words_refusal(const ObsShot& shot);
// The status line's "Title "{name}" not sent to OBS: {refusal}" ("Lower third …"; no name when unnamed).
std::string words_not_sent_text(const ObsShot& shot, const std::string& refusal);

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
// The refused shot's own words for it: "this OBS doesn't offer a {} input kind".
std::string missing_kind_refusal(show::SourceType type);

}  // namespace obs
