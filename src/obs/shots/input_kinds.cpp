/*
 * Picks the OBS input kind a shot needs and words the refusals for shots that can't be sent. Some
 * kinds are looked up by role in the kinds map, while media, picture and browser inputs use fixed
 * names. An empty result means there is no kind to create the input with, and the no-kind texts
 * put that into words. The text checks estimate the drawn picture from the words and font size
 * alone, without asking OBS.
 */
#include "obs/shots/input_kinds.h"

#include "obs/browser_pages.h"
#include "obs/shots/stand_in_input.h"
#include "private_obs/discovery.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace obs {
namespace {

std::optional<std::string> entry(const InputKinds& kinds, InputRole role) {
    auto it = kinds.find(role);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::optional<std::string> input_kind_for_source(show::SourceType type, const InputKinds& kinds,
                                                 show::AudioCaptureMode audio_mode, show::CaptureMode capture_mode,
                                                 show::ImageMode image_mode) {
    using show::SourceType;
    switch (type) {
        case SourceType::Video: return "ffmpeg_source";
        case SourceType::Image:
            if (image_mode == show::ImageMode::File) return "image_source";
            return entry(kinds, InputRole::SolidColour);
        case SourceType::Audio:
            switch (audio_mode) {
                case show::AudioCaptureMode::File: return "ffmpeg_source";
                case show::AudioCaptureMode::MicInput: return entry(kinds, InputRole::Microphone);
                case show::AudioCaptureMode::SystemAudio: return entry(kinds, InputRole::SystemAudio);
            }
            // The switch has no default, so a mode that none of the cases names ends here with no
            // kind.
            return std::nullopt;
        case SourceType::Camera: return entry(kinds, InputRole::Camera);
        case SourceType::ScreenCapture:
            return entry(kinds, capture_mode == show::CaptureMode::Display ? InputRole::DisplayCapture
                                                                           : InputRole::WindowCapture);
        case SourceType::NdiSource: return entry(kinds, InputRole::NdiSource);
        case SourceType::Title:
        case SourceType::LowerThird: return entry(kinds, InputRole::Title);
        case SourceType::ScrollText:
        case SourceType::BrowserSource: return "browser_source";
        case SourceType::SlideShow: return "image_source";
    }
    return std::nullopt;
}

std::optional<std::string> input_kind_for_shot(const ObsShot& shot, const InputKinds& kinds) {
    if (shot.source_type == show::SourceType::Camera && is_stand_in_ref(shot.source_ref) && ptz::stand_in_picture())
        return "image_source";
    return input_kind_for_source(shot.source_type, kinds, shot.audio_capture_mode, shot.capture_mode, shot.image_mode);
}

std::optional<std::string> refusal_before_sending(const ObsShot& shot, const InputKinds& kinds) {
    // A missing browser source is reported first; the words are judged only when that check
    // passes.
    if (needs_browser_source(shot.source_type) && lacks_browser_source(kinds)) return no_browser_source_refusal;
    return words_refusal(shot);
}

// Two limits apply: the number of characters, line breaks included, and a rough picture size that
// takes half the font size per character across and the full font size per line down. "Hello" and
// "Hi" on two lines at size 100 count 8 characters and come to 250 × 200.
std::optional<std::string> drawn_text_refusal(std::string_view text, std::uint32_t font_size) {
    std::size_t characters = 0, lines = 1, line = 0, longest_line = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
        ++characters;
        if (c == '\n') {
            ++lines;
            line = 0;
        } else {
            longest_line = std::max(longest_line, ++line);
        }
    }
    // Exactly the limit still passes, here and for the sides below.
    if (characters > most_drawn_characters)
        return fmt::format("these words are more than OBS can draw ({} characters; at most {}). Shorten them.",
                           characters, most_drawn_characters);
    // A font size of 0 counts as 1, so the height is at least one pixel per line; the 64-bit type
    // keeps the products from wrapping at 32 bits.
    const std::uint64_t size = std::max<std::uint32_t>(font_size, 1);
    const std::uint64_t width = longest_line * size / 2, height = lines * size;
    if (width > most_drawn_side || height > most_drawn_side)
        return fmt::format("these words would make a picture of about {} × {} pixels, and OBS draws at most {} on a "
                           "side. Use fewer or shorter lines, or a smaller font.",
                           width, height, most_drawn_side);
    return std::nullopt;
}

std::string words_not_sent_text(const ObsShot& shot, const std::string& refusal) {
    const char* what = shot.source_type == show::SourceType::LowerThird ? "Lower third" : "Title";
    const std::string named = shot.said_name().empty() ? what : fmt::format("{} \"{}\"", what, shot.said_name());
    return fmt::format("{} not sent to OBS: {}", named, refusal);
}

// The two types keep their words in different fields: a title's are its source_ref, while a lower
// third's source_ref is its band picture. Other types are not checked.
std::optional<std::string> words_refusal(const ObsShot& shot) {
    if (shot.source_type == show::SourceType::Title) return drawn_text_refusal(shot.source_ref, shot.title_style.font_size);
    if (shot.source_type == show::SourceType::LowerThird)
        return drawn_text_refusal(shot.lower_third_text, shot.title_style.font_size);
    return std::nullopt;
}

std::optional<std::string> device_setting_of_kind(std::string_view kind, const std::optional<std::string>& expected_kind,
                                                  const nlohmann::json& settings) {
    // The settings key depends on the kind, so an input of another kind than expected gives no
    // device; neither does an empty or non-string value.
    if (!expected_kind || *expected_kind != kind || !settings.is_object()) return std::nullopt;
    auto it = settings.find(private_obs::device_key_of_kind(kind));
    if (it == settings.end() || !it->is_string()) return std::nullopt;
    auto value = it->get<std::string>();
    if (value.empty()) return std::nullopt;
    return value;
}

std::string paired_mic_kind_missing() { return "paired microphone: this OBS has no audio input capture kind"; }

std::string_view source_type_name(show::SourceType type) {
    // Indexed by the enum's numeric value, so the order here must follow SourceType's; a value
    // past the end gives "?".
    static constexpr std::array<std::string_view, 11> names{
        "Video", "Image", "Audio", "Camera", "ScreenCapture", "NdiSource", "Title", "ScrollText", "SlideShow",
        "LowerThird", "BrowserSource"};
    auto index = static_cast<std::size_t>(type);
    return index < names.size() ? names[index] : "?";
}

std::string no_kind_text(show::SourceType type) {
    return "This OBS doesn't offer a " + std::string(source_type_name(type)) +
           " input kind \xE2\x80\x94 can't create this shot.";
}

std::string no_kind_text(show::SourceType type, std::string_view shot_name) {
    return "This OBS doesn't offer a " + std::string(source_type_name(type)) +
           " input kind \xE2\x80\x94 can't create shot '" + std::string(shot_name) + "'.";
}

std::string missing_kind_refusal(show::SourceType type) {
    return "this OBS doesn't offer a " + std::string(source_type_name(type)) + " input kind";
}

}  // namespace obs
