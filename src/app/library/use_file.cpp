// A file picked in the Library reaching shots without a further click: the draft waiting for its
// first file, the selected lower third with the name bands selected with it, a title's backing.
#include "app/library/library_desk.h"
#include "app/show/edited_copies.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/show/show_model.h"

#include "app/desk_hooks/build_port.h"
#include "app/library/media_library.h"
#include "app/show/box_content.h"

#include <algorithm>

namespace {

using show::SourceType;

// Whether the draft's type takes a file of this kind as its first file.
bool draft_takes(const app::Shot& draft, media::MediaKind kind) {
    using media::MediaKind;
    switch (draft.source_type) {
        case SourceType::Video: return kind == MediaKind::Video || kind == MediaKind::Picture;
        case SourceType::Image:
            // A solid colour needs no file, so an image draft in that mode leaves the pick alone.
            return (kind == MediaKind::Video || kind == MediaKind::Picture) &&
                   draft.image_mode != show::ImageMode::SolidColor;
        case SourceType::Audio:
            return kind == MediaKind::Audio && draft.audio_capture_mode == show::AudioCaptureMode::File;
        case SourceType::LowerThird: return kind == MediaKind::Picture;
        default: return false;
    }
}

// A band counts only when it names some other shot: one whose band_of is empty or its own id is
// left out, and so is one marked as backing.
bool is_name_band(const app::Shot& shot) {
    return shot.source_type == SourceType::LowerThird && shot.band_of && *shot.band_of != shot.id && !shot.backing;
}

}  // namespace

namespace app {

// Makes the Library's focus follow the selected shot's file. The selection is a pair of indices,
// so both are checked against the layers first; with no valid shot, or a shot without a file, the
// Library is given no focus at all.
void LibraryDesk::sync_library_highlight() {
    const auto& show = *show_;
    const auto& sel = show.selection();
    std::optional<std::filesystem::path> focus;
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size()) {
        const auto& ref = show.layers[sel.row].shots[sel.shot].source_ref;
        if (!ref.empty()) focus = std::filesystem::path(ref);
    }
    (void)library_->tab.sync_selection(focus);
}

std::optional<std::string> LibraryDesk::why_shot_refuses(std::size_t row, std::size_t shot, media::MediaKind kind) const {
    return app::box_content_refusal(show_->layers, row, shot, kind);
}

// The gate both picture paths go through: it answers null unless the file is a picture, no draft
// is open and the selected shot has the wanted type. The pointer leads into the show's layers, so
// callers take what they need from it before they edit shots.
const app::Shot* LibraryDesk::shot_for_picked_picture(const std::filesystem::path& path, SourceType type) {
    auto& show = *show_;
    // A guided tour made for other screens keeps the selection as its steps expect it.
    if (hooks_->tour_keeps_selection()) return nullptr;
    if (media::media_kind_of(path) != media::MediaKind::Picture || show.shot_draft()) return nullptr;
    const auto& sel = show.selection();
    if (!sel.is_shot() || sel.row >= show.layers.size() || sel.shot >= show.layers[sel.row].shots.size()) return nullptr;
    const app::Shot& shot = show.layers[sel.row].shots[sel.shot];
    // A shot the program holds is refused, so that browsing the Library doesn't swap a picture
    // that is in use there.
    if (shot.source_type != type || show.program().holds(shot.id)) return nullptr;
    return &shot;
}

// Collects the bands as row and index pairs, in the order of the multi-selection. leave_out is the
// shot the caller has already handled. A person and the band naming that person may both be
// selected; the band is still listed once.
std::vector<std::pair<std::size_t, std::size_t>> LibraryDesk::name_bands_of_selection(const app::ShotId& leave_out) {
    const auto& show = *show_;
    std::vector<std::pair<std::size_t, std::size_t>> bands;
    auto add = [&](std::size_t row, std::size_t index) {
        if (show.layers[row].shots[index].id == leave_out) return;
        if (std::find(bands.begin(), bands.end(), std::pair{row, index}) == bands.end()) bands.emplace_back(row, index);
    };
    for (const auto& id : hooks_->build().multi_selection()) {
        if (auto at = show.find_shot(id); at && is_name_band(show.layers[at->first].shots[at->second])) {
            add(at->first, at->second);
            continue;
        }
        // A person selected: the band that names it goes with it.
        bool found = false;
        // The first band found for this id ends both loops; an id without a band adds nothing.
        for (std::size_t r = 0; r < show.layers.size() && !found; ++r)
            for (std::size_t i = 0; i < show.layers[r].shots.size() && !found; ++i) {
                const auto& shot = show.layers[r].shots[i];
                if (shot.source_type == SourceType::LowerThird && !shot.backing && shot.band_of == id) {
                    add(r, i);
                    found = true;
                }
            }
    }
    return bands;
}

// True means the picture was used, which keeps library_focus_changed from trying the title's
// backing as well.
bool LibraryDesk::use_file_in_selected_shot(const std::filesystem::path& path) {
    const app::Shot* band = shot_for_picked_picture(path, SourceType::LowerThird);
    if (!band) return false;
    auto& show = *show_;
    // Place and id are copied before the first edit, because the band pointer and the live
    // selection can't be relied on after it.
    const auto place = show.selection();
    const auto id = band->id;
    set_shot_media(place.row, place.shot, path.string());
    for (auto [row, index] : name_bands_of_selection(id)) {
        // Checked for each band, since the gate above looked only at the selected shot: one held
        // band is passed over and the others still get the picture.
        if (show.program().holds(show.layers[row].shots[index].id)) continue;
        // The background is switched to a graphic first, so that the picture set next is what the
        // band uses.
        app::edit_shot_copy(show, row, index, [](app::Shot& other) { other.banner.bg = show::BannerBg::Graphic; });
        set_shot_media(row, index, path.string());
    }
    // The saved selection goes back before the highlight is synced, because sync_library_highlight
    // reads the selection to find its file.
    show.restore_selection(place);
    hooks_->drop_library_pick();
    sync_library_highlight();
    return true;
}

// The selected title keeps its own source; the picture goes to the shot that backs it. Nothing
// happens when the title has no backing or the program holds that backing, even if the title
// itself is free.
void LibraryDesk::use_file_in_linked_shots(const std::filesystem::path& path) {
    const app::Shot* title = shot_for_picked_picture(path, SourceType::Title);
    if (!title) return;
    auto& show = *show_;
    const auto place = show.selection();
    const auto backing = show.backing_shot_of(title->id);
    if (!backing) return;
    if (show.program().holds(show.layers[backing->first].shots[backing->second].id)) return;
    app::edit_shot_copy(show, backing->first, backing->second, [](app::Shot& shot) { shot.banner.bg = show::BannerBg::Graphic; });
    set_shot_media(backing->first, backing->second, path.string());
    show.restore_selection(place);
    hooks_->drop_library_pick();
    sync_library_highlight();
}

// A pick is offered in order: to an empty draft, to the selected lower third, then to a title's
// backing. The first taker ends it. A draft that can't show this kind falls through, but
// shot_for_picked_picture then refuses because a draft is open.
void LibraryDesk::library_focus_changed(const std::filesystem::path& focused) {
    auto& show = *show_;
    // A new shot waiting for its first file takes one its type can show, and the focus goes.
    if (const auto& draft = show.shot_draft(); draft && draft->shot.source_ref.empty()) {
        const auto kind = media::media_kind_of(focused);
        if (kind && draft_takes(draft->shot, *kind)) {
            show.attach_file_to_shot(app::FileTarget::draft(), focused.string());
            (void)library_->tab.sync_selection(std::nullopt);
            return;
        }
    }
    if (!use_file_in_selected_shot(focused)) use_file_in_linked_shots(focused);
}

}  // namespace app
