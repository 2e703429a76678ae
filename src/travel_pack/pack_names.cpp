/*
 * Makes names fit for the disk. import() builds the show's file name with safe_folder_name, which
 * replaces, trims, cuts and trims again, and uses numbered_name and entry_label for its files.
 */
#include "travel_pack/pack_names.h"

#include "base/text_lines.h"
#include "base/unicode_text.h"

#include <fmt/format.h>

#include <filesystem>

namespace travel_pack {

namespace {

// Counted in bytes, not characters; it leaves room for the ".json" import() adds.
constexpr std::size_t longest_name = 200;

bool unfit_for_a_name(char c) {
    return std::string_view(R"("*/:<>?\|)").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20 ||
           c == 0x7f;
}

// White space and dots off both ends, again until none is left there: ". . ." leaves nothing,
// never "." (the folder itself).
std::string trim_name_ends(std::string_view text) {
    for (;;) {
        std::string_view before = text;
        text = unicode_text::trim(text);
        while (!text.empty() && text.front() == '.') text.remove_prefix(1);
        while (!text.empty() && text.back() == '.') text.remove_suffix(1);
        // A pass that removed nothing ends the loop; otherwise the text got shorter, so it must
        // end.
        if (text == before) return std::string(text);
    }
}

}  // namespace

// "AC/DC: live." becomes "AC-DC- live".
std::string safe_folder_name(std::string_view show_name) {
    std::string replaced(show_name);
    for (char& c : replaced)
        if (unfit_for_a_name(c)) c = '-';
    std::string name = trim_name_ends(replaced);
    if (name.size() > longest_name) {
        std::size_t cut = longest_name;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        // The cut may leave a space or dot at the new end.
        name = trim_name_ends(name.substr(0, cut));
    }
    return name.empty() ? "Show" : name;
}

std::string numbered_name(std::string_view file_name, unsigned n) {
    const std::filesystem::path name{std::string(file_name)};
    const std::string stem = text_lines::lossy_utf8(name.stem().string());
    const std::string extension = text_lines::lossy_utf8(name.extension().string());
    // ".mov" counts as a stem without extension and gives ".mov (2)"; "a.tar.gz" gives "a.tar
    // (2).gz".
    if (extension.empty()) return fmt::format("{} ({})", stem, n);
    return fmt::format("{} ({}).{}", stem, n, extension.substr(1));
}

std::string entry_label(std::string_view entry_name) {
    const auto slash = entry_name.rfind('/');
    const auto last = slash == std::string_view::npos ? entry_name : entry_name.substr(slash + 1);
    return last.empty() ? "file" : std::string(last);
}

}  // namespace travel_pack
