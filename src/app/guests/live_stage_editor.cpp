// The live stage editor: the stage on the canvas and on the 9:16 picture, with its name bands as
// they will look, and the controls of its looks, box, names and band. The controls work on a
// copy of the stage; what they ask for beyond it (a look chosen, made, renamed or deleted, who
// sits in the box, a banner picked, a guest renamed) is carried out at the frame's end.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/backing_picture_strip.h"
#include "app/guests/live_looks.h"
#include "app/guests/room_life.h"
#include "app/guests/stage_look_preview.h"
#include "app/desk_hooks/library_port.h"
#include "app/show/show_model.h"
#include "app/ui/layout_diagram.h"
#include "app/ui/mask_controls.h"
#include "app/ui/pick_lists.h"
#include "app/ui/picture_widgets.h"
#include "app/ui/texture_cache.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "graphics/menu_fonts.h"
#include "guests/stage.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Frame = app::StageEditorFrame;

}  // namespace

// One preview of the stage, canvas-shaped or 9:16; true in the frame a drag of a part ends. The
// canvas-shaped one in Build carries the Library's banners under it; a click on one puts it
// behind the names at once.
bool app::GuestDesk::live_stage_picture(const Frame& frame, float width, float height, bool portrait) {
    // One editor state serves both previews: what is picked is shared, while each preview has its
    // own drag, so a drag on the 9:16 picture does not put the canvas-shaped one into its dragging
    // state.
    auto& editor = room_life().stage_editor;
    // Copied: a drag on the preview writes the settings' stage while it is drawn.
    const auto stage = settings().live_stage;
    const bool host_pip = settings().live_host_pip;
    const auto& drag = portrait ? editor.drag_tall : editor.drag;
    app::StageLookPreviewInputs in;
    in.width = width;
    in.height = height;
    in.canvas_w = static_cast<std::uint32_t>(frame.canvas_w);
    in.canvas_h = static_cast<std::uint32_t>(frame.canvas_h);
    in.stage = &stage;
    in.portrait = portrait;
    in.guest_main = host_pip;
    // Whoever is not in the box fills the stage. With host_pip on, the guest's picture is the main
    // one and the host's is boxed; with it off, the two swap. guest_main above has to follow the
    // same flag.
    in.main_picture = host_pip ? frame.guest_picture : frame.host_picture;
    in.boxed_picture = host_pip ? frame.host_picture : frame.guest_picture;
    if (frame.guest) in.guest_name = frame.guest->name;
    in.build_mode = frame.mode == app::StageEditorMode::Build;
    // A drag wins over a pick: while any part is being dragged the mode is 1, even if the box is
    // also picked. With no drag, a picked box gives 2 and anything else 0.
    in.box_frame_mode = drag.part ? 1 : editor.picked == app::StagePicked::Box ? 2 : 0;
    in.band_picked = editor.picked == app::StagePicked::Band;
    in.caption = portrait ? "9:16" : nullptr;
    in.pointer = [this, portrait](float x, float y, float w, float h) { return draw_stage_preview(x, y, w, h, portrait); };
    in.band = [this](const std::string& name, std::uint32_t w, std::uint32_t h) {
        return render_stage_name_images(name, w, h, std::nullopt);
    };
    // Declared outside the condition because the inputs keep a pointer to it, as they do to the
    // stage copy. Both have to live until stage_look_preview below has returned.
    std::vector<app::BannerPictureEntry> banners;
    if (!portrait && in.build_mode) {
        banners = library_.banner_pictures();
        in.banners = &banners;
        // A graphic can be set while a colour or nothing is behind the names. It is marked as
        // chosen only when it is what the band shows now.
        if (stage.look.bg == show::BannerBg::Graphic && !stage.graphic.empty()) in.banner_chosen = stage.graphic;
    }
    app::StageLookPreviewReport report;
    app::stage_look_preview(in, report);
    bool changed = report.changed;
    if (report.banner_picked) {
        // Read again from the settings, not taken from the copy above: the preview just drawn may
        // have written a drag there, and starting from the older copy would undo it.
        auto picked = settings().live_stage;
        picked.look.bg = show::BannerBg::Graphic;
        picked.set_graphic(*report.banner_picked);
        context_.set_live_stage(std::move(picked));
        changed = true;
    }
    return changed;
}

bool app::GuestDesk::live_stage_preview(const Frame& frame, float width, float height) {
    return live_stage_picture(frame, width, height, false);
}

bool app::GuestDesk::stage_portrait_preview(const Frame& frame, float width, float height) {
    return live_stage_picture(frame, width, height, true);
}

namespace {

// The order here is only the order in the menu. The stage stores a face by its name, so entries
// can be moved without changing what a saved stage shows.
constexpr const char* faces_offered[] = {"Arial",           "Arial Black", "Verdana", "Tahoma", "Trebuchet MS",
                                         "Times New Roman", "Georgia",     "Courier New", "Impact"};

// Draws the look menu and notes the wish in the requests; no look is switched here. A choice is
// passed on as an index into `looks`, so that list must keep its order until the requests are
// applied.
void look_row(const std::vector<settings::StageLook>& looks, const std::string& shown_look, bool build,
              app::StageEditorRequests& requests) {
    app::ui::label("Look");
    app::ui::same_line();
    const std::string shown = shown_look.empty() ? std::string("None saved") : shown_look;
    const char* hover = build ? "The look shown here: each change goes into it. Show's Live Build picks it."
                              : "A look made in Build: its mask, banner and fonts. Here, its place and the names.";
    // Recorded under the same id, "stage_look", that recorded_entry is asked for below, so the two
    // must be changed together.
    app::ui::record_item({"combo", "stage_look", true, hover, shown});
    ImGui::SetNextItemWidth(130);
    if (ImGui::BeginCombo("##stage_look", shown.c_str())) {
        std::vector<std::string> names;
        for (const auto& look : looks) names.push_back(look.name);
        // Choosing the look already shown changes nothing.
        if (auto clicked = app::ui::pick_list_body(app::ui::guest_look_entries(names, shown_look, build)))
            if (auto at = app::ui::guest_look_click(names, *clicked); at && looks[*at].name != shown_look)
                requests.choose_look = *at;
        ImGui::EndCombo();
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    // A recorded entry is checked against both ends before it is used: with three looks, 0 to 2
    // count, while -1 and 3 are ignored. The test for a negative number must come before the cast,
    // which would turn -1 into a huge index. Coming after the menu, this entry replaces a click
    // made in the same frame.
    if (auto typed = app::ui::recorded_entry("stage_look");
        typed && *typed >= 0 && static_cast<std::size_t>(*typed) < looks.size())
        requests.choose_look = static_cast<std::size_t>(*typed);
    if (!build) return;
    app::ui::same_line();
    if (app::ui::button("+ New##stage_look_new", true, "A new look, starting as this one")) requests.new_look = true;
}

// The name is edited in a copy, so the saved look keeps its old name until the request is carried
// out.
void look_name_row(const std::string& shown_look, app::StageEditorRequests& requests) {
    std::string name = shown_look;
    if (app::ui::text_field("stage_look_name", name, 130)) requests.look_name = name;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Its name");
    app::ui::same_line();
    if (app::ui::button("Delete##stage_look_delete", true, "This look goes; the stage keeps how it looks now"))
        requests.delete_look = true;
}

void who_in_box_row(bool host_pip, app::StageEditorRequests& requests) {
    app::ui::label("In the corner");
    app::ui::same_line();
    // A request is made only for the side not in force now. Clicking the choice that already holds
    // asks for nothing, so the stages are not disturbed for it.
    if (app::ui::choice("Guest##stage_in_box", !host_pip) && host_pip) requests.host_in_box = false;
    app::ui::same_line();
    if (app::ui::choice("Host##stage_in_box", host_pip) && !host_pip) requests.host_in_box = true;
}

bool stage_corner_row(settings::LiveStage& stage, const Frame& frame) {
    // The corner is not stored anywhere: it is worked out each frame from the box as the layout
    // places it on the canvas. A box dragged by hand is therefore judged by where it lies now.
    const auto geometry = guests::stage_layout(stage, frame.canvas_w, frame.canvas_h);
    const auto shown = app::box_corner_shown(geometry.pip, frame.canvas_w, frame.canvas_h);
    // The group makes the label and the four arrows one item, so the hover test after EndGroup
    // answers for the whole row and not just for the last arrow.
    ImGui::BeginGroup();
    app::ui::label("PiP");
    bool changed = false;
    const std::pair<const char*, app::StageCorner> corners[] = {{"↖##stage_corner", app::StageCorner::TopLeft},
                                                                 {"↗##stage_corner", app::StageCorner::TopRight},
                                                                 {"↙##stage_corner", app::StageCorner::BottomLeft},
                                                                 {"↘##stage_corner", app::StageCorner::BottomRight}};
    for (const auto& [text, corner] : corners) {
        app::ui::same_line();
        if (app::ui::choice(text, shown == corner, "Into this corner")) {
            // Starts from the laid-out box and stores the result as the stage's own x, y, width
            // and height. There is no test for the corner already shown, so clicking that one
            // places the box again and counts as a change.
            const auto box = app::box_into_corner(geometry.pip, corner, frame.canvas_w, frame.canvas_h);
            stage.pip = std::array<float, 4>{box.x, box.y, box.w, box.h};
            changed = true;
        }
    }
    ImGui::EndGroup();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Drag the box in the picture, or its corners to size it");
    return changed;
}

bool names_rows(settings::LiveStage& stage, const Frame& frame, std::optional<std::string>& guest_name) {
    bool changed = app::ui::checkbox("Host's name##stage_host_on", stage.host_name_on);
    app::ui::same_line();
    // The field is called first and the old flag comes second. Written the other way round, `||`
    // would skip the call once something had changed, and the field would be missing for that
    // frame. The same order is kept wherever rows are joined in this way.
    changed = app::ui::text_field("stage_host_name", stage.host_name, 120, "Host") || changed;
    changed = app::ui::checkbox("Guest's name##stage_guest_on", stage.guest_name_on) || changed;
    app::ui::same_line();
    if (frame.guest) {
        std::string name = frame.guest->name;
        // The new name goes out through guest_name and not into the stage, since it belongs to the
        // guest and not to the look. The caller renames the guest once the stage has been stored.
        if (app::ui::text_field("stage_guest_name", name, 120)) guest_name = name;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Their name, as the Guests list has it");
    } else {
        app::ui::weak_text("click a guest's tile");
    }
    return changed;
}

// The band's colour, opacity and corners are written straight into the stage copy. A picked
// graphic is only requested, and so does not set the returned flag.
bool backing_rows(app::TextureCache& textures, settings::LiveStage& stage, const Frame& frame, app::StageEditorRequests& requests,
                  float slider_width) {
    bool changed = false;
    app::ui::label("Behind:");
    const std::pair<const char*, show::BannerBg> behind[] = {{"Graphic##stage_behind", show::BannerBg::Graphic},
                                                             {"Colour##stage_behind", show::BannerBg::Color},
                                                             {"Nothing##stage_behind", show::BannerBg::None}};
    for (const auto& [text, bg] : behind) {
        app::ui::same_line();
        // Only a switch to another kind counts as a change. It sets the kind alone: the colour and
        // the graphic stay in the stage and are there again when their kind is chosen.
        if (app::ui::choice(text, stage.look.bg == bg) && stage.look.bg != bg) {
            stage.look.bg = bg;
            changed = true;
        }
    }
    if (stage.look.bg == show::BannerBg::Color) {
        app::ui::label("Colour:");
        app::ui::same_line();
        changed = app::ui::color_button("stage_backing_colour", stage.look.color, "The band's colour") || changed;
    }
    if (stage.look.bg == show::BannerBg::Graphic && frame.banners) {
        std::vector<app::ui::BackingCandidate> candidates;
        for (const auto& choice : frame.banners->choices) {
            const auto path = choice.path.empty() ? frame.lower_third : choice.path;
            app::ui::BackingCandidate candidate{choice.path.string(), choice.name, std::nullopt};
            // A candidate whose picture has no texture is still listed, just without a thumbnail,
            // so it can be chosen all the same.
            if (!path.empty())
                if (auto t = textures.image_texture(path, 168))
                    candidate.thumbnail = app::PictureTexture{t->texture, t->width, t->height};
            candidates.push_back(std::move(candidate));
        }
        // Starts as the present graphic, so a strip that leaves it alone yields the same value and
        // no request is made.
        std::optional<std::string> chosen = stage.graphic;
        app::ui::backing_picture_strip(candidates, chosen, ImVec2(84, 22));
        if (chosen && *chosen != stage.graphic) requests.graphic = *chosen;
    }
    const bool something_behind = stage.look.bg != show::BannerBg::None;
    // With nothing behind the names the opacity is greyed but still drawn, which keeps the rows in
    // place and leaves the stored value untouched.
    ImGui::BeginDisabled(!something_behind);
    app::ui::label("Opacity:");
    app::ui::same_line();
    // The stage holds a share from 0 to 1 and the slider shows whole percents: 0.847 appears as
    // 85. The rounded value is written back only when the slider is used, so just showing it does
    // not alter the stage.
    float percent = std::round(stage.look.opacity * 100);
    // A value that is not finite is dropped, because clamping lets NaN through and it would end up
    // in the settings. Others are rounded and held to the range: 72.6 is stored as 0.73 and 250 as
    // 1.
    if (app::ui::slider_float("##stage_opacity", percent, 0, 100, "%.0f%%", nullptr, slider_width) &&
        std::isfinite(percent)) {
        stage.look.opacity = std::clamp(std::round(percent), 0.0f, 100.0f) / 100;
        changed = true;
    }
    ImGui::EndDisabled();
    app::stage_corners_row(something_behind, stage.look.corners, changed, slider_width);
    return changed;
}

bool font_rows(settings::LiveStage& stage, float slider_width) {
    bool changed = false;
    std::vector<std::string> faces(std::begin(faces_offered), std::end(faces_offered));
    // A face that is not in the list gives an index one past its end, here 9. The combo still gets
    // the stage's own face as its text, and the range check below keeps that index from being used
    // to read the list.
    int index = static_cast<int>(std::find(faces.begin(), faces.end(), stage.face) - faces.begin());
    if (app::ui::combo("##stage_face", stage.face, faces, index, 120) && index >= 0 &&
        static_cast<std::size_t>(index) < faces.size()) {
        stage.face = faces[static_cast<std::size_t>(index)];
        changed = true;
    }
    app::ui::same_line();
    changed = app::ui::checkbox("Bold##stage_bold", stage.bold) || changed;
    app::ui::same_line();
    changed = app::ui::checkbox("Italic##stage_italic", stage.italic) || changed;
    app::ui::label("Words:");
    app::ui::same_line();
    changed = app::ui::color_button("stage_words_colour", stage.color, "The words' colour") || changed;
    app::ui::same_line();
    changed = app::ui::checkbox("Centred##stage_centred", stage.center) || changed;
    app::ui::label("Text size:");
    app::ui::same_line();
    // Stored as a share and shown in percent, like the opacity, but held between 30 and 90. A
    // stage saved with 0.25 shows 25 and keeps it until the slider is used; from then on it is at
    // least 0.3.
    float percent = std::round(stage.words_size * 100);
    if (app::ui::slider_float("##stage_text_size", percent, 30, 90, "%.0f%%",
                              "The words' height, as a share of their banner's. A long name gets smaller to fit.",
                              slider_width) &&
        std::isfinite(percent)) {
        stage.words_size = std::clamp(std::round(percent), 30.0f, 90.0f) / 100;
        changed = true;
    }
    return changed;
}

}  // namespace

// Lays out the rows for the mode. Outside Build only the look menu, the box's corner and the names
// are drawn, so the rest of the stage copy comes back as it went in.
void app::GuestDesk::live_stage_controls(const Frame& frame, settings::LiveStage& stage, app::StageEditorRequests& requests,
                              std::optional<std::string>& guest_name, bool& changed) {
    const bool build = frame.mode == app::StageEditorMode::Build;
    const float width = ImGui::GetContentRegionAvail().x - 8;
    // The 190 is kept free beside the slider, within limits: a width of 292 gives a slider of 102,
    // 232 gives the least, 60, and 392 the most, 140.
    const float slider_width = std::clamp(width - 190, 60.0f, 140.0f);
    // Only the vertical spacing changes; the horizontal one is read from the style and put back
    // in. It must be popped at the end, so a return added between the two would leave the style
    // pushed.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 6));
    look_row(settings().live_stage_looks, settings().live_stage_look, build, requests);
    // Without a saved look there is nothing to rename or delete, so the row is left out.
    if (build && !settings().live_stage_looks.empty()) look_name_row(settings().live_stage_look, requests);
    if (build) who_in_box_row(settings().live_host_pip, requests);
    app::ui::separator(4);
    changed = stage_corner_row(stage, frame) || changed;
    if (build) {
        // The mask rows report nothing back, so a change is found by comparing the shape and its
        // fit with what they were before the call.
        const auto shape = stage.pip_mask;
        const auto fit = stage.pip_mask_fit;
        app::ui::stage_mask_rows(stage.pip_mask, stage.pip_mask_fit);
        if (stage.pip_mask != shape || !(stage.pip_mask_fit == fit)) changed = true;
    }
    app::ui::separator(4);
    changed = names_rows(stage, frame, guest_name) || changed;
    if (build) {
        app::ui::separator(4);
        changed = backing_rows(hooks_->textures(), stage, frame, requests, slider_width) || changed;
        changed = font_rows(stage, slider_width) || changed;
    }
    ImGui::PopStyleVar();
}

void app::GuestDesk::live_stage_editor(const Frame& frame, bool& stage_changed, bool& box_person_changed) {
    auto& editor = room_life().stage_editor;
    // Keeps the canvas's proportions: a preview 480 wide of a 1920 by 1080 canvas is 270 high. The
    // floor of 1 prevents a division by zero while the canvas has no width. The 9:16 picture
    // beside it uses the same height.
    const float preview_h = frame.canvas_preview_width * frame.canvas_h / std::max(frame.canvas_w, 1.0f);
    ImGui::BeginGroup();
    stage_changed = live_stage_preview(frame, frame.canvas_preview_width, preview_h) || stage_changed;
    // A width of zero means there is no 9:16 picture in this layout.
    if (frame.tall_preview_width > 0) {
        ImGui::SameLine();
        stage_changed = stage_portrait_preview(frame, frame.tall_preview_width, preview_h) || stage_changed;
    }
    ImGui::EndGroup();

    // The controls edit a copy taken after the previews' drags.
    auto edited = settings().live_stage;
    app::StageEditorRequests requests;
    std::optional<std::string> guest_name;
    bool changed = false;
    ImGui::BeginChild("stage_controls", ImVec2(0, 0));
    live_stage_controls(frame, edited, requests, guest_name, changed);
    // Read before EndChild, while the cursor still belongs to the child window, so it gives the
    // height the rows really took up.
    const float used = ImGui::GetCursorPosY();
    ImGui::EndChild();
    stage_changed = changed || stage_changed;

    // Taken after the previews and the controls, so it includes any drag or banner click of this
    // frame. The edited stage and the requests are worked into this set, which then goes back
    // whole, in every frame, whether or not anything changed.
    auto kept = settings::live_stage_set(settings());
    const auto outcome =
        app::apply_stage_editor_requests({kept.stage, kept.looks, kept.shown_look, kept.host_pip}, edited, requests);
    context_.set_live_stage_set(std::move(kept));
    stage_changed = outcome.stage_changed || stage_changed;
    // The flags are only ever raised here, so a change the caller noted earlier is not lost.
    box_person_changed = outcome.box_person_changed || box_person_changed;
    // Saving comes after the set is handed back; the other way round the file would still get the
    // old looks.
    if (outcome.save_now) context_.save_settings();
    // Another look may put other shots on the stage: it is built again once the pointer is let go.
    if (requests.choose_look) room_life().looks_rebuild_pending = true;
    // The height is kept for later frames. A reading of 40 or less is not taken as real content,
    // and a difference of up to half a pixel is ignored, so 212.3 after 212.0 leaves the stored
    // height steady.
    if (used > 40 && std::abs(used - editor.controls_height) > 0.5f) editor.controls_height = used;
    // Done last and by stream id, so two guests with the same name are not confused. The name
    // bands show the guest's name, hence the stage counts as changed.
    if (guest_name && frame.guest) {
        rename_guest(frame.guest->stream_id, *guest_name);
        stage_changed = true;
    }
}
