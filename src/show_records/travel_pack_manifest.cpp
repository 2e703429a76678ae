#include "show_records/travel_pack_manifest.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

namespace show {

korvane::Result<Manifest> Manifest::check_for_import(std::string_view pack_json) {
    auto manifest = json::from_text<Manifest>(pack_json);
    if (!manifest) {
        diagnostics::log("Travel pack manifest unreadable: " + manifest.error());
        return korvane::fail("That file isn't a Korvane travel pack.");
    }
    if (manifest->format > current_format)
        return korvane::fail(
            fmt::format("This pack was made by a newer Korvane ({}). Update Korvane to open it.", manifest->created_by));
    return manifest;
}

}  // namespace show
