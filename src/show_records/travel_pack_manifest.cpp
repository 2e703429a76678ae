/*
 * Reads a pack's manifest and decides whether the import may go on.
 */
#include "show_records/travel_pack_manifest.h"

#include "diagnostics/log.h"
#include "show_records/text_limits.h"

#include <fmt/format.h>

namespace show {

korvane::Result<Manifest> Manifest::check_for_import(std::string_view pack_json, std::size_t* texts_cut) {
    auto limit = file_text_limit();
    auto manifest = json::from_text<Manifest>(pack_json, limit);
    // A name has a tighter limit than the reader applied, so it is cut again and counted here.
    if (manifest && cut_text(manifest->show, longest_name)) ++limit.cut;
    // Added to the caller's count rather than replacing it, even when reading failed.
    if (texts_cut) *texts_cut += limit.cut;
    if (!manifest) {
        diagnostics::log("Travel pack manifest unreadable: " + manifest.error());
        return korvane::fail("That file isn't a Korvane travel pack.");
    }
    // Equal and lower format numbers pass.
    if (manifest->format > current_format)
        return korvane::fail(
            fmt::format("This pack was made by a newer Korvane ({}). Update Korvane to open it.", manifest->created_by));
    return manifest;
}

}  // namespace show
