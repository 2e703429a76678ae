/*
 * Finds the face that can print a given character: the built-in Inter first, then the Noto fonts
 * installed on the computer. The faces are shared by the whole program and guarded by one lock,
 * which a FontLease holds for as long as it lives. Callers take a lease from sheet_font() and ask
 * it for faces.
 */
#include "rundown_sheet/sheet_font.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

extern const unsigned char inter_regular_otf[];
extern const std::size_t inter_regular_otf_size;

namespace rundown_sheet {

namespace fs = std::filesystem;

namespace {

// Recursive, so a thread that already holds a lease can take another without blocking itself.
std::recursive_mutex& font_mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// The faces, opened once and kept for the program's life, like the bytes Inter is read from.
struct Faces {
    FT_Library library = nullptr;
    FT_Face inter = nullptr;
    std::vector<FT_Face> fallbacks;
    bool fallbacks_opened = false;
    // Answers for characters Inter lacks. A null face is stored too, so a character no font has is
    // searched for only once.
    std::unordered_map<char32_t, FT_Face> chosen;

    Faces() {
        if (FT_Init_FreeType(&library) != 0) return;
        if (FT_New_Memory_Face(library, inter_regular_otf, static_cast<FT_Long>(inter_regular_otf_size), 0, &inter) != 0)
            inter = nullptr;
    }

    // Opened only when a character Inter lacks first needs them: most sheets never do.
    void open_fallbacks() {
        // Set before anything can fail, so the folders are read once at most; fonts installed
        // later are not seen until the program restarts.
        fallbacks_opened = true;
        if (!library) return;
        for (const auto& fallback : fallback_faces(noto_folders)) {
            FT_Face face = nullptr;
            if (FT_New_Face(library, fallback.file.c_str(), fallback.index, &face) == 0) fallbacks.push_back(face);
        }
    }

    FT_Face face_for(char32_t c) {
        // FreeType gives glyph index 0 for a character the face does not have.
        if (inter && FT_Get_Char_Index(inter, c) != 0) return inter;
        if (auto known = chosen.find(c); known != chosen.end()) return known->second;
        if (!fallbacks_opened) open_fallbacks();
        FT_Face found = nullptr;
        for (FT_Face face : fallbacks)
            if (FT_Get_Char_Index(face, c) != 0) {
                found = face;
                break;
            }
        chosen.emplace(c, found);
        return found;
    }
};

Faces& faces() {
    static Faces set;
    return set;
}

// The face of a collection whose family name is `family`, else its first.
long face_named(const fs::path& file, const char* family) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 0;
    long found = 0;
    FT_Face face = nullptr;
    // Index -1 opens no particular face: it only tells how many the file holds.
    if (FT_New_Face(library, file.c_str(), -1, &face) == 0) {
        const long count = face->num_faces;
        FT_Done_Face(face);
        for (long i = 0; i < count; ++i) {
            if (FT_New_Face(library, file.c_str(), i, &face) != 0) continue;
            const bool named = face->family_name && std::string(face->family_name) == family;
            FT_Done_Face(face);
            if (named) {
                found = i;
                break;
            }
        }
    }
    FT_Done_FreeType(library);
    return found;
}

// Where a Noto file stands in the order the faces are tried.
int rank_of(const std::string& name) {
    if (name == "NotoSans-Regular.ttf") return 0;
    if (name.starts_with("NotoSansCJK")) return 2;
    if (name.starts_with("NotoSans")) return 1;
    if (name.starts_with("NotoSerifCJK")) return 5;
    if (name.starts_with("NotoSerif")) return 3;
    return 4;
}

}  // namespace

FT_Face FontLease::face_for(char32_t c) const { return faces().face_for(c); }

FontLease sheet_font() {
    // Locked before faces() is touched, so opening the faces is covered too. The lock moves into
    // the lease; the face in it is null when Inter could not be opened.
    std::unique_lock lock(font_mutex());
    return {faces().inter, std::move(lock)};
}

std::vector<FallbackFace> fallback_faces(const std::vector<fs::path>& folders) {
    std::vector<std::pair<int, fs::path>> found;
    for (const auto& folder : folders) {
        std::error_code ec;
        // With an error code, a folder that does not exist yields no entries instead of throwing.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            const bool regular = name.ends_with("-Regular.ttf") || name.ends_with("-Regular.otf") ||
                                 name.ends_with("-Regular.ttc");
            if (name.starts_with("Noto") && regular && entry.is_regular_file(ec)) found.push_back({rank_of(name), entry.path()});
        }
    }
    // Directory order is not fixed, so equal ranks are sorted by file name to give the same choice
    // of face each time.
    std::ranges::sort(found, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.filename() < b.second.filename();
    });
    std::vector<FallbackFace> faces;
    for (const auto& [rank, file] : found) {
        long index = 0;
        if (file.extension() == ".ttc")
            index = face_named(file, rank == 2 ? "Noto Sans CJK SC" : "Noto Serif CJK SC");
        faces.push_back({file, index});
    }
    return faces;
}

}  // namespace rundown_sheet
