// The pointer on the live stage previews and their name bands, in the running App: a drag moves
// or sizes the corner box or moves the lower-third band, written straight into the settings'
// stage; saving and rebuilding are the editor's once the drag ends.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"
#include "guests/stage.h"

#include <imgui.h>

namespace {

// Each part other than Nothing and Band, the four corners included, counts as the box.
app::StagePicked picked_of(guests::StagePart part) {
    if (part == guests::StagePart::Nothing) return app::StagePicked::None;
    return part == guests::StagePart::Band ? app::StagePicked::Band : app::StagePicked::Box;
}

}  // namespace

// Reads the state of ImGui's last item, so it must be called right after the item that covers the
// preview. A press picks the part, movement rewrites the stage, and true comes back only in the
// frame the item is let go with a part held; the frames during the drag return false.
bool app::GuestDesk::draw_stage_preview(float x, float y, float w, float h, bool portrait) {
    auto& editor = room_life().stage_editor;
    const auto& stage = settings().live_stage;
    const auto canvas = show().obs().canvas_size();
    const bool known = canvas.width > 0 && canvas.height > 0;
    // Without a positive canvas size from OBS the layout is worked out for 1920 × 1080.
    const float cw = known ? canvas.width : 1920.0f, ch = known ? canvas.height : 1080.0f;
    const auto geometry = portrait ? guests::portrait_stage(stage, cw, ch) : guests::stage_layout(stage, cw, ch);
    const bool band_shown = settings().live_host_pip ? stage.guest_name_on : stage.host_name_on;
    const guests::ScreenArea area{x, y, w, h};
    // The upright preview and the canvas preview each keep a drag of their own, so one can't carry
    // on a drag begun in the other.
    auto& drag = portrait ? editor.drag_tall : editor.drag;
    const auto& io = ImGui::GetIO();

    if (ImGui::IsItemHovered()) {
        const auto part = guests::stage_hit({io.MousePos.x, io.MousePos.y}, area, geometry.pip, geometry.band, band_shown);
        using P = guests::StagePart;
        // GLFW 3.3 has no diagonal resize cursors: the toolkit shows its arrow for them there.
        if (part == P::TopLeft || part == P::BottomRight) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE);
        else if (part == P::TopRight || part == P::BottomLeft) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNESW);
        else if (part != P::Nothing) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (ImGui::IsItemActivated()) {
        // The hit is tested where the button went down, the same point the offsets below are
        // measured from, not where the pointer has got to by now.
        const ImVec2 pressed = io.MouseClickedPos[ImGuiMouseButton_Left];
        const auto part = guests::stage_hit({pressed.x, pressed.y}, area, geometry.pip, geometry.band, band_shown);
        editor.picked = picked_of(part);
        // The part is stored with its rectangle at the press, which stays the starting point for
        // the whole drag. A press on nothing clears whatever was held.
        if (part == guests::StagePart::Nothing) drag = {};
        else drag = {part, part == guests::StagePart::Band ? geometry.band : geometry.pip};
    }
    // ImGui reports dragging only past its threshold, so a plain click picks a part without moving
    // it. The size checks keep the divisions below from dividing by zero.
    if (drag.part && ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left) && w > 0 && h > 0) {
        const ImVec2 pressed = io.MouseClickedPos[ImGuiMouseButton_Left];
        // Offsets are fractions of the preview and run from the press, not from the last frame: 48
        // points across a preview 480 wide give dx = 0.1.
        const float dx = (io.MousePos.x - pressed.x) / w, dy = (io.MousePos.y - pressed.y) / h;
        // The settings' stage is only read here; the copy is changed and handed over whole.
        auto dragged = stage;
        guests::drag_stage_part(dragged, drag, dx, dy, portrait, portrait ? 1080.0f : cw, portrait ? 1920.0f : ch);
        context_.set_live_stage(std::move(dragged));
    }
    if (ImGui::IsItemDeactivated()) {
        // Noted before the reset, which would otherwise wipe out the answer.
        const bool had = drag.part.has_value();
        drag = {};
        return had;
    }
    return false;
}

// Uses the stage editor's one band cache, so equal bands asked for from different places share a
// texture.
std::optional<app::StillTexture> app::GuestDesk::render_stage_name_images(const std::string& name, std::uint32_t width,
                                                               std::uint32_t height,
                                                               const std::optional<app::StageBandMask>& mask) {
    return room_life().stage_editor.names.render(hooks_->texture_host(), settings().live_stage,
                                                 show().services().lower_third_picture_path(), name, width, height,
                                                 mask);
}
