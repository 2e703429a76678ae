/*
 * Replays scripted clicks and keys on the box editor and reports the selection each one leaves. A
 * step sets the pointer, a key or the focus flag, then runs whole frames, since ImGui notices
 * presses and releases only as changes between frames. The overlay's desk and memory live as long
 * as the scenario, so what one step opens or picks is there for the next. With a BuildDesk, picks
 * go through its row requests; without one those callbacks stay unset.
 */
#include "app/harness/overlay_scenario.h"

#include "app/build/build_desk.h"
#include "app/build/rows_requests.h"
#include "app/pictures/picture_overlay_frame.h"

#include <fmt/format.h>
#include <utility>
#include <imgui.h>

namespace app::ui {
namespace {

// The left margin is used again on the right; the top one leaves room for the text field above the
// picture.
constexpr float picture_left = 20, picture_top = 60;

}  // namespace

OverlayScenario::OverlayScenario(ShowModel& show, const GroupStagingState& groups, BuildDesk* build,
                                 float preview_width, float canvas_w, float canvas_h)
    : show_(&show), groups_(&groups), build_(build), canvas_w_(canvas_w), canvas_h_(canvas_h) {
    const float w = preview_width > 0 ? preview_width : 960;
    // The height keeps the canvas's shape, or 16:9 if a canvas side is not positive: 960 wide on
    // 1920 × 1080 gives 540, and the runner's frame becomes 1000 × 640.
    const float h = canvas_w > 0 && canvas_h > 0 ? w * canvas_h / canvas_w : w * 9 / 16;
    picture_ = {picture_left, picture_top, w, h};
    // A test program's one context is used as it is; a tool gets one of its own.
    runner_ = std::make_unique<PanelRunner>(w + 2 * picture_left, h + picture_top + 40, std::nullopt,
                                            ImGui::GetCurrentContext() == nullptr);
}

OverlayScenario::~OverlayScenario() = default;

void OverlayScenario::frame() {
    auto body = [&] {
        // The request holds for one frame only and must come before the field, because ImGui gives
        // the focus to the next item.
        if (std::exchange(focus_field_, false)) ImGui::SetKeyboardFocusHere();
        text_field("overlay_scenario_field", field_text_, 200, "Name");
        PictureOverlayCall call;
        call.picture = picture_;
        call.rebuild = [&](std::pair<std::size_t, std::size_t> at) {
            // A picture that can't be built leaves the desk's present one in place and tells the
            // overlay so with false.
            auto picture = build_picture_items(*show_, picture_open_for(*show_, *groups_, at, true, canvas_w_, canvas_h_));
            if (!picture) return false;
            desk_.picture = std::move(*picture);
            return true;
        };
        if (build_) {
            call.select = [&](std::size_t row, std::size_t index) {
                RowsPanelRequests select;
                select.select_shot = RowShot{row, index};
                build_->carry_out(select);
            };
            call.clear_further = [&] { build_->clear_multi_selection(); };
        }
        picture_editor_overlay(*show_, desk_, memory_, call);
    };
    runner_->frame(body, drawn_);
}

// Counts the boxes of the picture last built, which may exist even when no shot is selected.
std::string OverlayScenario::selection_line() const {
    const auto& sel = show_->selection();
    const std::string boxes = desk_.picture ? fmt::format("{} box{}", desk_.picture->items.size(),
                                                          desk_.picture->items.size() == 1 ? "" : "es")
                                            : std::string("no boxes");
    if (!sel.is_shot()) return "selection: none (" + boxes + ")";
    return fmt::format("selection: [{}, {}] ({})", sel.row, sel.shot, boxes);
}

// A known step with a wrong value fails with a message; an unknown name returns false so that the
// caller can try it elsewhere. Neither adds a line, though the first frame has run by then.
korvane::Result<bool> OverlayScenario::step(const std::string& name, const nlohmann::json& value,
                                            std::vector<std::string>& lines) {
    // The overlay first takes up what Build selected since the last step.
    frame();
    if (name == "overlay_click") {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            return korvane::fail("\"overlay_click\" takes [X, Y] in points from Preview's top-left");
        const ImVec2 at(picture_.x + value[0].get<float>(), picture_.y + value[1].get<float>());
        // The pointer rests on the spot for a frame before the press, so the overlay sees it
        // hovering first. Coordinates count from the picture: [100, 50] lands at (120, 110) in the
        // frame.
        runner_->pointer(at, false);
        frame();
        runner_->pointer(at, true);
        frame();
        runner_->pointer(at, false);
        frame();
    } else if (name == "key") {
        if (value != "Escape") return korvane::fail("\"key\" takes \"Escape\"");
        auto& io = ImGui::GetIO();
        // Headless, the key map names no keys: Escape gets the place the window's backend gives it.
        if (io.KeyMap[ImGuiKey_Escape] < 0) io.KeyMap[ImGuiKey_Escape] = 256;
        // Down for one frame and up in the next makes a single press, and leaves no key held for
        // later steps.
        io.KeysDown[io.KeyMap[ImGuiKey_Escape]] = true;
        frame();
        io.KeysDown[io.KeyMap[ImGuiKey_Escape]] = false;
        frame();
    } else if (name == "focus_text_field") {
        focus_field_ = true;
        // The first frame asks for the focus; ImGui hands it over in the following one.
        frame();
        frame();
    } else {
        return false;
    }
    // One more frame lets the overlay take up the selection the step left, so the box count in the
    // line belongs to it.
    frame();
    lines.push_back(selection_line());
    return true;
}

}  // namespace app::ui
