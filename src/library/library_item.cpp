/*
 * Derives what the Library shows about a file from its listing entry and measured facts. make_item
 * merges these sources into one LibraryItem, and the other functions compute from that item
 * without changing it: fit_of and shape_bucket judge its size, and row_cells gathers the short
 * texts for a list row. Unknown values travel as empty optionals or a 0 side and turn into a dash
 * only at the end. recording_title stands apart and works on a file name's stem alone.
 */
#include "library/library_item.h"

#include "media/shape_class.h"

#include "base/unicode_text.h"
#include "media/picture_aspect.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

namespace library_table {

std::string usage_text(const Usage& usage) {
    // Rows count from 0 and the text from 1, so row 2 reads "Layer 3". A cue badge replaces the
    // layer altogether.
    const std::string place = usage.cue_badge ? *usage.cue_badge : fmt::format("Layer {}", usage.row + 1);
    const char* state = usage.state == 1 ? ", staged" : usage.state == 2 ? ", live" : "";
    const std::string more = usage.more == 0   ? std::string()
                             : usage.more == 1 ? std::string(" (and 1 more shot)")
                                               : fmt::format(" (and {} more shots)", usage.more);
    return fmt::format("{} · {}{}{}", usage.shot_name, place, state, more);
}

std::string usage_short_text(const Usage& usage) {
    std::string out = usage.cue_badge ? *usage.cue_badge : fmt::format("L{}", usage.row + 1);
    if (usage.more != 0) out += fmt::format(" +{}", usage.more);
    return out;
}

// Merges the entry with what is known about it. `facts.info` may be null for a file without
// measurements; length, frame rate and audio then stay empty.
LibraryItem make_item(const library::MediaEntry& entry, const ItemFacts& facts) {
    LibraryItem item;
    const library::FileInfo* info = facts.info;
    if (info) {
        item.length = info->duration;
        item.frame_rate = info->fps;
        item.audio = info->audio;
    }
    item.slide_position = facts.slide_position;
    item.path = entry.path;
    item.file_name = entry.name;
    item.display_name = facts.display_name;
    item.custom_name = facts.custom_name;
    item.usage = facts.usage;
    // The listing's own size comes first, the measured one fills in, and 0 stands for unknown.
    item.size = entry.size ? *entry.size : info ? info->size : 0;
    item.modified = library::modified_seconds(entry);
    // Width and height are taken as a pair from one source, never mixed. The tab's own picture
    // size counts only for pictures whose info gives no width.
    if (info && info->width != 0) {
        item.width = info->width;
        item.height = info->height;
    } else if (entry.kind == media::MediaKind::Picture && facts.picture_size) {
        item.width = facts.picture_size->first;
        item.height = facts.picture_size->second;
    }
    // Results taken under other measuring rules, or from a file that could not be read, do not
    // count as measured; the sound filter relies on this to tell silent from unknown.
    item.measured = info && info->measured_by == library::measuring_rules && !info->unreadable;
    item.recording = facts.recording;
    item.kind = entry.kind;
    return item;
}

std::optional<Fit> fit_of(const LibraryItem& item, std::optional<CanvasSize> canvas) {
    if (item.kind == media::MediaKind::Audio || item.kind == media::MediaKind::Text) return std::nullopt;
    if (item.width == 0 || item.height == 0) return std::nullopt;
    const float ratio = static_cast<float>(item.width) / static_cast<float>(item.height);
    // Tested before the canvas, so 4000×1000 (ratio 4.0) is a banner even when no canvas is known.
    if (ratio >= 4.0f) return Fit::Banner;
    // The negated comparisons also turn away a NaN side, which `<= 0` would let through.
    if (!canvas || !(canvas->width > 0) || !(canvas->height > 0)) return std::nullopt;
    const float target = canvas->width / canvas->height;
    // The tolerance is 2% of the canvas ratio. On 16:9 (1.778) a ratio of 1.80 is 1.2% off and
    // fills; 1920×1040 (1.846) is 3.8% off and, being wider, gets bars top and bottom.
    if (std::fabs(ratio - target) / target <= 0.02f) return Fit::Fills;
    return ratio > target ? Fit::BarsTopBottom : Fit::BarsSides;
}

std::pair<std::string_view, std::string_view> fit_texts(Fit fit) {
    switch (fit) {
        case Fit::Fills: return {"✓ Fills", "✓ Fills"};
        case Fit::BarsTopBottom: return {"⚠ Bars", "⚠ Bars top and bottom"};
        case Fit::BarsSides: return {"⚠ Bars", "⚠ Bars at the sides"};
        case Fit::Banner: return {"Banner", "Banner"};
    }
    return {"", ""};
}

std::optional<std::string> shape_bucket(std::uint32_t width, std::uint32_t height) {
    const auto shape = media::shape_class(width, height);
    if (!shape) return std::nullopt;
    return std::string(*shape);
}

std::optional<std::string> shape_badge(const LibraryItem& item) {
    if (auto bucket = shape_bucket(item.width, item.height)) return bucket;
    if (item.kind == media::MediaKind::Text) return "Text";
    return std::nullopt;
}

std::string length_text(double seconds) {
    double rounded = std::round(seconds);
    // Catches NaN as well as negative lengths; with the cap below, the cast to an integer stays in
    // range.
    if (!(rounded > 0)) rounded = 0;
    const auto whole = static_cast<std::uint64_t>(std::min(rounded, 1e15));
    // Rounding comes before the split, so 59.6 becomes 60 and reads "1:00", not "0:60". From 3600
    // on the hour form is used: 3723 gives "1:02:03".
    if (whole < 3600) return fmt::format("{}:{:02}", whole / 60, whole % 60);
    return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

RowCells row_cells(const LibraryItem& item, std::optional<CanvasSize> canvas) {
    RowCells cells;
    cells.shape = shape_badge(item).value_or(dash_text);
    const auto fit = fit_of(item, canvas);
    cells.fit = fit ? std::string(fit_texts(*fit).first) : dash_text;
    // Only videos and sounds show a length, even if a picture's info carries one.
    const bool timed = item.kind == media::MediaKind::Video || item.kind == media::MediaKind::Audio;
    cells.length = timed && item.length ? length_text(*item.length) : dash_text;
    cells.in_use = item.usage ? usage_short_text(*item.usage) : dash_text;
    return cells;
}

}  // namespace library_table

namespace library {

std::optional<std::string> recording_title(std::string_view stem) {
    if (stem.size() < 19) return std::nullopt;
    // A UTF-8 continuation byte at 19 means the cut would fall inside a character, so the stem is
    // refused.
    if (stem.size() > 19 && (static_cast<unsigned char>(stem[19]) & 0xC0) == 0x80) return std::nullopt;
    if (!starts_with_recording_stamp(stem)) return std::nullopt;
    std::tm tm{};
    const std::string head(stem.substr(0, 19));
    const char* end = strptime(head.c_str(), "%Y-%m-%d %H-%M-%S", &tm);
    // The whole 19-byte head must be consumed; a partial match is no stamp.
    if (!end || *end != '\0') return std::nullopt;
    // strptime takes 31 February; the title never shows a date that does not exist.
    std::tm check = tm;
    check.tm_isdst = -1;
    const int day = tm.tm_mday, month = tm.tm_mon;
    if (tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59) return std::nullopt;
    // timegm normalises its argument in place, which is why it gets a copy: 2024-02-31 turns into
    // 2 March, the day no longer matches, and the stem gets no title.
    timegm(&check);
    if (check.tm_mday != day || check.tm_mon != month) return std::nullopt;
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string title = fmt::format("{} {} · {:02}:{:02}:{:02}", months[month], day, tm.tm_hour, tm.tm_min, tm.tm_sec);
    const auto rest = unicode_text::trim(stem.substr(19));
    if (!rest.empty()) title += " " + std::string(rest);
    return title;
}

}  // namespace library
