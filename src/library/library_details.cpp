/*
 * Builds the details grid by turning the shared rules of library_item (fit, shape bucket, usage
 * text) into rows of text and colour. details_rows picks the rows that suit the kind of file and
 * fixes their order, with a small helper for each computed row. A value that cannot be worked out
 * becomes a dash, so its row stays in place.
 */
#include "library/library_details.h"

#include <fmt/format.h>

namespace library_table {

namespace {

using Colour = std::array<std::uint8_t, 3>;

DetailsRow fit_row(const LibraryItem& item, std::optional<CanvasSize> canvas) {
    // None when a side is 0, or when there is no usable canvas and the file is no banner.
    const auto fit = fit_of(item, canvas);
    if (!fit) return {"Fit", dash_text, Colour{127, 132, 156}};
    switch (*fit) {
        case Fit::Fills: return {"Fit", std::string(fit_texts(*fit).first), Colour{166, 227, 161}};
        case Fit::Banner: return {"Fit", std::string(fit_texts(*fit).first), Colour{148, 226, 213}};
        case Fit::BarsTopBottom:
        case Fit::BarsSides: break;
    }
    // The bars say where they go.
    return {"Fit", std::string(fit_texts(*fit).second), Colour{250, 179, 135}};
}

DetailsRow shape_row(const LibraryItem& item) {
    const auto bucket = shape_bucket(item.width, item.height);
    if (!bucket) return {"Shape", dash_text, std::nullopt};
    return {"Shape", fmt::format("{} · {}×{}", *bucket, item.width, item.height), std::nullopt};
}

DetailsRow usage_row(const LibraryItem& item) {
    if (!item.usage) return {"In use", "Not yet", std::nullopt};
    const std::uint8_t state = item.usage->state;
    // Live wins the red, staged the green; a use that is not on air gets a muted grey.
    const Colour colour = state == 2 ? Colour{243, 139, 168} : state == 1 ? Colour{166, 227, 161} : Colour{166, 173, 200};
    return {"In use", usage_text(*item.usage), colour};
}

}  // namespace

std::vector<DetailsRow> details_rows(const LibraryItem& item, std::optional<CanvasSize> canvas) {
    std::vector<DetailsRow> rows;
    const bool pictured = item.kind != media::MediaKind::Audio && item.kind != media::MediaKind::Text;
    if (pictured) {
        rows.push_back(fit_row(item, canvas));
        rows.push_back(shape_row(item));
    }
    rows.push_back(usage_row(item));
    rows.push_back({"File", item.file_name, std::nullopt});
    return rows;
}

}  // namespace library_table
