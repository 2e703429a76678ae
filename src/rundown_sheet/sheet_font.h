#pragma once
// The faces the sheet prints with: the carried Inter for everything it has, then, character by
// character, Debian's Noto faces (fonts-noto-core, fonts-noto-cjk) for what Inter lacks. Each
// face used is embedded in the PDF. FreeType faces are not safe across threads, so every use
// holds the lease's lock (recursive: the renderer holds it while the layout measures).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <filesystem>
#include <mutex>
#include <vector>

namespace rundown_sheet {

struct FontLease {
    FT_Face face = nullptr;  // Inter; null only when the carried font could not be opened
    std::unique_lock<std::recursive_mutex> lock;

    // The face that prints `c`: Inter when it has a glyph for it, else the first fallback face
    // that has one; null when no face Korvane carries or finds has.
    FT_Face face_for(char32_t c) const;
};

FontLease sheet_font();

// A fallback face: its file and its face within the file (a collection holds several).
struct FallbackFace {
    std::filesystem::path file;
    long index = 0;
    bool operator==(const FallbackFace&) const = default;
};
// The Noto faces of these folders in the order they are tried: Noto Sans, the other Noto Sans
// faces, the Chinese-Japanese-Korean collection's simplified-Chinese face, Noto Serif and the
// rest. Regular weights only.
std::vector<FallbackFace> fallback_faces(const std::vector<std::filesystem::path>& folders);
inline const std::vector<std::filesystem::path> noto_folders{"/usr/share/fonts/truetype/noto",
                                                             "/usr/share/fonts/opentype/noto"};

}  // namespace rundown_sheet
