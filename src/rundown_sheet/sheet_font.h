#pragma once
// The carried Inter face, opened once. FreeType faces are not safe across threads, so every use
// holds the lease's lock (recursive: the renderer holds it while the layout measures).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <mutex>

namespace rundown_sheet {

struct FontLease {
    FT_Face face = nullptr;  // null only when the carried font could not be opened
    std::unique_lock<std::recursive_mutex> lock;
};

FontLease sheet_font();

}  // namespace rundown_sheet
