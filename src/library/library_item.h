#pragma once
// The Library's rows and the small rules they share: where a file is used, whether it fills the
// canvas, the shape bucket, the length text, and a recording's readable title.
#include "library/listing.h"
#include "library/media_info.h"
#include "media/media_kind.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace library_table {

struct Usage {
    std::string shot_name;
    std::optional<std::string> cue_badge;
    std::uint64_t row = 0;
    std::uint64_t more = 0;
    std::uint8_t state = 0;  // 0 not on air, 1 staged, 2 live
    bool operator==(const Usage&) const = default;
};

// "Intro · Layer 3, staged (and 2 more shots)".
std::string usage_text(const Usage& usage);
// "L3 +2".
std::string usage_short_text(const Usage& usage);

struct LibraryItem {
    std::optional<double> length;
    std::optional<double> frame_rate;
    std::optional<std::size_t> slide_position;
    std::filesystem::path path;
    std::string file_name;
    std::string display_name;
    std::optional<std::string> custom_name;
    std::optional<library::AudioInfo> audio;
    std::optional<Usage> usage;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool measured = false;
    bool recording = false;
    media::MediaKind kind = media::MediaKind::Video;
};

struct ItemFacts {
    const library::FileInfo* info = nullptr;
    std::optional<std::string> custom_name;
    std::string display_name;
    bool recording = false;
    std::optional<Usage> usage;
    std::optional<std::size_t> slide_position;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> picture_size;  // read by the tab
};
LibraryItem make_item(const library::MediaEntry& entry, const ItemFacts& facts);

enum class Fit : std::uint8_t { Fills, BarsTopBottom, BarsSides, Banner };
struct CanvasSize {
    float width = 0;
    float height = 0;
};
std::optional<Fit> fit_of(const LibraryItem& item, std::optional<CanvasSize> canvas);
// The label a fit shows ("✓ Fills", "⚠ Bars", "Banner") and its hover text.
std::pair<std::string_view, std::string_view> fit_texts(Fit fit);

// "Banner", a named shape, "Other", or none (a side is 0).
std::optional<std::string> shape_bucket(std::uint32_t width, std::uint32_t height);
// The Shape cell's badge: the bucket, "Text" for a text file without a size, or none (a dash).
std::optional<std::string> shape_badge(const LibraryItem& item);

// "0:05", "12:34", "1:02:03" (nearest whole second).
std::string length_text(double seconds);

// The texts a row shows in its Shape, Fit, Length and In use cells ("—" for a dash cell).
inline constexpr const char* dash_text = "—";
struct RowCells {
    std::string shape;
    std::string fit;
    std::string length;
    std::string in_use;
};
RowCells row_cells(const LibraryItem& item, std::optional<CanvasSize> canvas);

}  // namespace library_table

namespace library {
// "May 1 · 12:30:45 Interview" for a stem that starts "2024-05-01 12-30-45"; else none.
std::optional<std::string> recording_title(std::string_view stem);
}  // namespace library
