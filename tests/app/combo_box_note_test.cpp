// A combo is noted before ImGui draws it: its note carries the box of its own frame, closed and
// with its list open (when ImGui's last item is the list's window), never the widget drawn before.
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "headless.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

namespace {

struct Frame {
    app::ui::Recorder drawn;
    ImRect combo_frame;
    ImGuiID combo_id = 0;
};

ImGuiID list_of(ImGuiID combo) { return ImHashStr("##ComboPopup", 0, combo); }

// One frame: a button, then the combo beside it; `open_list` opens its list, as a click on it does.
Frame draw_combo_frame(bool open_list = false) {
    Frame f;
    app::ui::set_recorder(&f.drawn);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(40, 30));
    ImGui::SetNextWindowSize(ImVec2(400, 200));
    ImGui::Begin("combos");
    app::ui::button("Before");
    ImGui::SameLine();
    int index = 0;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    app::ui::combo("##transitions", "Cut", {"Cut", "Fade"}, index, 120, "how a TAKE goes");
    f.combo_id = ImGui::GetID("##transitions");
    f.combo_frame = ImRect(at, ImVec2(at.x + 120, at.y + ImGui::GetFrameHeight()));
    if (open_list) ImGui::OpenPopupEx(list_of(f.combo_id));
    ImGui::End();
    ImGui::Render();
    app::ui::set_recorder(nullptr);
    return f;
}

void expect_box(const app::ui::DrawnItem& note, const ImRect& frame, const char* when) {
    EXPECT_FLOAT_EQ(note.box.min_x, frame.Min.x) << when;
    EXPECT_FLOAT_EQ(note.box.min_y, frame.Min.y) << when;
    EXPECT_FLOAT_EQ(note.box.max_x, frame.Max.x) << when;
    EXPECT_FLOAT_EQ(note.box.max_y, frame.Max.y) << when;
    EXPECT_FALSE(note.box.clipped) << when;
    EXPECT_EQ(note.box.guessed_from, 0u) << when << ": the box was taken from another item";
}

TEST(ComboNote, CarriesItsOwnFrameClosedAndOpen) {
    app_test::Headless headless;
    auto closed = draw_combo_frame(true);
    const auto* note = closed.drawn.find("transitions", "combo");
    ASSERT_TRUE(note);
    expect_box(*note, closed.combo_frame, "closed");

    auto open = draw_combo_frame();
    ASSERT_TRUE(ImGui::IsPopupOpen(list_of(open.combo_id), ImGuiPopupFlags_None)) << "the list never opened";
    note = open.drawn.find("transitions", "combo");
    ASSERT_TRUE(note);
    expect_box(*note, open.combo_frame, "open");
}

}  // namespace
