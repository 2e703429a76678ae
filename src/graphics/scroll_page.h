#pragma once
// The HTML pages OBS's browser sources show for scrolling words: the shot's words in its title
// style, over the whole frame or in a band, with a script that rolls them when Korvane sends the
// browser event "korvane-scroll" with the shot's id. Pages live in "scroll_pages" of Korvane's
// data folder, named after everything but their speed and looping, so a change of speed alone
// rewrites the page OBS already shows, and any other change gives it a new name.
#include "show_records/scroll_settings.h"
#include "show_records/text_style.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace scroll_page {

inline constexpr std::string_view event_name = "korvane-scroll";
// The height of the canvas the tall (9:16) page is laid out for.
inline constexpr std::uint32_t tall_canvas_height = 1920;

// The main page a tall page keeps pace with: its style and canvas.
struct MainReference {
    show::TitleStyle style;
    std::uint32_t canvas_width = 1;
    std::uint32_t canvas_height = 1;
};

// Where the words sit on a page of `canvas_height` pixels, in pixels (fade in percent).
struct Geometry {
    float k = 1.25f;    // line pitch per pixel of font size: 2.09 with chords shown
    float line = 0;     // the pitch of one line
    float wrap = 70;    // the text column's width, percent of the frame
    float side = 15;    // the column's left edge, percent
    std::int64_t pad = 0;
    std::int64_t stage = 0;
    std::int64_t top = 0;
    float fade = 4;
    std::int64_t lead = 0;  // how far below the stage's top line the first line starts
    bool operator==(const Geometry&) const = default;
};
Geometry page_geometry(const show::TitleStyle& style, const show::ScrollSettings& settings, bool chords_shown,
                       std::uint32_t canvas_height);
// Whether a page shows the words' chords: wanted, and the words hold at least one.
bool chords_shown(std::string_view words, const show::ScrollSettings& settings);
// The roll's speed in pixels a second for `speed` lines a minute at that font size.
float pixels_a_second(float speed, std::uint32_t font_size, bool chords_shown);

// The page: a main page without `main`, a tall page with it.
std::string build_html(std::string_view page_name, std::string_view words, const show::TitleStyle& style,
                       const show::ScrollSettings& settings, std::uint32_t canvas_height,
                       const std::optional<MainReference>& main = std::nullopt);
// The tall page of a shot with 9:16 words of their own (their font size and width in percent).
std::string tall_html(std::string_view id, std::string_view words, const show::TitleStyle& style,
                      const show::ScrollSettings& settings, std::uint32_t canvas_width, std::uint32_t canvas_height,
                      std::uint32_t tall_font_size, std::uint32_t tall_width);

// "scroll_pages" in Korvane's data folder; none when no data folder can be named.
std::optional<std::filesystem::path> pages_folder();
// Stores the page as "scroll_{name}_{16 hex}.html" (the digits hash `hash_text`) through a
// temporary file, leaving an equal file alone, and removes the name's older pages; the path, or
// none when the folder or the file could not be written (the old page then stays).
std::optional<std::filesystem::path> save_page_in(const std::filesystem::path& folder, std::string_view name,
                                                  std::string_view hash_text, std::string_view text);
std::optional<std::filesystem::path> save_page(std::string_view name, std::string_view hash_text,
                                               std::string_view text);
// Removes the pages, main and tall, of every shot whose identifier text `keep` doesn't hold:
// a deleted shot's, or those of a show no longer open (a shot's pages are written again
// whenever it goes to OBS). Files that aren't pages, and links, stay.
void sweep_pages_in(const std::filesystem::path& folder, const std::set<std::string>& keep);
void sweep_pages(const std::set<std::string>& keep);
// The main page of a shot (`id` its identifier's text) for that canvas.
std::optional<std::filesystem::path> write_page_in(const std::filesystem::path& folder, std::string_view id,
                                                   std::string_view words, const show::TitleStyle& style,
                                                   const show::ScrollSettings& settings, std::uint32_t canvas_width,
                                                   std::uint32_t canvas_height);
std::optional<std::filesystem::path> write_page(std::string_view id, std::string_view words,
                                                const show::TitleStyle& style, const show::ScrollSettings& settings,
                                                std::uint32_t canvas_width, std::uint32_t canvas_height);
// The tall page, stored under the id followed by "t".
std::optional<std::filesystem::path> write_tall_page_in(const std::filesystem::path& folder, std::string_view id,
                                                        std::string_view words, const show::TitleStyle& style,
                                                        const show::ScrollSettings& settings,
                                                        std::uint32_t canvas_width, std::uint32_t canvas_height,
                                                        std::uint32_t tall_font_size, std::uint32_t tall_width);
std::optional<std::filesystem::path> write_tall_page(std::string_view id, std::string_view words,
                                                     const show::TitleStyle& style, const show::ScrollSettings& settings,
                                                     std::uint32_t canvas_width, std::uint32_t canvas_height,
                                                     std::uint32_t tall_font_size, std::uint32_t tall_width);

// The text with " & ' < > written as entities.
std::string html_escape(std::string_view text);
// The face without the characters that could end a CSS string or rule (" ; < > \ { } and
// control characters), trimmed.
std::string clean_face(std::string_view face);
// "\"{face}\", Arial, Helvetica, sans-serif" with the cleaned face.
std::string font_stack(std::string_view face);
// The roll's "Key {} · Capo {}" element; empty when the sheet has neither.
std::string meta_line(const std::optional<std::string>& key, const std::optional<std::string>& capo);

}  // namespace scroll_page
