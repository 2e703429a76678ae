#include "rundown_sheet/sheet_font.h"

#include <cstddef>

extern const unsigned char inter_regular_otf[];
extern const std::size_t inter_regular_otf_size;

namespace rundown_sheet {

namespace {

std::recursive_mutex& font_mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

FT_Face open_face() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, inter_regular_otf, static_cast<FT_Long>(inter_regular_otf_size), 0, &face) != 0)
        return nullptr;
    return face;  // kept for the program's life, like the bytes it reads
}

}  // namespace

FontLease sheet_font() {
    std::unique_lock lock(font_mutex());
    static FT_Face face = open_face();
    return {face, std::move(lock)};
}

}  // namespace rundown_sheet
