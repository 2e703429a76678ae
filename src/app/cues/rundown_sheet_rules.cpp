/*
 * Turns a show title and a rundown name into a file name and a lookup key for their sheet, and
 * words the menu items, progress and results around making it. Nothing here keeps state or looks
 * at the disk: whether a file exists, how far the work is and what was dropped come in as
 * arguments. The file name is built from cleaned names and the key from names that are only
 * trimmed, so one can't stand in for the other.
 */
#include "app/cues/rundown_sheet_rules.h"
#include "app/text_pairs.h"

#include "base/unicode_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// The code point that starts at `at` and its length in bytes; a byte that starts no valid
// sequence is taken alone (it is never white space nor a control character).
std::pair<char32_t, std::size_t> code_point_at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte's top bits give the length; 0 marks a byte that can't start a sequence, such
    // as a continuation byte.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    // A sequence cut off by the end of the text also counts as one byte, which keeps the reads
    // below in range and the caller's loop moving.
    if (length == 0 || at + length > text.size()) return {0xfffd, 1};
    if (length == 1) return {lead, 1};
    // The mask keeps the lead's payload bits: for 0xC3 0xA9 it is 0x1f, leaving 3, and the next
    // byte's 0x29 makes 0xE9.
    char32_t c = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) return {0xfffd, 1};
        c = (c << 6) | (next & 0x3f);
    }
    return {c, length};
}

bool refused_in_file_names(char32_t c) {
    static constexpr std::u32string_view refused = U"\"*/:<>?\\|";
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || refused.find(c) != std::u32string_view::npos;
}

std::string trimmed_key_part(std::string_view text) { return std::string(unicode_text::trim(text)); }

}  // namespace

// "A/B: c" becomes "A B c". Kept characters are copied as their original bytes, so a malformed
// byte stays as it was and is not replaced by U+FFFD.
std::string file_name_safe(std::string_view text) {
    std::string out;
    bool space_pending = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = code_point_at(text, at);
        if (refused_in_file_names(c) || unicode_text::is_white_space(c)) {
            // A space is only noted here and written before the next kept character, so none leads
            // or trails the result.
            space_pending = !out.empty();
        } else {
            if (space_pending) out += ' ';
            space_pending = false;
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

std::string rundown_sheet_file_name(const ShowTitle& title) {
    const std::string show = file_name_safe(title.title);
    const std::string rundown = file_name_safe(title.rundown);
    if (!show.empty() && !rundown.empty()) return fmt::format("{} - {}.pdf", show, rundown);
    if (!show.empty() || !rundown.empty()) return (show.empty() ? rundown : show) + ".pdf";
    return "Rundown.pdf";
}

// The separator keeps "ab" with "c" apart from "a" with "bc". Changing the format would orphan the
// paths already kept under old keys.
std::string rundown_sheet_key(const ShowTitle& title) {
    return trimmed_key_part(title.title) + "\x1f" + trimmed_key_part(title.rundown);
}

std::optional<std::filesystem::path> rundown_sheet_path_for(
    const std::vector<std::pair<std::string, std::string>>& sheets, const std::string& key) {
    if (auto path = value_for_key(sheets, key)) return std::filesystem::path(std::move(*path));
    return std::nullopt;
}

SheetItemState make_sheet_item(bool rundown_has_cues, bool streamed_or_recorded) {
    if (!rundown_has_cues) return {false, "This rundown has no cues yet."};
    if (streamed_or_recorded)
        return {false,
                "Not while the show is streamed or recorded: its pictures are taken by putting each cue in Preview "
                "in turn."};
    return {true,
            "A sheet of this rundown to hand out: each cue's picture, what is in it, when it starts, its planned "
            "length and its notes. Each cue is put in Preview in turn for its picture; what Preview holds comes back "
            "after. With the 9:16 monitor open, each cue's 9:16 picture is on it too."};
}

// The hover shows the file's name without its folder.
SheetItemState open_sheet_item(const std::optional<std::filesystem::path>& kept, bool file_exists) {
    if (!kept) return {false, "No sheet has been made for this rundown on this computer yet."};
    const std::string name = kept->filename().string();
    if (!file_exists)
        return {false, fmt::format("The sheet last made for this rundown isn't where it was saved: {}. Make it again.",
                                   name)};
    return {true, fmt::format("Opens the sheet last made for this rundown: {}. It is as the rundown was then: make it "
                              "again after a change.",
                              name)};
}

// `done` counts finished cues, so the line names the one in progress: 2 done of 8 reads "Cue 3 of
// 8".
std::string sheet_progress_line(bool writing, std::size_t done, std::size_t total) {
    if (writing) return "Writing the file…";
    return fmt::format("Cue {} of {}: its picture, from Preview", std::min(done + 1, total), total);
}

// A total of 0 divides by 1, giving an empty bar instead of NaN.
float sheet_progress_fraction(bool writing, std::size_t done, std::size_t total) {
    if (writing) return 1.0f;
    return static_cast<float>(done) / static_cast<float>(total == 0 ? 1 : total);
}

std::string sheet_saved_text(const std::string& file_name, std::size_t missing, bool any_pictures) {
    if (missing == 0) return fmt::format("Rundown sheet saved: {}", file_name);
    if (!any_pictures) return fmt::format("Rundown sheet saved, without pictures ({} cues): {}", missing, file_name);
    if (missing == 1) return fmt::format("Rundown sheet saved: {}. One cue has no picture.", file_name);
    return fmt::format("Rundown sheet saved: {}. {} cues have no picture.", file_name, missing);
}

std::string sheet_dropped_text(std::size_t dropped) {
    if (dropped == 1) return "One character is left off the sheet: no font on this computer has it.";
    return fmt::format("{} characters are left off the sheet: no font on this computer has them.", dropped);
}

}  // namespace app
