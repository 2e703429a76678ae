#include "app/show/slide_timing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

float pass_secs(const show::SlideShow& slides) {
    float total = 0;
    for (const auto& slide : slides.slides) total += show::effective_secs(slide);
    return total;
}

void move_slide(show::SlideShow& slides, std::size_t from, std::size_t to) {
    auto& list = slides.slides;
    if (from >= list.size() || to >= list.size() || from == to) return;
    auto slide = list[from];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(slide));
}

float start_of_slide(const show::SlideShow& slides, std::size_t index) {
    float total = 0;
    for (std::size_t i = 0; i < std::min(index, slides.slides.size()); ++i) total += show::effective_secs(slides.slides[i]);
    return total;
}

std::optional<std::size_t> preview_slide(const show::SlideShow& slides, float position) {
    if (slides.slides.empty()) return std::nullopt;
    float p = std::isfinite(position) && position > 0 ? position : 0.0f;
    if (p >= pass_secs(slides)) return slides.slides.size() - 1;
    for (std::size_t i = 0; i < slides.slides.size(); ++i) {
        const float shown = show::effective_secs(slides.slides[i]);
        if (shown > p) return i;
        p -= shown;
    }
    return slides.slides.size() - 1;
}

std::string slideshow_summary_text(const show::SlideShow& slides) {
    if (slides.slides.empty()) return "No slides yet — open Edit slides and add some from the Library.";
    const char* end = slides.loops ? ", looping" : slides.standby_at_end ? ", then standby" : ", holds on the last";
    return fmt::format("{} slide{}, {}s a pass{}", slides.slides.size(), slides.slides.size() == 1 ? "" : "s",
                       pass_secs(slides), end);
}

std::string slides_clock_text(float secs) {
    const auto whole = static_cast<long>(std::isfinite(secs) && secs > 0 ? std::floor(secs) : 0);
    if (whole < 60) return fmt::format("{}s", whole);
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

}  // namespace app
