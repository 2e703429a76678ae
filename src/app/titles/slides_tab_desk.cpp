// The Slides tab in the window: a slideshow shot's working copy opened from its properties,
// edited (live on a shot that is not on Program, else through Apply), the Library's pictures
// toggled in and out of it, and the edit put on the shot.
#include "app/titles/title_desk.h"
#include "app/show/edited_copies.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/library_port.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/show/show_model.h"
#include "app/show/slide_shows_on_air.h"
#include "app/status_line.h"
#include "app/titles/slides_tab_panel.h"
#include "app/ui/title_tabs.h"
#include "app/ui/text_fit.h"
#include "app/ui/texture_cache.h"

#include "base/unicode_text.h"
#include "library/path_keys.h"
#include "media/media_kind.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace {

// The largest side the preview's picture is loaded at.
constexpr std::uint32_t slide_preview_side = 1024;

// A name for an unnamed slide show: the first of "Slideshow 1", "Slideshow 2", … that no slide
// show or shot of the show has.
std::string unused_slide_show_name(const app::ShowModel& show) {
    std::set<std::string> taken;
    for (const auto& layer : show.layers)
        for (const auto& shot : layer.shots) {
            taken.insert(shot.name);
            taken.insert(shot.slideshow.name);
        }
    // Ends because the taken names are finite. With "Slideshow 1" and "Slideshow 3" taken it gives
    // "Slideshow 2". Names are compared exactly, capitals included.
    for (unsigned n = 1;; ++n)
        if (auto name = fmt::format("Slideshow {}", n); !taken.contains(name)) return name;
}

// "✔ Done" on a new slide show: its slides are on the part, so the part keeps the shot, named
// when the operator gave it no name. Says what was kept; nothing while it has no slides yet.
std::optional<std::string> keep_slide_show_draft(app::ShowModel& show) {
    if (!show.shot_draft() || show.shot_draft()->shot.source_type != show::SourceType::SlideShow) return std::nullopt;
    if (show.shot_draft()->shot.slideshow.slides.empty()) return std::nullopt;
    // Trimmed first, so a name of nothing but spaces counts as no name.
    if (unicode_text::trim(show.shot_draft()->shot.slideshow.name).empty()) {
        auto name = unused_slide_show_name(show);
        app::edit_draft_copy(show, [&](app::ShotDraft& draft) { draft.shot.slideshow.name = std::move(name); });
    }
    const auto& shot = show.shot_draft()->shot;
    // Name and count are copied before the commit, because `shot` refers into the draft that the
    // commit takes over.
    const auto name = shot.slideshow.name;
    const auto count = shot.slideshow.slides.size();
    show.commit_draft_shot();
    show.mark_changed();
    return fmt::format("Slide show \"{}\" is on its part: {} slide{}.", name, count, count == 1 ? "" : "s");
}

}  // namespace

// An editor already on the draft is left alone; opening it again would replace the working copy
// and the edits in it.
void app::TitleDesk::open_slides_on_draft() {
    auto& slides = titles().slides;
    if (!slides.target || slides.target->kind != app::SlideTarget::Kind::Draft)
        app::open_slides_editor(slides, show_, app::SlideTarget::draft());
}

// Changes the working copy alone, and just when an editor is open. The shot gets it later, through
// the live edit or Apply.
void app::TitleDesk::edit_slides(const show::SlideShow& working) {
    if (titles_ && titles_->slides.target) titles_->slides.working = working;
}

// Drops the working copy without putting it on the shot.
void app::TitleDesk::close_slides_editor() {
    if (titles_) titles_->slides = {};
}

void app::TitleDesk::open_slides_editor(std::size_t row, std::size_t shot) {
    app::open_slides_editor(titles().slides, show_, app::SlideTarget::shot_at(row, shot));
    // The target stays empty when the editor couldn't be opened on that shot, and then the tab
    // isn't switched.
    if (!titles().slides.target) return;
    hooks_->open_side_tab(app::SideTab::Slides);
}

// The open editor comes first, then the draft, then the selected shot. A draft that isn't a slide
// show gives nullopt and the selection isn't tried, so pictures don't land on another shot while a
// draft is being made.
std::optional<app::TextTarget> app::TitleDesk::slide_show_target() const {
    if (titles_ && titles_->slides.target) return titles_->slides.target;
    const auto& show = show_;
    if (show.shot_draft())
        return show.shot_draft()->shot.source_type == show::SourceType::SlideShow ? std::optional(app::SlideTarget::draft())
                                                                                : std::nullopt;
    const auto& sel = show.selection();
    // The selection may point past the rows or shots there are now, so both indexes are checked
    // before the shot is read.
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size() &&
        show.layers[sel.row].shots[sel.shot].source_type == show::SourceType::SlideShow)
        return app::SlideTarget::shot_at(sel.row, sel.shot);
    return std::nullopt;
}

// True means the editor has a target, opened here if need be. On false the operator has already
// been told what to do, so callers can simply return.
bool app::TitleDesk::slides_editor_on_target() {
    auto& editor = titles().slides;
    if (editor.target) return true;
    if (const auto target = slide_show_target()) app::open_slides_editor(editor, show_, *target);
    if (!editor.target) context_.set_status("Open a slideshow's slides first: 🖼 Edit slides… in its properties.", false);
    return editor.target.has_value();
}

// Puts the working copy on the shot at once, provided it differs and the shot may be edited live.
// Otherwise the edit waits in the working copy for Apply. Callers can therefore call this after
// any edit.
void app::TitleDesk::put_live_slides_edit() {
    auto& editor = titles().slides;
    auto& show = show_;
    if (!editor.target || !app::slides_changed(editor, show) ||
        !app::slides_live(editor, show, hooks_->tour_running(), show_files_.show_file().tour_current_screens))
        return;
    // The lambda below dereferences the timers, so they must exist before it can run.
    if (!slide_timers_) slide_timers_ = std::make_shared<app::SlideTimers>();
    // Drops the shot's timing state and jump, which were recorded against the slides as they were
    // before the edit.
    const auto forget = [this](const app::ShotId& id) {
        slide_timers_->slide_states.erase(id);
        slide_timers_->slide_jumps.erase(id);
    };
    const auto copy = editor.working;
    app::apply_slideshow_edit(show, copy, *editor.target, forget);
    show.mark_changed();
}

// A picture already in the slide show is taken out, any other is put in.
void app::TitleDesk::toggle_library_slide(const std::filesystem::path& path) {
    if (!slides_editor_on_target()) return;
    (void)app::toggle_slide(titles().slides, path.string());
    put_live_slides_edit();
}

// Adds and doesn't take out, unlike the toggle above. The live edit is put once after the loop, so
// the shot changes once for the whole batch.
void app::TitleDesk::add_library_slides(const std::vector<std::filesystem::path>& paths) {
    if (!slides_editor_on_target()) return;
    auto& editor = titles().slides;
    std::size_t added = 0;
    for (const auto& path : paths) {
        // Toggling a picture that is already there would remove it, so those are skipped. The
        // check reads the growing list, so a path given twice is added once: a.png, a.png and
        // clip.mp4 on an empty show add one picture.
        const bool there = std::any_of(editor.working.slides.begin(), editor.working.slides.end(),
                                       [&](const show::Slide& slide) { return library::same_path(slide.path, path); });
        if (!there && media::media_kind_of(path) == media::MediaKind::Picture && app::toggle_slide(editor, path.string()))
            ++added;
    }
    put_live_slides_edit();
    context_.set_status(fmt::format("{} picture{} added to the slide show: {} slide{} now.", added, added == 1 ? "" : "s",
                           editor.working.slides.size(), editor.working.slides.size() == 1 ? "" : "s"),
               false);
}

// Runs the tab for one frame: gathers the facts, draws the panel, applies the list changes it
// asked for, puts a live edit on the shot, and closes the editor when a closing button was
// pressed. The order matters, since closing throws the working copy away.
void app::TitleDesk::slides_tab() {
    auto& editor = titles().slides;
    auto& show = show_;
    if (!slide_timers_) slide_timers_ = std::make_shared<app::SlideTimers>();
    app::ui::SlidesTabFacts facts;
    facts.changed = app::slides_changed(editor, show);
    facts.live = app::slides_live(editor, show, hooks_->tour_running(), show_files_.show_file().tour_current_screens);
    const auto canvas = show.obs().canvas_size();
    // A canvas without a size leaves the facts' own defaults in place.
    if (canvas.width > 0 && canvas.height > 0) facts.canvas_w = canvas.width, facts.canvas_h = canvas.height;
    // The callbacks capture `this` and are used while the panel draws in this same call.
    facts.picture = [this](const std::string& path) -> std::optional<app::PictureTexture> {
        auto cached = hooks_->textures().cached_image_texture(path, slide_preview_side);
        if (!cached) return std::nullopt;
        return app::PictureTexture{cached->texture, cached->width, cached->height};
    };
    facts.poster = [this](const std::string& path) { return library_.poster_texture(path, media::MediaKind::Picture); };
    facts.shown_path = [this](const std::string& path) {
        return app::display_path(path, context_.settings().mask_private_info, app::home_dir_text());
    };
    // Every slide's poster is asked for each frame (a repeated ask costs nothing).
    for (const auto& slide : editor.working.slides) (void)facts.poster(slide.path);

    app::ui::SlidesTabAsk ask;
    app::ui::slides_tab_panel(editor, facts, ask);
    if (!editor.target) return;
    // Moves and removals wait until the panel has drawn, so the list doesn't change while its rows
    // are being walked.
    app::apply_slide_actions(editor, ask.actions);

    const auto forget = [this](const app::ShotId& id) {
        slide_timers_->slide_states.erase(id);
        slide_timers_->slide_jumps.erase(id);
    };
    // Copied, because clearing the editor below also clears its target.
    const auto target = *editor.target;
    // Comes before the closing buttons, so the last change made on a live shot reaches it before
    // the working copy is cleared. The call checks again whether anything changed, as
    // `facts.changed` dates from before the panel ran.
    if (facts.live) put_live_slides_edit();
    // Neither button puts the working copy on the shot here: a live edit has already been put by
    // the line above, and any other is dropped. Done on a draft also commits the shot to its part,
    // once it has slides.
    if (ask.done || ask.cancel) {
        editor = {};
        if (ask.done && target.kind == app::SlideTarget::Kind::Draft)
            if (auto kept = keep_slide_show_draft(show)) context_.set_status(*kept, false);
        hooks_->show_side_tab(app::SideTab::Library);
    } else if (ask.apply) {
        // The slides are copied out before the editor is cleared, since applying them needs them
        // afterwards.
        const auto copy = editor.working;
        editor = {};
        app::apply_slideshow_edit(show, copy, target, forget);
        show.mark_changed();
        hooks_->show_side_tab(app::SideTab::Library);
    }
}
