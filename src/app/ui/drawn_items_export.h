#pragma once
// The window's drawn items, written out after each frame for a test that drives the real window
// with the real pointer and keys: each widget's label, kind, window and box, in the order drawn.
// Only while KORVANE_DRAWN_ITEMS names the file to write; otherwise nothing is recorded.
#include "app/ui/widgets.h"
#include "ui/imgui_item_hooks.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace app::ui {

class DrawnItemsExport final : public ::ui::item_hooks::Sink {
public:
    explicit DrawnItemsExport(std::filesystem::path file) : file_(std::move(file)) {}
    // The process's export, made on first use from KORVANE_DRAWN_ITEMS; null when it is unset.
    static DrawnItemsExport* for_process();

    // Around one frame of the window: records its items, then writes them when they changed.
    void begin_frame();
    void end_frame();

    void added(ImGuiContext& context, ImGuiID id, ImVec2 min, ImVec2 max) override;
    void labelled(ImGuiContext& context, ImGuiID id, const char* label) override;

    // The file's text for this frame's items, one line each: kind, label, window, the window's depth
    // (0 frontmost), the box, enabled/visible/selected, value and hover text, between tabs.
    std::string text() const;

private:
    struct Added {
        ImGuiID id = 0;
        std::string label;
        std::string window;
        DrawnItem::Box box;
        bool enabled = true;
        bool visible = true;
    };
    std::filesystem::path file_;
    Recorder recorder_;
    bool own_recorder_ = false;
    std::vector<Added> added_;
    std::unordered_map<ImGuiID, std::size_t> last_of_id_;
    std::unordered_map<std::string, int> depth_;  // each window's place front to back, 0 frontmost
    std::string written_;
};

}  // namespace app::ui
