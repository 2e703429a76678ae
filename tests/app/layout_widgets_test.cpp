// The "+ placeholder" button and the saved layout's "🗑 Delete this layout" item: what they show
// and the request they leave for their caller.
#include "app/show/layout_widgets.h"
#include "headless.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

namespace {

// Runs one frame with the widget drawn inside a window.
app::ui::Recorder draw(const std::function<void()>& widget, std::set<std::string> press = {}) {
    app_test::Headless headless;  // the context with the real fonts
    app::ui::Recorder drawn;
    drawn.press = std::move(press);
    app::ui::set_recorder(&drawn);
    ImGui::NewFrame();
    ImGui::Begin("rows");
    widget();
    ImGui::End();
    ImGui::Render();
    app::ui::set_recorder(nullptr);
    return drawn;
}

TEST(PlaceholderButton, AClickAsksForAPlaceholderInThatRow) {
    std::optional<std::size_t> request;
    auto drawn = draw([&] { app::placeholder_button(false, "Titles", 3, request); });
    const auto* button = drawn.find("+ placeholder", "button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->hover, "Add a labelled empty slot to Titles");
    EXPECT_FALSE(request);

    draw([&] { app::placeholder_button(false, "Titles", 3, request); }, {"+ placeholder"});
    EXPECT_EQ(request, 3u);
}

TEST(PlaceholderButton, HiddenWhileTheRowsWordsEntryIsOpen) {
    std::optional<std::size_t> request;
    auto drawn = draw([&] { app::placeholder_button(true, "Titles", 3, request); }, {"+ placeholder"});
    EXPECT_FALSE(drawn.has("+ placeholder"));
    EXPECT_FALSE(request);
}

TEST(DeleteLayoutItem, AClickRecordsWhichSavedLayoutToDelete) {
    app::LayoutDeleteRequest request;
    auto drawn = draw([&] { app::delete_layout_menu_item(2, request); });
    const auto* item = drawn.find("🗑 Delete this layout");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->hover, "From Mine; groups made with it stay");
    EXPECT_FALSE(request.set);

    draw([&] { app::delete_layout_menu_item(2, request); }, {"🗑 Delete this layout"});
    EXPECT_TRUE(request.set);
    EXPECT_EQ(request.layout, 2u);
}

}  // namespace
