// The Slides tab in the window: a slideshow shot's working copy opened from its properties,
// edited (live on a shot that is not on Program, else through Apply), the Library's pictures
// toggled in and out of it, and the edit put on the shot.
#include "app/app.h"
#include "app/show/show_model.h"
#include "app/show/slide_shows_on_air.h"
#include "app/titles/title_tabs.h"
#include "app/status_line.h"
#include "app/ui/slides_tab_panel.h"
#include "app/ui/text_fit.h"
#include "app/ui/texture_cache.h"

#include <filesystem>

namespace {

// The largest side the preview's picture is loaded at.
constexpr std::uint32_t slide_preview_side = 1024;

}  // namespace

void App::open_slides_editor(std::size_t row, std::size_t shot) {
    app::open_slides_editor(titles().slides, *show_, app::SlideTarget::shot_at(row, shot));
    if (!titles().slides.target) return;
    side_tab_ = app::SideTab::Slides;
    library_first_ = true;
}

void App::toggle_library_slide(const std::filesystem::path& path) {
    auto& editor = titles().slides;
    if (!editor.target) {
        set_status("Open a slideshow's slides first: 🖼 Edit slides… in its properties.", false);
        return;
    }
    (void)app::toggle_slide(editor, path.string());
}

void App::slides_tab() {
    auto& editor = titles().slides;
    auto& show = *show_;
    if (!slide_timers_) slide_timers_ = std::make_shared<app::SlideTimers>();
    app::ui::SlidesTabFacts facts;
    facts.changed = app::slides_changed(editor, show);
    facts.live = app::slides_live(editor, show, tour_.step.has_value(), show_file_.tour_current_screens);
    const auto canvas = show.obs().canvas_size();
    if (canvas.width > 0 && canvas.height > 0) facts.canvas_w = canvas.width, facts.canvas_h = canvas.height;
    facts.picture = [this](const std::string& path) -> std::optional<app::PictureTexture> {
        auto cached = textures().cached_image_texture(path, slide_preview_side);
        if (!cached) return std::nullopt;
        return app::PictureTexture{cached->texture, cached->width, cached->height};
    };
    facts.poster = [this](const std::string& path) { return poster_texture(path, media::MediaKind::Picture); };
    facts.shown_path = [this](const std::string& path) {
        return app::display_path(path, settings_.mask_private_info, app::home_dir_text());
    };
    // Every slide's poster is asked for each frame (a repeated ask costs nothing).
    for (const auto& slide : editor.working.slides) (void)facts.poster(slide.path);

    app::ui::SlidesTabAsk ask;
    app::ui::slides_tab_panel(editor, facts, ask);
    if (!editor.target) return;
    app::apply_slide_actions(editor, ask.actions);

    const auto forget = [this](const app::ShotId& id) {
        slide_timers_->slide_states.erase(id);
        slide_timers_->slide_jumps.erase(id);
    };
    const auto target = *editor.target;
    if (facts.live && app::slides_changed(editor, show)) {
        const auto copy = editor.working;
        app::apply_slideshow_edit(show, copy, target, forget);
        show.mark_changed();
    }
    if (ask.done || ask.cancel) {
        editor = {};
        side_tab_ = app::SideTab::Library;
    } else if (ask.apply) {
        const auto copy = editor.working;
        editor = {};
        app::apply_slideshow_edit(show, copy, target, forget);
        show.mark_changed();
        side_tab_ = app::SideTab::Library;
    }
}
