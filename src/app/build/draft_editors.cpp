// The draft's own editors: a title's or scrolling text's words, typed in the strip its chooser
// keeps for them (applied into the draft as they are typed; the draft joins the show once its
// words are in and the operator has left them), and a slide show's slides in the Slides tab.
// Both close with the draft, and a slide show's when the draft becomes another kind.
#include "app/build/build_desk.h"
#include "app/desk_context.h"
#include "app/desk_hooks/title_port.h"
#include "app/build/build_area.h"
#include "app/show/show_model.h"
#include "app/ui/title_tabs.h"
#include "app/ui/source_chooser.h"
#include "app/ui/widgets.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace app {
namespace {

bool takes_words(show::SourceType kind) {
    return kind == show::SourceType::Title || kind == show::SourceType::ScrollText;
}

}  // namespace

bool BuildDesk::draft_words_open() const {
    const auto& draft = model_->shot_draft();
    if (!draft || area_->draft_words_for != draft->shot.id || !takes_words(draft->shot.source_type))
        return false;
    const auto* titles = title_desk().titles_if_made();
    return titles && titles->text.target == app::TextTarget::Kind::Draft;
}

void BuildDesk::draft_words_editor() {
    // Words a text file brought in wait in the Text tab beside, with its Apply.
    if (hooks_->side_tab() == app::SideTab::Text) {
        app::ui::weak_text("Its words are open in the Text tab beside.");
        return;
    }
    title_desk().make_text_tab_compact();
    title_desk().text_tab();
}

bool BuildDesk::draft_words_being_typed() const {
    const auto* titles = title_desk().titles_if_made();
    if (!titles || titles->text.target != app::TextTarget::Kind::Draft || title_desk().text_words_item() == 0) return false;
    return ImGui::GetActiveID() == title_desk().text_words_item();
}

void BuildDesk::carry_out_draft_editors(const app::ui::SourceChooserReports& reports) {
    auto& show = *model_;
    if (!show.shot_draft()) return;
    auto& area = *area_;
    // Another kind of draft has no words of the old kind's.
    const auto* titles = title_desk().titles_if_made();
    if (reports.kind_chosen && titles && titles->text.target == app::TextTarget::Kind::Draft) {
        title_desk().close_draft_words();
        area.draft_words_for.reset();
    }
    if (reports.edit_text) area.side_requests.words_for_title = app::DraftOrShot{};
    if (reports.text_area) {
        const auto& [min, max] = *reports.text_area;
        context().tour_marks().note_anchor("edit_text", {min.x, min.y, max.x, max.y});
    }
    if (reports.edit_slides) {
        title_desk().open_slides_on_draft();
        hooks_->open_side_tab(SideTab::Slides);
    }
}

void BuildDesk::draft_editors_upkeep() {
    auto& show = *model_;
    auto& area = *area_;
    const auto& draft = show.shot_draft();
    const auto* titles = title_desk().titles_if_made();
    const bool slides_on_draft = titles && titles->slides.target && titles->slides.target->kind == app::SlideTarget::Kind::Draft;
    if (!draft) {
        area.draft_words_for.reset();
        area.draft_slides_for.reset();
        if (!titles) return;
        title_desk().close_draft_words();
        if (slides_on_draft) close_slides_editor();
        return;
    }
    if (draft->shot.source_type != show::SourceType::SlideShow) {
        if (slides_on_draft) close_slides_editor();
        return;
    }
    // A slide show draft is edited in the Slides editor from the start, so the Library's pictures
    // go into it: its "✚" column, its ticked rows, the picked picture's "✚ Add to slideshow".
    if (draft->kind_chosen && area.draft_slides_for != draft->shot.id) {
        area.draft_slides_for = draft->shot.id;
        if (!slides_on_draft) title_desk().open_slides_on_draft();
    }
}

void BuildDesk::close_slides_editor() {
    title_desk().close_slides_editor();
    if (hooks_->side_tab() == app::SideTab::Slides) hooks_->set_side_tab(SideTab::Library);
}

}  // namespace app
