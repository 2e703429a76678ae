/*
 * Turns a face name into a font file by way of a fixed table: the face is looked up there,
 * candidate file names are made from its row, and the font folders are searched for them. A face
 * outside the table never reaches the disk. Each search lists the folders afresh, so a newly
 * installed font is found without a restart. The only state that changes is the tests' folder
 * list, guarded by a mutex.
 */
#include "graphics/menu_fonts.h"

#include "base/unicode_text.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace fonts {
namespace {

struct MenuFont {
    std::string_view face;
    // Base of the file name, to which font_file adds style letters: "arial" becomes "arialbd" for
    // bold.
    std::string_view stem;
    std::string_view stand_in;  // Liberation family standing in on Linux, or empty
};

constexpr std::array<MenuFont, 9> menu{{
    {"Arial", "arial", "LiberationSans"},
    {"Arial Black", "ariblk", ""},
    {"Verdana", "verdana", ""},
    {"Tahoma", "tahoma", ""},
    {"Trebuchet MS", "trebuc", ""},
    {"Times New Roman", "times", "LiberationSerif"},
    {"Georgia", "georgia", ""},
    {"Courier New", "cour", "LiberationMono"},
    {"Impact", "impact", ""},
}};

// File names are compared with case, hence both "ttf" and "TTF". An earlier extension wins for the
// same name.
constexpr std::array<std::string_view, 4> extensions{"ttf", "ttc", "otf", "TTF"};

std::string face_key(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Points into the static table, so the result stays valid; null for a face that isn't in it.
const MenuFont* menu_font_of(std::string_view face) {
    const auto lowered = face_key(unicode_text::trim(face));
    for (const auto& font : menu)
        if (face_key(font.face) == lowered) return &font;
    return nullptr;
}

// Guards test_folders, which replaces the default folders whenever it isn't empty.
std::mutex folders_lock;
std::vector<std::filesystem::path> test_folders;

// The regular files under a folder by name; the folder's own first, then its subfolders' in
// path order.
std::map<std::string, std::filesystem::path> files_under(const std::filesystem::path& root) {
    std::map<std::string, std::filesystem::path> found;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return found;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Entries directly in the root have depth 0, so files up to nine subfolders down are found
        // and deeper ones are not.
        if (it.depth() > 8) it.disable_recursion_pending();
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // The walk's order is unspecified; sorting makes the choice between files of the same name
    // repeatable.
    std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
        const bool a_top = a.parent_path() == root, b_top = b.parent_path() == root;
        if (a_top != b_top) return a_top;
        return a < b;
    });
    // emplace keeps the entry already there, so the first file in sorted order wins a shared name.
    for (const auto& file : files) found.emplace(file.filename().string(), file);
    return found;
}

// Folder comes before name, and name before extension: a less preferred name in an earlier folder
// beats the best name in a later one.
std::optional<std::filesystem::path> first_named(const std::vector<std::string>& names) {
    for (const auto& folder : font_folders()) {
        const auto files = files_under(folder);
        if (files.empty()) continue;
        for (const auto& name : names)
            for (auto extension : extensions)
                if (auto it = files.find(fmt::format("{}.{}", name, extension)); it != files.end()) return it->second;
    }
    return std::nullopt;
}

}  // namespace

const std::vector<std::string_view>& menu_fonts() {
    static const std::vector<std::string_view> faces = [] {
        std::vector<std::string_view> out;
        for (const auto& font : menu) out.push_back(font.face);
        return out;
    }();
    return faces;
}

bool is_menu_font(std::string_view face) { return menu_font_of(face) != nullptr; }

std::optional<std::string> unknown_font_note(std::string_view face) {
    const auto trimmed = unicode_text::trim(face);
    // Tested before the table lookup, since an empty face would otherwise get the note that quotes
    // its name.
    if (trimmed.empty()) return "No font chosen — the title may not render at all.";
    if (is_menu_font(trimmed)) return std::nullopt;
    return fmt::format("\"{}\" is not one of the fonts we know ship on both macOS and Windows. If it is not "
                       "installed, OBS quietly substitutes its own — on this machine or on the next one that opens "
                       "this show.",
                       trimmed);
}

std::vector<std::filesystem::path> font_folders() {
    {
        // The list is copied under the lock, so callers can walk it while another thread sets a
        // new one.
        std::lock_guard guard(folders_lock);
        if (!test_folders.empty()) return test_folders;
    }
    std::vector<std::filesystem::path> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (auto home = paths::home_dir()) {
        folders.push_back(*home / ".local/share/fonts");
        folders.push_back(*home / ".fonts");
    }
    return folders;
}

void set_font_folders_for_tests(std::vector<std::filesystem::path> folders) {
    std::lock_guard guard(folders_lock);
    test_folders = std::move(folders);
}

// Bold Arial tries "Arial Bold", "arialbd", "arialb", "Arial" and "arial" in each folder, so a
// plain file serves when the styled one is absent.
std::optional<std::filesystem::path> font_file(std::string_view face, bool bold, bool italic) {
    const auto* font = menu_font_of(face);
    if (!font) return std::nullopt;
    const std::string trimmed(unicode_text::trim(face));
    const std::string stem(font->stem);
    std::vector<std::string> names;
    if (bold || italic) {
        const char* suffix = bold && italic ? " Bold Italic" : bold ? " Bold" : " Italic";
        const char* first = bold && italic ? "bi" : bold ? "bd" : "i";
        const char* second = bold && italic ? "z" : bold ? "b" : "it";
        names = {trimmed + suffix, stem + first, stem + second};
    }
    for (const auto& plain : {trimmed, stem})
        if (names.empty() || names.back() != plain) names.push_back(plain);
    return first_named(names);
}

// Asks for the exact style alone, such as "LiberationSans-Bold"; unlike font_file it doesn't fall
// back to the regular file.
std::optional<std::filesystem::path> stand_in_file(std::string_view face, bool bold, bool italic) {
    const auto* font = menu_font_of(face);
    if (!font || font->stand_in.empty()) return std::nullopt;
    const char* style = bold && italic ? "BoldItalic" : bold ? "Bold" : italic ? "Italic" : "Regular";
    return first_named({fmt::format("{}-{}", font->stand_in, style)});
}

}  // namespace fonts
