#pragma once
// Slide shows: pictures shown one after another, each for its own time, and the timing rules
// the slide-show player applies to the stored values.
#include "json/json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace show {

enum class SlideTransition : std::uint8_t { Cut, FadeBlack, Crossfade };

struct Slide {
    std::string path;
    float secs = 0;
    bool operator==(const Slide&) const = default;
};

struct SlideShow {
    std::string name;
    std::vector<Slide> slides;
    bool loops = true;
    bool standby_at_end = false;
    SlideTransition transition = SlideTransition::Cut;
    std::uint32_t transition_ms = 1000;

    // The slide to show after `secs` seconds on slide `index`, or none when nothing changes.
    std::optional<std::size_t> next_slide(std::size_t index, float secs) const;
    // True once the last slide's time has passed in a show that ends in standby.
    bool finished(std::size_t index, float secs) const;
    // The length of the change between two slides, in seconds.
    float transition_secs() const;
    bool operator==(const SlideShow&) const = default;
};

// How long a slide really stays up: its secs clamped to 1..600, or 5 when not finite.
float effective_secs(const Slide& slide);

}  // namespace show

template <>
struct json::Enum<show::SlideTransition> {
    static constexpr std::array<std::string_view, 3> names{"Cut", "FadeBlack", "Crossfade"};
};

template <>
struct json::Record<show::Slide> {
    static constexpr std::string_view name = "Slide";
    static auto fields() {
        return json::fields(json::field("path", &show::Slide::path), json::field("secs", &show::Slide::secs));
    }
};

template <>
struct json::Record<show::SlideShow> {
    static constexpr std::string_view name = "SlideShow";
    static auto fields() {
        using S = show::SlideShow;
        return json::fields(json::field("name", &S::name), json::field("slides", &S::slides, std::vector<show::Slide>{}),
                            json::field("loops", &S::loops, true), json::field("standby_at_end", &S::standby_at_end, false),
                            json::field("transition", &S::transition, show::SlideTransition::Cut),
                            json::field("transition_ms", &S::transition_ms, 1000u));
    }
};
