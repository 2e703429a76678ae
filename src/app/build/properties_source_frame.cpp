// The Source tab of the selected shot's Properties, with what it reads of the window: the file,
// feed, words and page rows, the PTZ panel, then the capture, picture and microphone rows. Its
// requests go to the frame's side panel requests; the open-file dialog is Build's own.
#include "app/build/build_desk.h"
#include "app/desk_context.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/title_port.h"
#include "app/desk_hooks/feeds_port.h"
#include "app/desk_hooks/ptz_port.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/build/build_area.h"
#include "app/desk_hooks/library_port.h"
#include "app/not_available.h"
#include "app/show/show_model.h"
#include "app/show/slide_shows_on_air.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/properties_source_tab.h"
#include "app/ui/widgets.h"

#include <imgui.h>

#include <algorithm>
#include "app/ui/slide_editor.h"
#include "app/ui/title_tabs.h"

namespace app {

// The Text tab inside a title's or scrolling text's properties: opened on the shot when it
// isn't yet, applied by itself; the side panel's Text tab on the same shot takes its place.
void BuildDesk::compact_text_tab(std::size_t row, std::size_t index) {
    const auto* titles = title_desk().titles_if_made();
    const auto target = app::TextTarget::shot_at(row, index);
    const auto shown = titles ? app::text_tab_target(titles->text, *model_) : std::nullopt;
    const bool side_open = hooks_->side_tab() == app::SideTab::Text && shown == target;
    if (side_open) {
        app::ui::weak_text("Its words are open in the Text tab beside.");
        return;
    }
    if (shown != target) title_desk().open_in_text_tab(target);
    title_desk().make_text_tab_compact();
    ImGui::Dummy(ImVec2(0, 4));
    title_desk().text_tab();
    // Typing in the words commits them as the lower third's words field does.
    area_->cue_panel.words_field = title_desk().text_words_item();
}

void BuildDesk::properties_source_body(app::Shot& shot) {
    auto& area = *area_;
    const auto sel = model_->selection();
    app::ui::SourceTabFacts facts;
    facts.on_program = model_->program().holds(shot.id);
    facts.in_preview = model_->preview().holds(shot.id);
    facts.cue_parts_mode = context().mode() == AppMode::Build && cue_parts_mode();
    facts.privacy = context().settings().mask_private_info;
    facts.media_folder_set = context().settings().media_folder && !context().settings().media_folder->empty();
    facts.show_media_folder = show_file_desk().show_media_folder();
    facts.cameras = &model_->camera_devices();
    if (shot.source_type == show::SourceType::Camera && !shot.stage_of)
        facts.camera_uses = app::camera_shots_by_device(*model_, shot.id);
    facts.ndi_sources = &model_->ndi_sources();
    if (shot.source_type == show::SourceType::Camera) facts.ptz_chip = feeds_desk().ptz_chip_of(shot.source_ref);
    facts.slides_running = title_desk().slides_rolling_in_preview(shot.id);
    if (shot.source_type == show::SourceType::SlideShow) facts.named_slideshows = app::named_slide_shows(*model_);
    facts.no_browser_source = title_desk().obs_lacks_browser_source();
    facts.banner_editor_open = area.banner_editor_open;
    if (const auto width = model_->obs().canvas_size().width; width > 0) facts.canvas_width = width;
    if (shot.source_type == show::SourceType::LowerThird &&
        (area.banner_editor_open || (facts.cue_parts_mode && shot.banner.bg == show::BannerBg::Graphic)))
        facts.banner_pictures = library_desk().banner_pictures();
    if (shot.source_type == show::SourceType::Title && facts.cue_parts_mode)
        if (const auto backing = model_->backing_shot_of(shot.id)) {
            const auto& band = model_->layers[backing->first].shots[backing->second];
            facts.title_backing = band.banner;
            facts.title_backing_picture = band.source_ref;
            if (band.banner.bg == show::BannerBg::Graphic) facts.banner_pictures = library_desk().banner_pictures();
        }
    app::ui::SourceTabRequests requests;
    app::ui::properties_source_tab(shot, facts, requests);
    if (requests.ptz_status) context().tour_marks().note_anchor("ptz_status", *requests.ptz_status);
    ptz_desk().ptz_section(shot);
    shot_source_body(shot);
    area.cue_panel.words_field = requests.words_field;
    // A cue's Build types the words here; elsewhere "🅰 Edit text…" opens the side panel's Text tab.
    if ((shot.source_type == show::SourceType::Title || shot.source_type == show::SourceType::ScrollText) &&
        sel.is_shot() && facts.cue_parts_mode)
        compact_text_tab(sel.row, sel.shot);

    auto& side = area.side_requests;
    const bool placed = sel.is_shot();
    if (requests.change_file && !area.shot_browse) {
        area.shot_browse = std::make_shared<app::FolderPick>();
        area.shot_browse_for = shot.id;
        app::start_open_file_pick(*area.shot_browse, "Choose a file");
    }
    // The device lists are asked once per selected shot, not every frame while they are missing.
    if (requests.fetch_devices && area.devices_asked_for != shot.id) {
        area.devices_asked_for = shot.id;
        obs_connection_desk().ask_device_lists();
    }
    if (requests.camera_pick && placed) side.camera_pick = std::pair{app::RowShot{sel.row, sel.shot}, *requests.camera_pick};
    if (requests.add_to_library && placed) side.copy_into_media_folder.emplace(app::RowShot{sel.row, sel.shot});
    if (requests.run_in_preview && *requests.run_in_preview && facts.in_preview && !facts.on_program)
        side.slide_show_step = app::SlideShowStep{shot.id, true};
    else if (requests.run_in_preview && !*requests.run_in_preview)
        side.slide_show_step = app::SlideShowStep{shot.id, false};
    // The page of the words takes the commands as the frame sends them.
    for (auto& command : requests.scroll_commands)
        side.browser_events.push_back({shot.id, std::move(command.cmd), std::move(command.value)});
    if ((requests.scroll_changed || requests.tall_words_on) && placed) side.scroll_page = app::RowShot{sel.row, sel.shot};
    if (requests.edit_text && placed) side.words_for_title = app::DraftOrShot{app::RowShot{sel.row, sel.shot}};
    if (requests.edit_slides && placed) side.slides_tab_target = app::DraftOrShot{app::RowShot{sel.row, sel.shot}};
    if (requests.banner_editor) area.banner_editor_open = !area.banner_editor_open;
    if (requests.banner_picture && placed) library_desk().set_shot_media(sel.row, sel.shot, *requests.banner_picture);
    if (requests.title_backing && placed) side.title_backing = std::pair{app::RowShot{sel.row, sel.shot}, *requests.title_backing};
    if (requests.title_backing_picture && placed)
        side.title_backing_picture = std::pair{app::RowShot{sel.row, sel.shot}, *requests.title_backing_picture};
}

}  // namespace app
