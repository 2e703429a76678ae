#include "app/drawn_items_export.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace app::ui {

namespace {

std::string root_window_name(const ImGuiWindow* window) {
    return window && window->RootWindow ? window_label(window->RootWindow->Name) : std::string();
}

// Tabs and line ends would break the file's lines.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

// ImGui's label as the recorder would name it: the visible part, else the id after "##" (a text
// field's "##field_Name" is "Name").
std::string item_label(const std::string& full) {
    std::string visible = visible_label(full);
    if (!visible.empty()) return visible;
    const auto hashes = full.find("##");
    if (hashes == std::string::npos) return full;
    std::string id = full.substr(hashes + 2);
    for (const char* prefix : {"field_", "area_"})
        if (id.starts_with(prefix)) return id.substr(std::string_view(prefix).size());
    return id;
}

}  // namespace

DrawnItemsExport* DrawnItemsExport::for_process() {
    static const std::unique_ptr<DrawnItemsExport> made = []() -> std::unique_ptr<DrawnItemsExport> {
        const char* file = std::getenv("KORVANE_DRAWN_ITEMS");
        if (!file || !*file) return nullptr;
        return std::make_unique<DrawnItemsExport>(file);
    }();
    return made.get();
}

DrawnItemsExport::~DrawnItemsExport() {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
}

void DrawnItemsExport::begin_frame() {
    added_.clear();
    last_of_id_.clear();
    // A recorder set by someone else (the developer tool's) keeps its place; its items are read.
    own_recorder_ = recorder() == nullptr;
    if (own_recorder_) {
        recorder_ = {};
        set_recorder(&recorder_);
    }
    if (ImGuiContext* context = ImGui::GetCurrentContext()) ::ui::item_hooks::set_sink(*context, this);
}

void DrawnItemsExport::added(ImGuiContext& context, ImGuiID id, ImVec2 min, ImVec2 max) {
    const ImGuiWindow* window = context.CurrentWindow;
    Added item{id, {}, root_window_name(window), {min.x, min.y, max.x, max.y, false}, true, true};
    item.enabled = (context.CurrentItemFlags & ImGuiItemFlags_Disabled) == 0;
    if (window) {
        const ImRect& clip = window->ClipRect;
        item.visible = !window->SkipItems && min.x < clip.Max.x && max.x > clip.Min.x && min.y < clip.Max.y &&
                       max.y > clip.Min.y;
    }
    // A window's close button has no label of its own.
    if (window && id == ImHashStr("#CLOSE", 0, window->ID)) item.label = "close window";
    last_of_id_[id] = added_.size();
    added_.push_back(std::move(item));
}

void DrawnItemsExport::labelled(ImGuiContext&, ImGuiID id, const char* label) {
    auto found = last_of_id_.find(id);
    if (found != last_of_id_.end()) added_[found->second].label = item_label(label);
}

std::string DrawnItemsExport::text() const {
    auto depth_of = [&](const std::string& window) {
        auto found = depth_.find(window);
        return found == depth_.end() ? 999 : found->second;
    };
    std::string out;
    auto line = [&](std::string_view kind, const std::string& label, const std::string& window, const DrawnItem::Box& b,
                    bool enabled, bool visible, bool selected, const std::string& value, const std::string& hover) {
        out += fmt::format("{}\t{}\t{}\t{}\t{:.0f}\t{:.0f}\t{:.0f}\t{:.0f}\t{}{}{}\t{}\t{}\n", kind, one_line(label),
                           one_line(window), depth_of(window), b.min_x, b.min_y, b.max_x, b.max_y, enabled ? 'e' : 'd',
                           visible ? 'v' : 'h', selected ? 's' : '-', one_line(value), one_line(hover));
    };
    for (const auto& item : added_)
        if (!item.label.empty())
            line("item", item.label, item.window, item.box, item.enabled, item.visible, false, {}, {});
    // A box guessed from the item drawn before the note stands only where that item had no label.
    auto box_of = [&](const DrawnItem& item) {
        if (!item.box.guessed_from) return item.box;
        const auto found = last_of_id_.find(item.box.guessed_from);
        if (found == last_of_id_.end() || !added_[found->second].label.empty()) return DrawnItem::Box{};
        DrawnItem::Box box = item.box;
        box.clipped = !added_[found->second].visible;
        return box;
    };
    for (const auto& area : areas_) line("area", area.window, area.window, area.box, true, true, false, {}, {});
    if (!pointer_.empty())
        line("pointer", {}, {}, {0, 0, display_.x, display_.y, false}, true, true, false, pointer_, {});
    const Recorder* drawn = own_recorder_ ? &recorder_ : recorder();
    if (drawn)
        for (const auto& item : drawn->items) {
            if (item.label.empty()) continue;
            const DrawnItem::Box box = box_of(item);
            line(item.kind, item.label, item.window, box, item.enabled, !box.empty() && !box.clipped, item.selected,
                 item.value, item.hover);
        }
    return out;
}

void DrawnItemsExport::end_frame() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context) {
        ::ui::item_hooks::set_sink(*context, nullptr);
        // Front to back: the windows ImGui will draw last are on top.
        depth_.clear();
        areas_.clear();
        int depth = 0;
        for (int i = context->Windows.Size - 1; i >= 0; --i) {
            const ImGuiWindow* window = context->Windows[i];
            if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_ChildWindow)) continue;
            const std::string name = window_label(window->Name);
            depth_.emplace(name, depth++);
            // A tooltip lets the pointer through, and ImGui's implicit fallback window is never shown
            // by the App: they cover nothing.
            if ((window->Flags & ImGuiWindowFlags_NoInputs) || std::string_view(window->Name) == "Debug##Default") continue;
            const ImRect r = window->Rect();
            areas_.push_back({name, {r.Min.x, r.Min.y, r.Max.x, r.Max.y, false}});
        }
        const ImGuiIO& io = context->IO;
        display_ = io.DisplaySize;
        std::string held;
        for (const auto& [imgui, x] : {std::pair{0, '1'}, std::pair{2, '2'}, std::pair{1, '3'}})
            if (io.MouseDown[imgui]) held += x;
        pointer_ = ImGui::IsMousePosValid(&io.MousePos)
                       ? fmt::format("{:.0f} {:.0f} {}", io.MousePos.x, io.MousePos.y, held.empty() ? "-" : held)
                       : std::string();
    }
    drawn_ = text();
    if (own_recorder_) set_recorder(nullptr);
}

void DrawnItemsExport::frame_shown() {
    if (drawn_ == written_) return;
    // Read by a test on this machine while the window runs: renamed into place, never half written,
    // and not synced to disk, which would cost the frame.
    std::filesystem::path temporary = file_;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << drawn_;
        if (!out.flush()) return;
    }
    if (std::rename(temporary.c_str(), file_.c_str()) == 0) written_ = drawn_;
}

}  // namespace app::ui
