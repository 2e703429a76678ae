#pragma once
// The Text tab's drawing: the look, file, words and font rows over the tab's copy, and in the
// side panel a scaled preview of the frame with its info line and the Apply / Cancel bar. It
// changes only the copy; what the operator asked for beyond that is handed back.
#include "app/ui/tour_anchors.h"
#include "app/desk_hooks/web_pages_notes.h"
#include "app/ui/text_tab.h"
#include "app/ui/text_fit.h"

#include <imgui.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

struct TextTabFacts {
    bool compact = false;
    ImFont* preview_face = nullptr;  // the shot's face when it is usable, else none
    std::vector<std::pair<std::string, std::string>> text_files;  // the Library's, path and name
    std::optional<WebPagesNote> web_pages;  // what the render check says of scrolling words here
};

struct TextTabAsk {
    bool apply = false;
    bool cancel = false;
    bool save = false;
    bool bigger = false;
    std::optional<std::pair<std::string, std::string>> file;  // picked in "📄 From a file…"
    std::optional<AnchorRect> apply_rect;
    std::optional<AnchorRect> words_rect;
    unsigned words_item = 0;  // the words field as ImGui knows it
    // The measuring set-up Apply uses: the line width and the measure at the scaled size.
    float line_width = 0;
    TextMeasure measure;
};

// The info line under the preview: "{} line(s) · {}pt on {:.0}×{:.0}{}".
std::string text_info_line(std::size_t lines, std::uint32_t font_size, float canvas_w, float canvas_h, bool stand_in);
// The band of a scrolling text as the page places it, in canvas pixels: its top and height, and
// the padding above the first line (no band: the whole frame).
struct ScrollBand {
    int top = 0;
    int height = 0;
    int pad = 0;
    bool band = false;
};
ScrollBand scroll_band(const show::ScrollSettings& scroll, std::uint32_t font_size, float canvas_h, bool chords_shown);

void text_tab_panel(TextTab& tab, const TextTabFacts& facts, TextTabAsk& ask);

// A text file's entry in "📄 From a file…": its name, or, past 36 characters, the first 35 and "…".
std::string text_file_entry_label(std::string_view name);


}  // namespace app::ui
