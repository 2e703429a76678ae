#include "support/app_headless.h"
#include "app/going_live/going_live_desk.h"

#include "app/keyring_jobs.h"
#include "support/temp_dir.h"
#include "ui/headless.h"

#include <imgui.h>

#include <thread>

namespace app_test {

// One context for the whole program: the fonts module keeps its fonts for the atlas it built.
constexpr float headless_width = 1500, headless_height = 900;

static void ensure_context() {
    static bool made = [] {
        headless::create_context(headless_width, headless_height);
        return true;
    }();
    (void)made;
}

void isolate_logs() {
    static test_support::TempDir logs;
    static test_support::ScopedEnv env("KORVANE_LOG_DIR", logs.path().string());
}

Headless::Headless() {
    isolate_logs();
    ensure_context();
}

void Headless::frame(App& app, std::set<std::string> press) {
    // Values and texts set for this frame are typed in it, and right and double clicks made.
    auto enter = std::move(drawn.enter);
    auto type = std::move(drawn.type);
    auto right_press = std::move(drawn.right_press);
    auto double_press = std::move(drawn.double_press);
    drawn = {};
    drawn.press = std::move(press);
    drawn.enter = std::move(enter);
    drawn.type = std::move(type);
    drawn.right_press = std::move(right_press);
    drawn.double_press = std::move(double_press);
    app::ui::set_recorder(&drawn);
    ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
    // Panel tests drawn in the same context set a size of their own: the App's frames have theirs.
    ImGui::GetIO().DisplaySize = ImVec2(headless_width, headless_height);
    if (settle_keyring) app.keyring().settle(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    ImGui::NewFrame();
    app.update();
    ImGui::Render();
    app::ui::set_recorder(nullptr);
}

void Headless::escape(App& app) {
    auto& io = ImGui::GetIO();
    const int before = io.KeyMap[ImGuiKey_Escape];
    if (before < 0) io.KeyMap[ImGuiKey_Escape] = 256;
    io.KeysDown[io.KeyMap[ImGuiKey_Escape]] = true;
    frame(app);
    io.KeysDown[io.KeyMap[ImGuiKey_Escape]] = false;
    frame(app);
    io.KeyMap[ImGuiKey_Escape] = before;
}

bool Headless::frames_until(App& app, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
        frame(app);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace app_test
