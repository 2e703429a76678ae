/*
 * Every decision here measures slides by effective_secs, so a stored time of 0 or NaN can't skip
 * or freeze a slide.
 */
#include "show_records/slide_show.h"

#include <algorithm>
#include <cmath>

namespace show {

float effective_secs(const Slide& slide) {
    if (!std::isfinite(slide.secs)) return 5.0f;
    return std::clamp(slide.secs, 1.0f, 600.0f);
}

std::optional<std::size_t> SlideShow::next_slide(std::size_t index, float secs) const {
    if (index >= slides.size()) return std::nullopt;
    // Written as a negated >= so that a NaN `secs` also changes nothing.
    if (!(secs >= effective_secs(slides[index]))) return std::nullopt;
    if (index + 1 < slides.size()) return index + 1;
    if (loops && slides.size() > 1) return 0;
    return std::nullopt;
}

bool SlideShow::finished(std::size_t index, float secs) const {
    if (loops || !standby_at_end || slides.empty()) return false;
    // The subtraction can't wrap, since an empty show has already returned.
    if (index < slides.size() - 1) return false;
    return secs >= effective_secs(slides.back());
}

float SlideShow::transition_secs() const {
    if (transition == SlideTransition::Cut) return 0.0f;
    // Zero selects 1000 ms; other values are clamped, so 50 becomes 100.
    std::uint32_t ms = transition_ms == 0 ? 1000 : std::clamp<std::uint32_t>(transition_ms, 100, 2000);
    float bound = 1.0f;
    if (!slides.empty()) {
        float shortest = effective_secs(slides.front());
        for (const auto& slide : slides) shortest = std::min(shortest, effective_secs(slide));
        // With a shortest slide of 1 second, a 2000 ms change is cut to 0.5 seconds.
        bound = shortest / 2;
    }
    return std::min(static_cast<float>(ms) / 1000.0f, bound);
}

}  // namespace show
