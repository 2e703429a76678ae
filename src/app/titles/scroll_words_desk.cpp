// Scrolling words: each ScrollText shot's page written for the OBS canvas when
// the shot is made ready for OBS, the commands for the pages sent in the order they were queued,
// and the 9:16 pages of words with a size of their own, rewritten only when their text changed;
// the pages of shots the show no longer holds swept after a show opens and at exit.
#include "app/titles/title_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/web_pages_notes.h"

#include "app/show/obs_port.h"
#include "app/show/scroll_words.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_obs_port.h"
#include "base/siphash.h"
#include "base/text_lines.h"
#include "diagnostics/log.h"
#include "graphics/scroll_page.h"
#include "obs/browser_pages.h"
#include "obs/hosted_pages.h"
#include "obs/obs_handle.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// A canvas side as whole pixels, at least 1.
std::uint32_t page_canvas_side(float side) {
    if (!std::isfinite(side)) return 1;
    return static_cast<std::uint32_t>(std::lround(std::clamp(side, 1.0f, 65536.0f)));
}

}  // namespace

app::ScrollWords& app::TitleDesk::scroll_words() {
    if (!scroll_words_) scroll_words_ = std::make_shared<app::ScrollWords>();
    return *scroll_words_;
}

std::optional<std::string> app::TitleDesk::scroll_page_for(const app::Shot& shot) {
    if (shot.source_type != show::SourceType::ScrollText) return std::nullopt;
    const auto canvas = show_.obs().canvas_size();
    const auto page = scroll_page::write_page(shot.id.to_string(), shot.source_ref, shot.title_style, shot.scroll,
                                              page_canvas_side(canvas.width), page_canvas_side(canvas.height));
    if (!page) {
        // The old page stays; the shot's browser source is left without a new one.
        diagnostics::log(fmt::format("couldn't write the scroll page of \"{}\"", shot.name));
        return std::nullopt;
    }
    return text_lines::lossy_utf8(page->string());
}

void app::TitleDesk::sweep_scroll_pages() {
    std::set<std::string> keep;
    for (const auto& layer : show_.layers)
        for (const auto& shot : layer.shots) keep.insert(shot.id.to_string());
    if (show_.shot_draft()) keep.insert(show_.shot_draft()->shot.id.to_string());
    scroll_page::sweep_pages(keep);
}

void app::TitleDesk::queue_scroll_command(app::ScrollCommand command) { scroll_words().queue.push_back(std::move(command)); }

void app::TitleDesk::send_scroll_commands() {
    if (!scroll_words_ || scroll_words_->queue.empty()) return;
    auto queue = std::exchange(scroll_words_->queue, {});
    for (auto& command : queue)
        hooks_->staging_obs().emit_browser_event(std::move(command.id), std::move(command.cmd), std::move(command.value));
}

bool app::TitleDesk::obs_lacks_browser_source() const {
    const auto* handle = context_.obs_control().handle();
    if (!handle || !context_.obs_control().is_connected()) return false;
    if (!obs::lacks_browser_source(handle->input_kinds())) return false;
    // Where Korvane's page host shows the pages, the shots are made all the same, unless the
    // render check found it lacking what it needs (Chromium, Xvfb).
    const auto* probed = hooks_->render_probe_result();
    if (probed && app::web_pages(*probed) == app::WebPages::NowhereToShow)
        return true;
    return !obs::pages_hosted_here(handle->input_kinds());
}

void app::TitleDesk::portrait_pages_upkeep() {
    auto& pages = scroll_words().portrait_pages;
    // No page is rewritten while a pointer button is down (a drag in the tall picture).
    const bool pointer_down = ImGui::GetCurrentContext() && ImGui::IsAnyMouseDown();
    const auto canvas = show_.obs().canvas_size();
    const auto width = page_canvas_side(canvas.width), height = page_canvas_side(canvas.height);
    std::set<app::ShotId> seen;
    for (const auto& layer : show_.layers)
        for (const auto& shot : layer.shots) {
            if (shot.source_type != show::SourceType::ScrollText || !shot.tall_words) continue;
            seen.insert(shot.id);
            const auto known = pages.find(shot.id);
            if (pointer_down && known != pages.end()) continue;
            const auto id = shot.id.to_string();
            const auto& tall = *shot.tall_words;
            const auto text = scroll_page::tall_html(id, shot.source_ref, shot.title_style, shot.scroll, width, height,
                                                     tall.font_size, tall.width);
            siphash::Hasher13 hasher;
            hasher.write_text(text);
            const auto hash = hasher.finish();
            if (known != pages.end() && known->second.hash == hash) continue;
            if (auto path = scroll_page::write_tall_page(id, shot.source_ref, shot.title_style, shot.scroll, width,
                                                         height, tall.font_size, tall.width))
                pages[shot.id] = {hash, text_lines::lossy_utf8(path->string())};
        }
    std::erase_if(pages, [&](const auto& entry) { return !seen.contains(entry.first); });
}
