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
    // A window that has closed draws nothing: the file goes, so a test waiting on a frame knows.
    ~DrawnItemsExport() override;
    DrawnItemsExport(const DrawnItemsExport&) = delete;
    DrawnItemsExport& operator=(const DrawnItemsExport&) = delete;
    // The process's export, made on first use from KORVANE_DRAWN_ITEMS; null when it is unset.
    static DrawnItemsExport* for_process();

    // Around one frame of the window: records its items; once the frame is on screen, writes them
    // when they changed.
    void begin_frame();
    void end_frame();
    void frame_shown();

    void added(ImGuiContext& context, ImGuiID id, ImVec2 min, ImVec2 max) override;
    void labelled(ImGuiContext& context, ImGuiID id, const char* label) override;

    // The file's text for this frame's items, one line each: kind, label, window, the window's depth
    // (0 frontmost), the box, enabled/visible/selected, value and hover text, between tabs. Each window
    // that takes the pointer has an "area" line with its whole rectangle, so a test can tell a widget
    // another window covers. A "pointer" line says where this frame saw the pointer and which buttons
    // it saw held (value "X Y BUTTONS", X's numbers: 1 left, 2 middle, 3 right; "-" for none) in a box
    // of the whole display, so a test presses only once a frame has seen the pointer arrive, and lets
    // go only once one has seen the press.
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
    struct Area {
        std::string window;
        DrawnItem::Box box;
    };
    std::vector<Area> areas_;
    std::string pointer_;  // the "pointer" line's value; empty before the first frame
    ImVec2 display_{};
    std::string drawn_;  // the last frame's text
    std::string written_;
};

}  // namespace app::ui
