/*
 * Formats facts about a media entry as short strings for display. The functions share no state,
 * and the year that dates are compared with is passed in; only current_local_year reads the clock.
 * An unknown value becomes a dash, a phrase or an empty optional, depending on the function.
 * Channel and sound wording comes from bulk_sort.h, so the texts here match those the table sorts
 * by.
 */
#include "bulk_media/bulk_texts.h"

#include "bulk_media/bulk_sort.h"
#include "library/library_item.h"
#include "media/picture_aspect.h"
#include "media/shape_class.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>

namespace bulk_media_window {

namespace {

bool timed_kind(media::MediaKind kind) { return kind == media::MediaKind::Video || kind == media::MediaKind::Audio; }

std::string length_or_dash_text(const BulkEntry& e) { return e.duration ? library_table::length_text(*e.duration) : std::string("—"); }

}  // namespace

std::string short_date(const std::string& date, int current_year) {
    int y = 0, m = 0, d = 0, used = 0;
    // %n stores how many characters were read without adding to the count of 3; comparing it with
    // the length turns away trailing text, as in "2025-03-04 10:00". Eight characters is the
    // shortest full date, "2025-3-4". The sign tests are needed because %d accepts a leading sign.
    if (std::sscanf(date.c_str(), "%d-%d-%d%n", &y, &m, &d, &used) != 3 || used != static_cast<int>(date.size()) ||
        date.size() < 8 || date[0] == '-' || date[0] == '+')
        return date;
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                                          std::chrono::day(static_cast<unsigned>(d))};
    // ok() knows the length of each month, so "2025-02-30" comes back unchanged.
    if (m < 1 || m > 12 || d < 1 || !ymd.ok()) return date;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (y == current_year) return fmt::format("{} {}", months[m - 1], d);
    return fmt::format("{} {}, {}", months[m - 1], d, y);
}

std::string size_text(std::uint64_t b) {
    if (b >= 1000000000) return fmt::format("{:.1f} GB", static_cast<double>(b) / 1e9);
    if (b >= 1000000) return fmt::format("{:.1f} MB", static_cast<double>(b) / 1e6);
    // Halves round up and the result is lifted to at least 1: 1500 bytes gives "2 KB", while 200
    // bytes or an empty file gives "1 KB".
    return fmt::format("{} KB", std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::round(static_cast<double>(b) / 1000))));
}

// Uses the same limits and rounding as size_text, tested from the smallest unit up. The two are
// separate, so a change to one doesn't reach the other.
std::string file_size_text(std::uint64_t b) {
    if (b < 1000000) return fmt::format("{} KB", std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::round(static_cast<double>(b) / 1000))));
    if (b < 1000000000) return fmt::format("{:.1f} MB", static_cast<double>(b) / 1e6);
    return fmt::format("{:.1f} GB", static_cast<double>(b) / 1e9);
}

std::string khz_text(std::uint32_t hertz) {
    // Whole values must leave here: the zero-stripping below would turn "48.000" into "48.". 44100
    // goes on as "44.100" and ends as "44.1".
    if (hertz % 1000 == 0) return fmt::format("{}", hertz / 1000);
    std::string text = fmt::format("{:.3f}", hertz / 1000.0);
    while (text.back() == '0') text.pop_back();
    return text;
}

std::string fps_text(double fps) {
    // The tolerance hides tiny deviations: 59.995 shows as "60 fps", while 29.97 is 0.03 away from
    // 30 and keeps its decimals.
    if (std::fabs(fps - std::round(fps)) <= 0.01) return fmt::format("{:.0f} fps", std::round(fps));
    return fmt::format("{:.2f} fps", fps);
}

std::optional<std::string> shape_label(const BulkEntry& e) {
    // Tried first, so a text that has a shape is labelled by it and "Text" is left for the others.
    if (auto shape = media::shape_class(e.width, e.height)) return std::string(*shape);
    if (e.kind == media::MediaKind::Text) return std::string("Text");
    return std::nullopt;
}

std::string tile_detail(const BulkEntry& e, int current_year) {
    const bool sized = e.width > 0 && e.height > 0;
    // Audio is settled before any size is looked at. A video without a size passes all three tests
    // and shows its date, as unsized pictures and texts do.
    if (e.kind == media::MediaKind::Audio) return fmt::format("{} · {}", length_or_dash_text(e), sound_text(e));
    if (e.kind == media::MediaKind::Video && sized) return fmt::format("{}×{} · {}", e.width, e.height, length_or_dash_text(e));
    if (sized) {
        const auto shape = media::shape_class(e.width, e.height);
        return fmt::format("{}×{} · {}", e.width, e.height, shape ? std::string(*shape) : std::string());
    }
    return short_date(e.added, current_year);
}

std::optional<std::string> sound_property(const BulkEntry& e) {
    if (!timed_kind(e.kind) || e.unreadable) return std::nullopt;
    // Absent audio means silence only once the file is measured. With audio known, a line reads
    // like "Stereo · aac · 48 kHz".
    if (!e.audio) return e.measured ? "None" : "Not measured yet";
    return fmt::format("{} · {} · {} kHz", channels_text(e.audio->channels), e.audio->codec, khz_text(e.audio->sample_rate));
}

int current_local_year() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Fills the local tm instead of the shared buffer localtime uses; tm_year counts from 1900.
    localtime_r(&now, &tm);
    return tm.tm_year + 1900;
}

}  // namespace bulk_media_window
