// The Text tab in the window: the copy opened on a shot or the draft, drawn in the side panel
// (with Apply and Cancel) or inside a shot's properties (applied by itself a moment after the
// operator stops editing), a text file's words brought in, the words saved as a file, and the
// Words window.
#include "app/titles/title_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/bulk_media_port.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/ui/side_tab_for_kind.h"
#include "app/desk_hooks/library_port.h"
#include "app/desk_hooks/library_text_files.h"
#include "app/desk_hooks/media_library_state.h"
#include "app/show/show_model.h"
#include "app/titles/field_hint.h"
#include "app/ui/text_files.h"
#include "app/titles/text_tab_panel.h"
#include "app/ui/title_tabs.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "bulk_media/bulk_text_files.h"
#include "graphics/menu_fonts.h"
#include "platform/files.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cfloat>

namespace {

// A compact copy is applied at most this often, and never while a pointer button is down.
constexpr auto auto_apply_gap = std::chrono::milliseconds(150);

}  // namespace

app::TitleTabs& app::TitleDesk::titles() {
    if (!titles_) titles_ = std::make_shared<app::TitleTabs>();
    return *titles_;
}

void app::TitleDesk::make_text_tab_compact() { titles().text.text_compact = true; }

bool app::TitleDesk::type_words(const std::string& words, bool into_style) {
    auto& titles = this->titles();
    if (into_style && titles.style) titles.style->words = words;
    else if (titles.text.target) titles.text.words = words;
    else return false;
    return true;
}

bool app::TitleDesk::choose_style(const show::TitleStyle& style, const std::optional<show::BannerLook>& look,
                                  bool into_style) {
    auto& titles = this->titles();
    if (into_style && titles.style) {
        titles.style->style = style;
        if (look) titles.style->look = *look;
    } else if (titles.text.target) {
        titles.text.style = style;
    } else {
        return false;
    }
    return true;
}

void app::TitleDesk::close_draft_words() {
    if (titles_ && titles_->text.target == app::TextTarget::Kind::Draft) app::close_text_tab(titles_->text, show_);
}

void app::TitleDesk::open_in_text_tab(const app::TextTarget& target) {
    const auto canvas = show_.obs().canvas_size();
    app::open_in_text_tab(titles().text, show_, target, canvas.width, canvas.height);
}

void app::TitleDesk::load_words_into_text_tab(const std::string& path) {
    auto& show = show_;
    std::optional<app::TextTarget> target;
    if (show.shot_draft()) target = app::TextTarget::draft();
    else if (show.selection().is_shot()) target = app::TextTarget::shot_at(show.selection().row, show.selection().shot);
    const auto canvas = show.obs().canvas_size();
    const auto loaded = app::load_words_into_text_tab(titles().text, show, target, library_.media_library().display_name(path),
                                                      app::read_text_file(path), canvas.width, canvas.height);
    if (loaded.lower_third_commit) show.commit_shot_edit(*loaded.lower_third_commit);
    if (loaded.opened_in_tab) {
        hooks_->open_side_tab(app::SideTab::Text);
    }
    if (!loaded.status.empty()) context_.set_status(loaded.status, loaded.error);
}

void app::TitleDesk::apply_text_tab_copy() {
    // Apply outside the tab's drawing (the korvane-dev script, a tour) measures as the side
    // panel's preview does: in the window's face at the preview's scale.
    auto& tab = titles().text;
    const auto m = app::text_measuring(tab, 360);
    ImFont* font = fonts::preview_face() ? fonts::preview_face() : ImGui::GetFont();
    const float f = m.font_px;
    const auto measure = [font, f](std::string_view text) {
        return font->CalcTextSizeA(f, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    };
    if (auto shot = app::apply_text_tab(tab, show_, m.line_width, measure)) show_.commit_shot_edit(*shot);
    if (!tab.words_refused) show_.mark_changed();
}

namespace {

// The face the preview draws in: installed between frames when the shot's face, bold or italic
// changed, and usable from the frame after it arrived.
ImFont* usable_preview_face(app::TextTab& tab) {
    const std::string key = fmt::format("{}|{}|{}", tab.style.face, tab.style.bold, tab.style.italic);
    if (key == tab.preview_font_key) {
        const bool installed = fonts::preview_face() && fonts::preview_face_key() == key;
        const bool usable = tab.preview_font_settled && installed;
        if (installed) tab.preview_font_settled = true;
        return usable ? fonts::preview_face() : nullptr;
    }
    tab.preview_font_key = key;
    tab.preview_font_settled = false;
    // A menu font that isn't installed shows in its metric-compatible stand-in, as OBS draws it.
    auto file = fonts::font_file(tab.style.face, tab.style.bold, tab.style.italic);
    if (!file) file = fonts::stand_in_file(tab.style.face, tab.style.bold, tab.style.italic);
    if (file) {
        if (auto bytes = files::read(*file); bytes && !bytes->empty())
            fonts::queue_preview_face(key, std::vector<unsigned char>(bytes->begin(), bytes->end()));
    }
    return nullptr;
}

}  // namespace

void app::TitleDesk::text_tab() {
    auto& tab = titles().text;
    auto& show = show_;
    app::ui::TextTabFacts facts;
    facts.compact = std::exchange(tab.text_compact, false);
    if (tab.target) facts.preview_face = usable_preview_face(tab);
    facts.text_files = app::library_text_files(library_.media_library(), library_.media_library().show.listing);
    if (const auto* probed = hooks_->render_probe_result()) facts.web_pages = app::scroll_words_note(*probed);
    if (!fonts::preview_face_key().empty() && fonts::preview_face_key() == tab.preview_font_key && !tab.preview_font_settled)
        hooks_->request_repaint_after(std::chrono::milliseconds(16));

    app::ui::TextTabAsk ask;
    app::ui::text_tab_panel(tab, facts, ask);
    if (!tab.target) return;

    // Compact: the copy goes on by itself once the operator lets go, at most every 150 ms; the
    // periodic OBS pass then follows in about 0.6 s instead of up to 3 s. A draft sends nothing to
    // OBS: it takes every change at once, so it joins the show with the words as typed.
    if (facts.compact) {
        const auto key = app::text_change_key(tab);
        const auto now = std::chrono::steady_clock::now();
        const bool draft = tab.target == app::TextTarget::Kind::Draft;
        const bool held = ImGui::IsMouseDown(0) || ImGui::IsMouseDown(1) || ImGui::IsMouseDown(2);
        const bool too_soon = tab.text_auto_applied_at && now - *tab.text_auto_applied_at < auto_apply_gap;
        if (draft) {
            if (key != tab.applied_key) (void)app::apply_text_tab(tab, show, ask.line_width, ask.measure);
        } else if (held || too_soon) {
            if (key != tab.applied_key) hooks_->request_repaint_after(std::chrono::milliseconds(160));
        } else if (key != tab.applied_key) {
            tab.text_auto_applied_at = now;
            hooks_->hurry_input_stills();
            // Into the shot the properties show: their commit rule saves it and sends it to OBS.
            (void)app::apply_text_tab(tab, show, ask.line_width, ask.measure);
        }
    }
    if (ask.apply) {
        if (auto shot = app::apply_text_tab(tab, show, ask.line_width, ask.measure)) show.commit_shot_edit(*shot);
        if (!tab.words_refused) show.mark_changed();
    }
    if ((ask.cancel || (ask.apply && !tab.words_refused)) && !facts.compact) {
        app::close_text_tab(tab, show);
        const auto& sel = show.selection();
        if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size())
            hooks_->show_side_tab(app::side_tab_for_kind(show.layers[sel.row].shots[sel.shot].source_type,
                                                         {app::SideTab::Library, context_.mode(), context_.mode() == app::AppMode::Show}));
        else hooks_->show_side_tab(app::SideTab::Library);
    }
    if (ask.file) {
        const auto& [path, name] = *ask.file;
        auto read = app::read_text_file(path);
        if (read) {
            // Plain words: the scroll page escapes them wherever they reach its HTML.
            tab.words = std::string(unicode_text::trim_end(*read));
            context_.set_status(fmt::format("The words of \"{}\" are in the box. Apply puts them on the shot.", name), false);
        } else {
            context_.set_status(fmt::format("\"{}\": {}", name, read.error()), true);
        }
    }
    if (ask.bigger) tab.words_window_open = true;
    if (ask.save) {
        const auto folder = context_.settings().bulk_media_folder.value_or("");
        if (unicode_text::trim(folder).empty()) {
            context_.set_status("No Bulk Media folder is set: choose one in Tools › Bulk Media first.", true);
        } else {
            std::string name;
            if (const auto target = app::text_tab_target(tab, show))
                if (const auto* shot = app::text_target_shot(show, *target)) name = shot->name;
            auto saved = bulk_media_window::save_text_to_bulk(folder, bulk_media_window::text_file_name(name, tab.words), tab.words);
            if (!saved) {
                context_.set_status(saved.error(), true);
            } else {
                context_.set_status(fmt::format("Saved as \"{}\" in Bulk Media › Text.", saved->filename().string()), false);
                library_.rescan_media_library();
                bulk_media_.rescan_bulk_media();
            }
        }
    }
    text_words_item_ = ask.words_item;
    if (ask.apply_rect) hooks_->note_anchor("text_apply", *ask.apply_rect);
    if (ask.words_rect) hooks_->note_anchor("text_words", *ask.words_rect);
}

void app::TitleDesk::words_window() {
    auto& tab = titles().text;
    if (!tab.words_window_open) return;
    const auto target = app::text_tab_target(tab, show_);
    const auto& sel = show_.selection();
    const bool tour_blocks = hooks_->tour_running() && !show_files_.show_file().tour_current_screens;
    const bool fits = target && ((target->kind == app::TextTarget::Kind::Draft && show_.shot_draft()) ||
                                 (target->kind == app::TextTarget::Kind::Shot && sel.is_shot() &&
                                  sel.row == target->row && sel.shot == target->shot));
    if (tour_blocks || !fits) {
        tab.words_window_open = false;
        return;
    }
    bool open = true;
    app::ui::note_window("Words");
    ImGui::SetNextWindowSize(ImVec2(560, 380), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Words##words_window", &open, ImGuiWindowFlags_NoSavedSettings)) {
        app::ui::weak_text("They show on the cue preview as you type.");
        ImGui::BeginChild("##words_window_scroll", ImVec2(0, 0));
        app::ui::text_area("words_window", tab.words, ImVec2(-1, ImGui::GetContentRegionAvail().y - 4));
        app::ui::empty_field_hint(tab.words, "Type the text…");
        ImGui::EndChild();
    }
    ImGui::End();
    if (!open) tab.words_window_open = false;
}
