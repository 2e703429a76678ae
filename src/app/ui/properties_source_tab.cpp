/*
 * Draws the Source tab: the rows that tell where a shot's content comes from and let the user
 * change it. properties_source_tab picks the rows by source_type and by whether a cue's parts are
 * being built. Settings of the shot itself, such as its words, banner look and 9:16 size, are
 * written straight into the Shot. What reaches beyond it, such as another file, another camera or
 * a fresh device list, is left in SourceTabRequests for the caller. The facts are only read, and a
 * device list that a feed row needs is asked for again in each frame until it arrives.
 */
#include "app/ui/properties_source_tab.h"
#include "app/ui/slideshow_sections.h"
#include "app/show/slide_timing.h"

#include "app/ui/feeds_table.h"
#include "app/ui/part_camera_picker.h"
#include "app/status_line.h"
#include "app/ui/line_fitting.h"
#include "app/ui/lower_third_rows.h"
#include "app/ui/painted.h"
#include "app/ui/scroll_controls.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace app::ui {
namespace {

using K = show::SourceType;

const ImVec4 amber(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1);
const ImVec4 found_green(110 / 255.0f, 200 / 255.0f, 110 / 255.0f, 1);

// Audio counts as a device only while it captures; in File mode it has a path and gets a file row
// instead.
bool takes_device(const Shot& shot) {
    return shot.source_type == K::Camera || shot.source_type == K::ScreenCapture || shot.source_type == K::NdiSource ||
           (shot.source_type == K::Audio && shot.audio_capture_mode != show::AudioCaptureMode::File);
}

// A box still waiting for its camera or guest has no file to change. A lower third has the row
// only outside a cue's parts mode; inside it, lower_third_section is given the banner pictures.
bool has_file_row(const Shot& shot, bool cue_parts_mode) {
    if (shot.box_wants) return false;
    switch (shot.source_type) {
    case K::Video: return true;
    case K::LowerThird: return !cue_parts_mode;
    case K::Image: return shot.image_mode == show::ImageMode::File;
    case K::Audio: return shot.audio_capture_mode == show::AudioCaptureMode::File;
    default: return false;
    }
}

void file_row(const Shot& shot, const SourceTabFacts& facts, SourceTabRequests& requests) {
    if (button("📂 Change File…##shot_change_file", true, "Choose another file for this shot", ImVec2(118, 26)))
        requests.change_file = true;
    same_line();
    if (add_to_library_button("📥##shot_add_to_library", shot.source_ref, facts.show_media_folder, facts.media_folder_set))
        requests.add_to_library = true;
}

// The feed's entry in OBS's list, when the list is there and has it.
const NamedDevice* listed_feed(const std::optional<std::vector<NamedDevice>>* list, const std::string& id) {
    // There are two ways to have no list: a null pointer, or an optional still empty. Both give
    // null here, the same as a feed missing from the list, so feed_status asks list_received to
    // tell them apart.
    if (!list || !*list) return nullptr;
    for (const auto& device : **list)
        if (device.id == id) return &device;
    return nullptr;
}

bool list_received(const std::optional<std::vector<NamedDevice>>* list) { return list && list->has_value(); }

// The entry's kind and name as the Feeds table gives them: ("Capture card", "Cam Link 4K").
std::pair<std::string, std::string> feed_kind(const NamedDevice& entry, bool ndi) {
    return feeds_table::device_kind(ndi ? feeds_table::FeedKind::Ndi : feeds_table::FeedKind::Camera, entry.name, entry.id);
}

// An NDI feed or a shot with stage_of gets a status to read only; another camera gets the chooser,
// which can change it. Both ways tell three cases apart: no list yet, feed listed, feed gone. The
// list must be tested before the entry, as the entry is null without a list too and would read as
// "Not found".
void feed_status(Shot& shot, const SourceTabFacts& facts, SourceTabRequests& requests) {
    if (shot.source_ref.empty()) {
        text("(none selected)");
        return;
    }
    const bool ndi = shot.source_type == K::NdiSource;
    const auto* list = ndi ? facts.ndi_sources : facts.cameras;
    const std::string id_line = fmt::format("OBS's id for it: {}", shot.source_ref);
    const NamedDevice* entry = listed_feed(list, shot.source_ref);
    if (ndi || shot.stage_of) {
        if (!list_received(list)) {
            requests.fetch_devices = true;
            label("Asking OBS…", id_line.c_str());
        } else if (entry) {
            paint_icon(IconKind::Check, found_green, 12);
            same_line();
            const auto [kind, name] = feed_kind(*entry, ndi);
            const std::string hover = fmt::format("{}, listed by OBS now. {}", name, id_line);
            label(fmt::format("{} · {}", name, kind), hover.c_str());
        } else {
            paint_icon(IconKind::Warning, amber, 12);
            same_line();
            const std::string hover = fmt::format(
                "OBS doesn't list this feed now: unplugged, off, or held by another app. Use another in Feeds. {}", id_line);
            text("Not found", amber, fonts::TextStyle::Body, hover.c_str());
        }
        return;
    }
    // A camera of its own: the chooser.
    std::string shown;
    bool missing = false;
    if (!list_received(list)) {
        shown = "Asking OBS…";
        requests.fetch_devices = true;
    } else if (entry) {
        const auto [kind, name] = feed_kind(*entry, false);
        shown = fmt::format("✓ {} · {}", name, kind);
    } else {
        shown = "⚠ Not found";
        missing = true;
    }
    static const std::optional<std::vector<NamedDevice>> not_asked;
    const std::string hover = fmt::format("This part's camera: pick another to change it. {}", id_line);
    // Pushed here and popped below on the same condition: `missing` must not change in between, or
    // ImGui's style stack goes out of balance.
    if (missing) ImGui::PushStyleColor(ImGuiCol_Text, amber);
    bool clicked = false;
    auto picked = camera_chooser_combo("##shot_camera_feed", shown, 220, hover.c_str(), list ? *list : not_asked,
                                       facts.camera_uses, shot.source_ref, clicked);
    if (missing) ImGui::PopStyleColor();
    // A click asks for the list even when one is there, so a camera plugged in since then can turn
    // up.
    if (clicked) requests.fetch_devices = true;
    if (picked) requests.camera_pick = std::move(*picked);
}

void source_line(Shot& shot, const SourceTabFacts& facts, SourceTabRequests& requests) {
    // The placeholder cases come first, since a waiting box has no feed or file to show yet.
    if (shot.box_wants == K::BrowserSource) {
        label("Guest:");
        same_line();
        label("⬚ Not here yet", "A guest admitted in Show is put in this place. Until then the cue shows its name.");
        return;
    }
    if (shot.box_wants) {
        label("Feed:");
        same_line();
        label("⬚ Placeholder", "Its camera is chosen in Feeds: now, or in Show when it is there. Until then the cue "
                               "shows its name.");
        return;
    }
    const bool device = takes_device(shot);
    label(device ? "Feed:" : "File:");
    same_line();
    if (shot.source_type == K::Camera || shot.source_type == K::NdiSource) {
        feed_status(shot, facts, requests);
        if (facts.ptz_chip) {
            same_line();
            requests.ptz_status = draw_ptz_chip(*facts.ptz_chip);
        }
        return;
    }
    std::string shown = shot.source_ref.empty() ? std::string("(none selected)") : shot.source_ref;
    // Only a file path is masked, and only with privacy on; a device id is shown as it is. The
    // hover text uses the masked string too, so the home folder doesn't come back there.
    if (!device && facts.privacy && !shot.source_ref.empty()) shown = app::mask_home_dir(shown);
    label(shown, shown.c_str());
}

// Sets run_in_preview to true for a start and to false for a stop, and leaves it alone without a
// press. Stop comes first and skips the start conditions.
void run_in_preview_row(const Shot& shot, const SourceTabFacts& facts, SourceTabRequests& requests) {
    const bool enough = shot.slideshow.slides.size() >= 2;
    const bool can_run = facts.in_preview && !facts.on_program && enough;
    if (facts.slides_running) {
        if (button("⏹ Stop##shot_slides_run", true, "Back to the first slide, held there."))
            requests.run_in_preview = false;
        same_line();
        weak_text("running in Preview");
        return;
    }
    // The first reason that holds is shown: one slide while on air gives the on-air text, and only
    // a shot off air with two slides or more is told to stage it.
    const char* hover = can_run            ? "Runs the slides in Preview at their own times, to see the show before it "
                                             "goes up. TAKE starts it again from the first slide."
                        : facts.on_program ? "It is on air: Preview and Program show the same picture, so it can't be "
                                             "run here without moving what is on air."
                        : !enough          ? "It needs two slides or more."
                                           : "Stage it in Preview first.";
    if (button("▶ Run in Preview##shot_slides_run", can_run, hover)) requests.run_in_preview = true;
}

// The words at a size and line width of their own in the 9:16 picture; never changed on air,
// where the 9:16 words would start again from the top.
void portrait_words_row(Shot& shot, bool on_air, SourceTabRequests& requests) {
    constexpr const char* on_air_hover =
        "On air. Set it while the words are off air: the 9:16 words would start again from the top.";
    bool own_size = shot.tall_words.has_value();
    // BeginDisabled blocks the widgets on air, and the `!on_air` tests below repeat the rule at
    // each write, so the shot's values stay put whatever a widget answers.
    ImGui::BeginDisabled(on_air);
    const bool ticked = checkbox("▯ 9:16 size##shot_tall_words", own_size,
                                 on_air ? on_air_hover
                                        : "The words at a size and line width of their own in the 9:16 picture, rather "
                                          "than the 16:9 words made smaller to fit. They keep their place with the 16:9 "
                                          "words, and both reach the last line together.");
    if (ticked && !on_air) {
        if (own_size) {
            // The size starts from the shot's own title size, held to 16 to 200: 240 becomes 200.
            // The width starts at 84 percent. Only switching on raises tall_words_on; switching
            // off just drops the values.
            shot.tall_words = show::TallWords{std::clamp<std::uint32_t>(shot.title_style.font_size, 16, 200), 84};
            requests.tall_words_on = true;
        } else {
            shot.tall_words.reset();
        }
    }
    if (shot.tall_words) {
        same_line();
        float size = static_cast<float>(shot.tall_words->font_size);
        // A typed value may lie outside the drag's limits, so it is clamped before rounding: 250
        // is stored as 200 and 47.6 as 48. A value that isn't finite is dropped, as a NaN would
        // pass through the clamp unchanged.
        if (drag_float("##shot_tall_px", size, 0.5f, 16, 200, "%.0f px",
                       "Their size in the 9:16 picture, in its own pixels (1080 across). Drag, or click and type: the "
                       "9:16 monitor shows it when you let go.",
                       90) &&
            !on_air && std::isfinite(size))
            shot.tall_words->font_size = static_cast<std::uint32_t>(std::lround(std::clamp(size, 16.0f, 200.0f)));
        same_line();
        float width = static_cast<float>(shot.tall_words->width);
        if (drag_float("##shot_tall_width", width, 0.5f, 30, 100, "%.0f%% wide",
                       "How wide their lines may run, as a share of the 9:16 picture's width.", 90) &&
            !on_air && std::isfinite(width))
            shot.tall_words->width = static_cast<std::uint32_t>(std::lround(std::clamp(width, 30.0f, 100.0f)));
    }
    ImGui::EndDisabled();
}

void scroll_rows(Shot& shot, const SourceTabFacts& facts, SourceTabRequests& requests) {
    ImGui::Dummy(ImVec2(0, 4));
    if (facts.no_browser_source) {
        ImGui::PushTextWrapPos(0.0f);
        text(no_browser_source_text, amber);
        ImGui::PopTextWrapPos();
    }
    // The text about the missing browser source is also handed to the transport row; with a
    // browser source that row gets null.
    scroll_transport_row(shot, requests.scroll_commands, facts.no_browser_source ? no_browser_source_text : nullptr);
    if (scroll_speed_row(shot, requests.scroll_commands)) requests.scroll_changed = true;
    portrait_words_row(shot, facts.on_program, requests);
    // A cue's Build has them in the Text tab under these rows.
    if (!facts.cue_parts_mode) weak_text("Band, backdrop and chords: in Edit text…");
}

}  // namespace

bool add_to_library_button(const std::string& id, const std::string& file,
                           const std::optional<std::filesystem::path>& show_media_folder, bool media_folder_set) {
    // With no show folder known, a file counts as outside, since there is nothing to compare it
    // with. The button then depends on a file being set and a media folder being configured.
    const bool inside = !file.empty() && show_media_folder && file_in_folder(file, *show_media_folder);
    const bool enabled = !file.empty() && media_folder_set && !inside;
    const bool clicked = button(id, enabled,
                                inside ? "Add to Library — this show's Media Library has this file already."
                                       : "Add to Library — copy this file into the configured media library folder "
                                         "(set one in Settings first).");
    // A file chosen from elsewhere plays from where it is: the Library lists it once copied in.
    if (enabled) weak_text("Not in this show's Library yet: 📥 copies it in.");
    return clicked;
}

// Walks both paths part by part, as text and without looking at the disk. Whole parts are
// compared, so /media/show2/a.mp4 is not in /media/show, which a plain prefix test would claim. A
// folder is not inside itself: no part is left over, and the last line answers false.
bool file_in_folder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto f = file.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++f) {
        if (part->empty() && std::next(part) == folder.end()) break;  // a trailing separator
        if (f == file.end() || *f != *part) return false;
    }
    return f != file.end();
}

// Keeps the first line, at most 40 characters, and cuts valid UTF-8 between characters. The first
// byte of a character tells its length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
// else four. Forty "é" thus take 80 bytes.
std::string words_preview(const std::string& words) {
    std::string first = words.substr(0, words.find('\n'));
    // Text with Windows line ends leaves a \r before the \n.
    if (!first.empty() && first.back() == '\r') first.pop_back();
    std::size_t chars = 0, cut = 0;
    while (cut < first.size() && chars < 40) {
        const auto c = static_cast<unsigned char>(first[cut]);
        cut += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    // A character cut short at the end can push `cut` past the string, hence the min.
    return first.substr(0, std::min(cut, first.size()));
}

void text_preview_row(const std::string& text) {
    label("Text:");
    same_line();
    weak_text(text.empty() ? std::string("(empty)") : text);
}

namespace {

// The band's backing (none, a colour or one of the Library's banner pictures), then its font.
void banner_editor_rows(Shot& shot, const SourceTabFacts& facts, SourceTabRequests& requests) {
    words_line(shot.lower_third_text);
    // An empty look stands for no backing. The row works on this copy, so the Unchanged case
    // copies it back; otherwise what was changed in it would be lost.
    std::optional<show::BannerLook> look;
    if (shot.banner.bg != show::BannerBg::None) look = shot.banner;
    const auto picture = std::filesystem::path(shot.source_ref);
    switch (backing_choice_row(look, shot.source_ref.empty() ? std::string() : picture.stem().string())) {
        case BackingChoice::NewPicture: shot.banner.bg = show::BannerBg::Graphic; break;
        case BackingChoice::NewColour: shot.banner.bg = show::BannerBg::Color; break;
        case BackingChoice::RemoveBacking: shot.banner.bg = show::BannerBg::None; break;
        case BackingChoice::Unchanged:
            if (look) shot.banner = *look;
            break;
    }
    if (shot.banner.bg == show::BannerBg::Graphic) {
        // The shot holds its picture by path, but the strip's entry is matched by file name
        // without folder or extension, so a copy in another folder still shows as selected.
        std::optional<std::string> selected;
        for (const auto& entry : facts.banner_pictures)
            if (std::filesystem::path(entry.path).stem() == picture.stem()) selected = entry.path;
        banner_picture_strip(facts.banner_pictures, selected, requests.banner_picture);
    }
    // bg is read again here, after the choice above, so a new backing gets its sliders at once and
    // a removed one loses them.
    if (shot.banner.bg != show::BannerBg::None) backing_sliders_row(shot.banner);
    font_picker(shot.title_style, std::string("Centred"));
}

// A title's backing while a cue is built: none, a colour or a picture, with its opacity and
// corners; the choice goes to the requests, as the backing is a shot of its own.
void title_backing_rows(const SourceTabFacts& facts, SourceTabRequests& requests) {
    // A backing can exist with bg None: has_backing is then true while look is empty. The two are
    // kept apart because the request test at the end goes by the first and the drawing by the
    // second.
    const bool has_backing = facts.title_backing.has_value();
    std::optional<show::BannerLook> look;
    if (has_backing && facts.title_backing->bg != show::BannerBg::None) look = facts.title_backing;
    const auto name = facts.title_backing_picture.empty() ? std::string()
                                                          : std::filesystem::path(facts.title_backing_picture).stem().string();
    // Without a backing the choice is made on a default BannerLook; with one, on a copy, since the
    // facts are read only.
    auto chosen = facts.title_backing.value_or(show::BannerLook{});
    const auto choice = backing_choice_row(look, name);
    switch (choice) {
        case BackingChoice::NewPicture: chosen.bg = show::BannerBg::Graphic; break;
        case BackingChoice::NewColour: chosen.bg = show::BannerBg::Color; break;
        case BackingChoice::RemoveBacking: chosen.bg = show::BannerBg::None; break;
        case BackingChoice::Unchanged:
            if (look) chosen = *look;
            break;
    }
    if (look) {
        if (look->bg == show::BannerBg::Graphic) {
            std::optional<std::string> selected;
            for (const auto& entry : facts.banner_pictures)
                if (std::filesystem::path(entry.path).stem() == name) selected = entry.path;
            banner_picture_strip(facts.banner_pictures, selected, requests.title_backing_picture);
        }
        backing_sliders_row(chosen);
    }
    // A title without a backing asks for one only by a choice; one with it, by any change of its look.
    if (has_backing ? chosen != *facts.title_backing : choice != BackingChoice::Unchanged) requests.title_backing = chosen;
}

}  // namespace

void properties_source_tab(Shot& shot, const SourceTabFacts& facts, SourceTabRequests& requests) {
    ImGui::PushID("properties_source");
    if (shot.source_type == K::SlideShow) {
        SlideshowRequests chosen;
        slideshow_chooser(shot.slideshow, facts.named_slideshows, shot.source_ref, chosen);
        // Or-ed with the old value, so a request that is already set stays set.
        requests.edit_slides = requests.edit_slides || chosen.open_editor;
        label(slideshow_summary_text(shot.slideshow));
        run_in_preview_row(shot, facts, requests);
    }
    if (has_file_row(shot, facts.cue_parts_mode)) file_row(shot, facts, requests);
    if (shot.source_type != K::ScreenCapture && shot.source_type != K::Title && shot.source_type != K::ScrollText)
        source_line(shot, facts, requests);
    if (shot.source_type == K::Title && facts.cue_parts_mode) title_backing_rows(facts, requests);
    // In a cue's Build the words are typed in the Text tab drawn under these rows; elsewhere
    // "🅰 Edit text…" opens them in the side panel's Text tab.
    if ((shot.source_type == K::Title || shot.source_type == K::ScrollText) && !facts.cue_parts_mode) {
        text_preview_row(words_preview(shot.source_ref));
        if (shot.source_type == K::Title) {
            // The words measured at the title's size in the window's own face, a near stand-in
            // for the title's: a word wider than the line runs past the edge on screen.
            ImFont* font = ImGui::GetFont();
            const float size = static_cast<float>(shot.title_style.font_size);
            // wrap is a percentage of the canvas width: 1920 × 90 / 100 gives a line of 1728.
            const float line = facts.canvas_width * static_cast<float>(shot.title_style.wrap) / 100;
            // FLT_MAX and 0 switch off the width limit and the wrapping, so the text is measured
            // at its full width.
            const auto measure = [&](std::string_view text) {
                return font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
            };
            if (const auto warning = app::wide_word_warning(shot.source_ref, line, measure)) {
                ImGui::PushTextWrapPos(0);
                weak_text(*warning, fonts::TextStyle::Small);
                ImGui::PopTextWrapPos();
            }
        }
        if (button("🅰 Edit text…##shot_edit_text")) requests.edit_text = true;
    }
    if (shot.source_type == K::ScrollText) scroll_rows(shot, facts, requests);
    if (shot.source_type == K::BrowserSource) {
        label("Edit page URL:");
        text_field("Edit page URL:", shot.source_ref, ImGui::GetContentRegionAvail().x);
    }
    if (shot.source_type == K::LowerThird && facts.cue_parts_mode) {
        lower_third_section(shot, facts.banner_pictures, requests.banner_picture, requests.words_field);
    } else if (shot.source_type == K::LowerThird) {
        label("Words:");
        same_line();
        text_field("Words:", shot.lower_third_text, ImGui::GetContentRegionAvail().x);
        // GetItemID names the item drawn last, so it must stay right behind the text field; a
        // widget in between would hand over its own id.
        requests.words_field = ImGui::GetItemID();
        if (button(facts.banner_editor_open ? "🏷 Banner editor ▴##shot_banner_editor" : "🏷 Banner editor##shot_banner_editor",
                   true, "Its background, opacity, corners and words, with a preview"))
            requests.banner_editor = true;
        if (facts.banner_editor_open) banner_editor_rows(shot, facts, requests);
    }
    ImGui::PopID();
}

}  // namespace app::ui
