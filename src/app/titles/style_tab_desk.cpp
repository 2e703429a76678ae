// The Style tab in the window: the selected lower third's draft, its backing picked in the
// Library ("Choose…", then the Library's Use on a picture), and Apply through the shot change
// that reaches a lower third on air or in Preview at once.
#include "app/titles/title_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "app/titles/style_tab_panel.h"
#include "app/ui/title_tabs.h"
#include "app/ui/texture_cache.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

namespace {

// The largest side the backing picture is loaded at.
constexpr std::uint32_t style_picture_side = 512;

}  // namespace

void app::TitleDesk::style_tab() {
    auto& show = show_;
    const auto subject = app::style_subject(show);
    if (!subject) {
        app::ui::label("Click a name banner or a lower third to style it here.");
        return;
    }
    const auto [row, index] = *subject;
    auto& titles = this->titles();
    auto& draft = app::draft_for(titles.style, show.layers[row].shots[index]);
    draft.awaiting_picture = false;

    app::ui::StyleTabFacts facts;
    const auto canvas = show.obs().canvas_size();
    if (canvas.width > 0 && canvas.height > 0) facts.canvas_w = canvas.width, facts.canvas_h = canvas.height;
    const auto& shot = show.layers[row].shots[index];
    facts.placement = shot.placement;
    facts.picture = app::shown_style_picture(draft, shot);
    if (!facts.picture.empty())
        if (auto cached = hooks_->textures().cached_image_texture(facts.picture, style_picture_side))
            facts.texture = app::PictureTexture{cached->texture, cached->width, cached->height};
    app::ui::StyleTabAsk ask;
    app::ui::style_tab_panel(draft, facts, ask);

    if (ask.choose) choose_style_picture(row, index);
    if (ask.cancel) {
        titles.style.reset();
        return;
    }
    if (!ask.apply) return;
    auto applied = app::apply_style_draft(show, draft);
    if (!applied) return;
    show.apply_shot_change(*applied, true);
    // The Build panel's copy of the selected shot is the applied one, unchanged.
    hooks_->refresh_build_panel_copy(row, index);
    show.mark_changed();
    context_.set_status("The lower third has its new look.", false);
}

void app::TitleDesk::choose_style_picture(std::size_t row, std::size_t shot) {
    auto& show = show_;
    if (row >= show.layers.size() || shot >= show.layers[row].shots.size()) return;
    auto& draft = app::draft_for(titles().style, show.layers[row].shots[shot]);
    draft.look.bg = show::BannerBg::Graphic;
    draft.awaiting_picture = true;
    hooks_->show_side_tab(app::SideTab::Library);
}

bool app::TitleDesk::take_style_picture(const std::filesystem::path& picture) {
    if (!titles_ || !titles_->style || !titles_->style->awaiting_picture) return false;
    titles_->style->picture = picture.string();
    titles_->style->awaiting_picture = false;
    return true;
}
