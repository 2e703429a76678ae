/*
 * Draws the invite window's content and records a button press in the caller's InviteChoice. The
 * body shows the code or an error line, then the wording for one guest or for the public link, and
 * hands over to the button row. The row writes to the choice only on a press, so what the caller
 * put there stands otherwise.
 */
#include "app/guests/invite_window_body.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

namespace {

// On the line before when the button still fits there, else on a new line.
void wrap_before(const std::string& label, bool first) {
    // The item before the first button is not part of the row, so there is nothing to join.
    if (first) return;
    // The true leaves out whatever follows ## in the label, which ImGui does not draw.
    const float width = ImGui::CalcTextSize(label.c_str(), nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2;
    const float right = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width;
    if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
}

}  // namespace

void invite_actions_row(bool public_link, InviteChoice& choice) {
    bool first = true;
    // Goes through wrap_before for each button, so a button that is not drawn leaves no gap.
    auto button = [&](const std::string& label, const char* hover) {
        wrap_before(label, first);
        first = false;
        return ui::button(label, true, hover);
    };
    if (public_link) {
        if (button("📍 Put on screen",
                   "A join card, the code with \"Join\" and the show's name, on the top layer and staged in Preview: "
                   "TAKE when ready"))
            choice.action = InviteAction::Screen;
        if (button("🖼 Save to Library", "Saves the join card to this show's Library as a picture"))
            choice.save_to_library = true;
    }
    if (button("📋 Copy link", nullptr)) choice.copy_link = true;
    if (button("▦ Copy QR image", "To paste into a message")) choice.action = InviteAction::CopyImage;
    if (button("✉ Email…", "Opens a new email with the link")) choice.action = InviteAction::Email;
    // The && keeps this button from being drawn for the public link, which has Save to Library
    // instead.
    if (!public_link && button("💾 Save image…", "To attach to a message")) choice.action = InviteAction::SaveAs;
}

void invite_window_body(const std::optional<StillTexture>& qr, const std::optional<std::string>& guest_name,
                        InviteChoice& choice) {
    if (!qr) {
        ui::text("Couldn't render a QR code for this link.", ImVec4(243 / 255.0f, 139 / 255.0f, 168 / 255.0f, 1));
    } else {
        ImGui::Image(reinterpret_cast<ImTextureID>(qr->id), ImVec2(static_cast<float>(qr->width),
                                                                    static_cast<float>(qr->height)));
    }
    ImGui::Dummy(ImVec2(0, 8));
    // 0 wraps at the window's right edge.
    ImGui::PushTextWrapPos(0);
    if (guest_name)
        ui::text(fmt::format("Only for {}: they join the show as themselves. Send it however you like.", *guest_name));
    else
        ui::text("For the screen: anyone who scans it lands in the waiting room, where you Admit them.");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 6));
    invite_actions_row(!guest_name, choice);
}

}  // namespace app
