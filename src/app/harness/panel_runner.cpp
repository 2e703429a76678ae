/*
 * Runs a panel's code in complete ImGui frames with a pointer set by hand, and can save the last
 * one as a picture. Pointer state is only stored by pointer() and reaches ImGui at the next
 * frame(), so each change needs a frame to be seen.
 */
#include "app/harness/panel_runner.h"

#include "ui/headless.h"

PanelRunner::PanelRunner(float width, float height, std::optional<std::filesystem::path> png, bool own_context)
    : png_(std::move(png)), own_context_(own_context), width_(width), height_(height) {
    // The context comes first because the window's backends attach to the current one.
    if (own_context_) headless::create_context(width, height);
    if (!png_) return;
    window_ = std::make_unique<HiddenGlWindow>(static_cast<int>(width), static_cast<int>(height));
    if (window_->failure()) {
        // Copied out before the window that holds the message is destroyed.
        failure_ = window_->failure();
        window_.reset();
    }
}

PanelRunner::~PanelRunner() {
    // The backends shut down while the ImGui context is still alive.
    window_.reset();
    if (own_context_) ImGui::DestroyContext();
}

void PanelRunner::pointer(ImVec2 at, bool down) {
    pointer_ = at;
    down_ = down;
}

void PanelRunner::frame(const std::function<void()>& body, app::ui::Recorder& drawn) {
    drawn.items.clear();
    app::ui::set_recorder(&drawn);
    if (window_) window_->new_frame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width_, height_);
    // A fixed step of a thirtieth of a second makes replays independent of how fast the machine
    // draws.
    io.DeltaTime = 1.0f / 30.0f;
    io.MousePos = pointer_;
    io.MouseDown[0] = down_;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##panel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    body();
    ImGui::End();
    ImGui::Render();
    // The recorder belongs to the caller, so no pointer to it is kept after the frame.
    app::ui::set_recorder(nullptr);
}

void PanelRunner::drag(ImVec2 from, ImVec2 by, const std::function<void()>& body, app::ui::Recorder& drawn) {
    const ImVec2 to(from.x + by.x, from.y + by.y);
    // The whole distance is covered in one jump between the second and third frames.
    for (auto [at, down] : {std::pair{from, false}, {from, true}, {to, true}, {to, false}}) {
        pointer(at, down);
        frame(body, drawn);
    }
    // Parked far outside the panel, the pointer leaves nothing hovered.
    pointer(ImVec2(-1000, -1000), false);
    frame(body, drawn);
}

bool PanelRunner::write_png() {
    if (!window_ || !png_) return false;
    return window_->write_png(*png_);
}
