// A key typed into a field and Save clicked right after it: the field keeps every character,
// because the clicks and the keys reach the toolkit in the order they came. The key queue hands
// a frame a character at a time (each follows its key's press), so without that the click
// overtook the characters still waiting and Save took the text without its last characters.
#include "headless.h"
#include "ui/input_order.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

namespace {

struct Form {
    std::string text;
    int saves = 0;
    ImVec2 field{}, save{};  // their centres, as last drawn
};

void draw(Form& form) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(20, 20));
    ImGui::SetNextWindowSize(ImVec2(400, 120));
    ImGui::Begin("key");
    char buffer[64] = {};
    form.text.copy(buffer, sizeof buffer - 1);
    if (ImGui::InputText("##key", buffer, sizeof buffer)) form.text = buffer;
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    form.field = ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2);
    if (ImGui::Button("Save")) ++form.saves;
    const ImVec2 c = ImGui::GetItemRectMin(), d = ImGui::GetItemRectMax();
    form.save = ImVec2((c.x + d.x) / 2, (c.y + d.y) / 2);
    ImGui::End();
    ImGui::Render();
}

// Frames until both queues are empty, the pointer at `at`.
void frames(Form& form, window_shell::MouseButtonQueue& clicks, window_shell::KeyEventQueue& keys, ImVec2 at) {
    for (int i = 0; i < 60; ++i) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 0.25f;  // a slow machine's frames
        io.MousePos = at;
        const bool more = window_shell::feed_in_order(clicks, keys, io, ImGui::GetTime() + io.DeltaTime);
        draw(form);
        if (!more) break;
    }
    draw(form);
}

// Typed as the window system reports it: each character between its key's press and release.
void type(window_shell::KeyEventQueue& keys, const std::string& text, std::uint64_t& order) {
    for (char c : text) {
        const int key = c >= 'a' && c <= 'z' ? GLFW_KEY_A + (c - 'a') : c >= '0' && c <= '9' ? GLFW_KEY_0 + (c - '0') : GLFW_KEY_MINUS;
        keys.key(key, true, ++order);
        keys.character(static_cast<unsigned char>(c), ++order);
        keys.key(key, false, ++order);
    }
}

}  // namespace

TEST(InputOrder, CharactersTypedBeforeAClickReachTheirFieldAndAClickBeforeTypingFocusesIt) {
    app_test::Headless headless;
    Form form;
    draw(form);
    window_shell::MouseButtonQueue clicks;
    window_shell::KeyEventQueue keys;
    std::uint64_t order = 0;
    // The field clicked and typed into at once: the click focuses it first.
    clicks.push(0, true, 1.0, ++order);
    clicks.push(0, false, 1.05, ++order);
    type(keys, "road-", order);
    frames(form, clicks, keys, form.field);
    EXPECT_EQ(form.text, "road-");
    // The rest typed and Save clicked within one frame's worth of events.
    type(keys, "key1", order);
    clicks.push(0, true, 2.0, ++order);
    clicks.push(0, false, 2.05, ++order);
    frames(form, clicks, keys, form.save);
    EXPECT_EQ(form.text, "road-key1") << "characters typed before the click were dropped";
    EXPECT_EQ(form.saves, 1);
}

// A hand that presses and moves on before a slow frame comes: the frame sees the pointer where it
// is by then, so the press is judged where it was made, each change at its own place.
TEST(InputOrder, APressTakenByALateFrameLandsWhereItWasMade) {
    app_test::Headless headless;
    Form form;
    draw(form);
    const ImVec2 away(300, 130);
    struct Case {
        const char* what;
        window_shell::MouseButtonQueue::Place press, release;
        int saves;
    };
    const auto save = window_shell::MouseButtonQueue::Place{form.save.x, form.save.y};
    const auto field = window_shell::MouseButtonQueue::Place{form.field.x, form.field.y};
    const Case cases[] = {{"pressed and let go on Save", save, save, 1},
                          {"pressed on Save, let go on the field", save, field, 0},
                          {"pressed on the field, let go on Save", field, save, 0}};
    std::uint64_t order = 0;
    for (const auto& c : cases) {
        form.saves = 0;
        window_shell::MouseButtonQueue clicks;
        window_shell::KeyEventQueue keys;
        clicks.push(0, true, 3.0, ++order, c.press);
        clicks.push(0, false, 3.05, ++order, c.release);
        frames(form, clicks, keys, away);
        EXPECT_EQ(form.saves, c.saves) << c.what;
    }
}
