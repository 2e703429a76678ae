// A saved show's preview: best effort, an unreadable file gives its own caption and note.
#include "app/show/show_preview.h"

#include "show_records/live/guest_layouts.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"

#include <fmt/format.h>

namespace app {

namespace {

// Builds one row per layer, in layer order, so a row's position matches the layer index in the
// saved content. An unnamed layer is numbered from 1: index 0 becomes "Layer 1".
std::vector<ShowPreviewRow> content_rows(const show::ProjectFile& content, const show_format::ShowFormat& record) {
    std::vector<ShowPreviewRow> rows;
    bool overlays_marked = false;
    for (std::size_t i = 0; i < content.layers.size(); ++i) {
        const auto& layer = content.layers[i];
        ShowPreviewRow row;
        row.label = layer.name ? *layer.name : fmt::format("Layer {}", i + 1);
        // The chained assignment sets the row's flag and the guard together, so later "Overlays"
        // layers stay unmarked.
        if (!overlays_marked && layer.group == "Overlays") row.overlays = overlays_marked = true;
        if (layer.role)
            if (const auto* guest = std::get_if<show::LayerRole::Guest>(&layer.role->value))
                for (const auto& slot : record.cast)
                    if (slot.guest == guest->number) {
                        // With the name "Left" and a slot label "Guest A" the row reads "Left —
                        // Guest A". The break keeps a second slot with the same guest number from
                        // being appended too.
                        row.label = fmt::format("{} — {}", row.label, slot.label);
                        break;
                    }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Fills the layout lines first, then picks the rows: the saved content's layers if they parse,
// else the built-in layout's boxes, else none.
ShowPreview show_preview(const std::filesystem::path& file) {
    ShowPreview out;
    out.title = file.stem().empty() ? std::string("show") : file.stem().string();
    auto record = show_format::load(file);
    if (!record) {
        out.layout_line = "this show file can't be read";
        out.content_line = "unknown";
        out.note = "The show file couldn't be opened, so there is nothing to draw from.";
        return out;
    }
    const auto kind = record->layout_kind();
    // Stays null for a missing or custom layout, which therefore has no boxes to fall back on
    // below.
    const GuestLayout* builtin = nullptr;
    if (!kind) {
        out.layout_line = "no guest layout";
        out.note =
            "No guest layout is saved on this show, so nobody is placed on screen yet. Its layers are below. Open "
            "it, apply a layout, then save the show again.";
    } else if (const auto* b = std::get_if<show_format::LayoutKind::Builtin>(&kind->value)) {
        builtin = &guest_layouts()[b->index];
        out.layout_line = builtin->name;
    } else {
        const auto& name = std::get<show_format::LayoutKind::Custom>(kind->value).name;
        out.layout_line = fmt::format("guest layout \"{}\" is missing", name);
        out.note = fmt::format(
            "This show was saved with a guest layout called \"{}\", which this version doesn't have. It can't be set "
            "up as saved until that's changed.",
            name);
    }
    out.content_line = "Content";
    out.content_detail = record->content ? "media, trims, layers" : "nothing saved yet";
    if (record->content)
        if (auto content = show::ProjectFile::from_value(*record->content)) {
            // Returning here keeps the note the layout step may have set.
            out.rows = content_rows(*content, *record);
            return out;
        }
    // Reached when content is absent or unreadable; the layout's box names then stand in for
    // layers.
    if (builtin)
        for (const auto& box : builtin->boxes) out.rows.push_back({box.name});
    if (record->content) out.note = "This show's content couldn't be read, so only its layout is drawn.";
    return out;
}

}  // namespace app
