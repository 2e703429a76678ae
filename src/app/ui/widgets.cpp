/*
 * Draws the basic widgets through ImGui while an optional recorder notes them and stands in for
 * mouse and keyboard. A widget typically adds an item to the record, draws, takes the item's box
 * from ImGui's last item, then erases a matching press or text from the recorder and acts on it,
 * so one request acts once. The recorder, the fields waiting for focus and the anchor sink are
 * kept per thread; without a recorder the widgets are plain ImGui. Hover texts are drawn freely,
 * and govern_hover_texts then hides those that aren't due.
 */
#include "app/ui/widgets.h"
#include "app/ui/next_frame_box.h"
#include "app/ui/field_focus.h"
#include "app/ui/tour_anchor_sink.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace app::ui {

namespace {
// Borrowed, not owned: it has to stay alive until set_recorder replaces or unsets it.
thread_local Recorder* current = nullptr;
thread_local std::set<std::string> focus_wanted;  // fields to take the keyboard when next drawn
thread_local const AnchorSink* anchor_sink = nullptr;

AnchorRect drawn_item_area() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return {min.x, min.y, max.x, max.y};
}

// Inside a disabled block the window takes no clicks: the recorder must not either.
bool drawing_disabled() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context && (context->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
}

std::string window_name() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    const ImGuiWindow* window = context ? context->CurrentWindow : nullptr;
    // Items in a child region are noted under the window that holds it.
    return window && window->RootWindow ? window_label(window->RootWindow->Name) : std::string();
}

// Notes an item about to be drawn; answers its place in the record (none without a recorder).
std::optional<std::size_t> record(const char* kind, std::string_view label, bool enabled, const char* hover) {
    if (!current) return std::nullopt;
    current->items.push_back({kind, visible_label(label), enabled && !drawing_disabled(), hover ? hover : "", {}, false});
    current->items.back().window = window_name();
    return current->items.size() - 1;
}

// The item noted at `at` was drawn as ImGui's last item.
void take_box(std::optional<std::size_t> at) {
    // The place is checked again in case the record was emptied or swapped while the item was
    // drawn.
    if (current && at && *at < current->items.size()) current->items[*at].box = last_item_box();
}
}  // namespace

DrawnItem::Box last_item_box() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // The last value marks a box that is scrolled or clipped out of sight.
    return {min.x, min.y, max.x, max.y, !ImGui::IsItemVisible()};
}

// The first match in drawn order wins, and an empty kind takes any. The answer points into items,
// so it must not be kept once the record changes.
const DrawnItem* Recorder::find(std::string_view label, std::string_view kind) const {
    for (const auto& item : items)
        if (item.label == label && (kind.empty() || item.kind == kind)) return &item;
    return nullptr;
}

std::vector<std::string> Recorder::labels(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& item : items)
        if (kind.empty() || item.kind == kind) out.push_back(item.label);
    return out;
}

void set_recorder(Recorder* recorder) { current = recorder; }

void record_item(DrawnItem item) {
    if (!current) return;
    // A note can only lose its enabled state here: one that says false stays false inside an
    // enabled block.
    item.enabled = item.enabled && !drawing_disabled();
    if (item.window.empty()) item.window = window_name();
    if (item.box.empty()) {
        // Most notes follow the invisible button they name; the export keeps this box only then.
        item.box = last_item_box();
        item.box.guessed_from = ImGui::GetItemID();
    }
    current->items.push_back(std::move(item));
}

void record_drawn_item(DrawnItem item) {
    if (!current) return;
    item.box = last_item_box();
    record_item(std::move(item));
}

DrawnItem::Box next_frame_box() {
    // CalcItemWidth counts a pending SetNextItemWidth, so this belongs after that call and before
    // the widget, which uses the width up and moves the cursor.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + ImGui::CalcItemWidth(), min.y + ImGui::GetFrameHeight());
    return {min.x, min.y, max.x, max.y, !ImGui::IsRectVisible(min, max)};
}

// The press is erased before the disabled state is looked at, so one aimed at a greyed item is
// used up without effect. A plain "Show" goes to whichever widget asks for that visible label
// first.
bool recorded_press(std::string_view label) {
    // By the visible label, or by the full one ("Show##dest_view") where a visible label repeats.
    return current && (current->press.erase(visible_label(label)) > 0 || current->press.erase(std::string(label)) > 0) &&
           !drawing_disabled();
}

// Used up like a press, but matched by visible label alone: "##size" has an empty one, so its
// caller has to pass "size".
std::optional<float> recorded_entry(std::string_view label) {
    if (!current) return std::nullopt;
    auto found = current->enter.find(visible_label(label));
    if (found == current->enter.end()) return std::nullopt;
    const float value = found->second;
    current->enter.erase(found);
    if (drawing_disabled()) return std::nullopt;
    return value;
}
Recorder* recorder() { return current; }

// Asks about the last item drawn. The recorded press is taken first, into a variable, so a real
// click in the same frame can't leave it behind for the next.
bool right_clicked(std::string_view label) {
    const bool recorded = current && current->right_press.erase(visible_label(label)) > 0 && !drawing_disabled();
    return ImGui::IsItemClicked(ImGuiMouseButton_Right) || recorded;
}

bool double_clicked(std::string_view label) {
    const bool recorded = current && current->double_press.erase(visible_label(label)) > 0 && !drawing_disabled();
    return (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) || recorded;
}

std::string visible_label(std::string_view label) {
    // Without "##" cut is npos and substr takes the whole label; "Show##a" gives "Show" and "##a"
    // an empty text.
    auto cut = label.find("##");
    return std::string(label.substr(0, cut));
}

// A window named "##main" shows no title, so it is known by what follows its last "#": "main".
std::string window_label(std::string_view imgui_name) {
    std::string visible = visible_label(imgui_name);
    if (!visible.empty()) return visible;
    const auto last = imgui_name.find_last_of('#');
    return last == std::string_view::npos ? std::string(imgui_name) : std::string(imgui_name.substr(last + 1));
}

void hover_tooltip(const char* hover) {
    // As SetTooltip, in place of any hover text drawn before it this frame.
    ImGui::BeginTooltipEx(ImGuiTooltipFlags_OverridePreviousTooltip, ImGuiWindowFlags_None);
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * hover_wrap_ems);
    ImGui::TextUnformatted(hover);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// The hover text shows on a greyed button too, because of AllowWhenDisabled. A press naming a
// button that isn't enabled is not erased and waits in the recorder.
bool button(const std::string& label, bool enabled, const char* hover, ImVec2 size) {
    const auto noted = record("button", label, enabled, hover);
    ImGui::BeginDisabled(!enabled);
    bool clicked = ImGui::Button(label.c_str(), size);
    ImGui::EndDisabled();
    take_box(noted);
    if (hover && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) hover_tooltip(hover);
    // A press may name the button by its full label ("Show##landscape") where labels repeat.
    if (current && enabled && (current->press.erase(visible_label(label)) || current->press.erase(label))) clicked = true;
    return clicked;
}

void text(const std::string& text, std::optional<ImVec4> color, fonts::TextStyle style, const char* hover) {
    const auto noted = record("text", text, true, hover);
    ImGui::PushFont(fonts::font(style));
    if (color) ImGui::PushStyleColor(ImGuiCol_Text, *color);
    ImGui::TextUnformatted(text.c_str());
    take_box(noted);
    // Colour and font are put back before the tooltip, which would otherwise be drawn in them.
    if (color) ImGui::PopStyleColor();
    ImGui::PopFont();
    if (hover && ImGui::IsItemHovered()) hover_tooltip(hover);
}

void weak_text(const std::string& t, fonts::TextStyle style) {
    text(t, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], style);
}

bool selectable(const std::string& text, std::optional<ImVec4> color, bool selected, const char* hover) {
    const auto noted = record("selectable", text, true, hover);
    if (noted) current->items[*noted].selected = selected;
    if (color) ImGui::PushStyleColor(ImGuiCol_Text, *color);
    bool clicked = ImGui::Selectable(text.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick,
                                     ImVec2(ImGui::CalcTextSize(visible_label(text).c_str()).x, 0));
    take_box(noted);
    if (color) ImGui::PopStyleColor();
    if (hover && ImGui::IsItemHovered()) hover_tooltip(hover);
    if (current && current->press.erase(visible_label(text))) clicked = true;
    // Looked at but left in place: a double click is also a click here, and double_clicked, asked
    // afterwards about the same item, still has to find and erase it.
    if (current && current->double_press.contains(visible_label(text))) clicked = true;
    return clicked;
}

namespace {
// Lets ImGui grow the string it edits.
int grow_string(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        // resize can move the characters to a new buffer; without the new Buf ImGui would go on
        // writing into the old one.
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}
}  // namespace

namespace {

// A text field of `flags`; the recorder may type into it, and notes it showing `secret` texts as
// stars.
bool recorded_text_field(const std::string& label, std::string& value, float width, const char* hint,
                         ImGuiInputTextFlags flags, bool secret) {
    ImGui::SetNextItemWidth(width);
    const std::string id = "##field_" + label;
    bool typed_here = false;
    if (current && !drawing_disabled()) {
        // A field is found by its row's label, or else by its hint.
        auto typed = current->type.find(visible_label(label));
        // A text waiting under the label wins over one waiting under the hint.
        if (typed == current->type.end() && hint && *hint) typed = current->type.find(hint);
        if (typed != current->type.end()) {
            value = typed->second;
            current->type.erase(typed);
            typed_here = true;
            // A field being edited keeps its own copy of the text and would write it back over
            // what was typed: it lets go, and shows the typed text from the next frame on.
            if (ImGui::GetActiveID() == ImGui::GetID(id.c_str())) ImGui::ClearActiveID();
        }
    }
    // Comes before the field, as SetKeyboardFocusHere means the next item. While the field is
    // greyed the request is kept for a later frame.
    if (!drawing_disabled() && focus_wanted.erase(visible_label(label))) ImGui::SetKeyboardFocusHere();
    // ImGui edits the string's own buffer: capacity() characters plus the closing zero.
    bool changed = ImGui::InputTextWithHint(id.c_str(), hint ? hint : "", value.data(), value.capacity() + 1,
                                            ImGuiInputTextFlags_CallbackResize | flags, grow_string, &value);
    if (current) {
        // Noted after drawing, so the item shows what was typed in this frame. There is one star
        // for each byte, not each character.
        current->items.push_back(
            {"field", visible_label(label), !drawing_disabled(), "", secret ? std::string(value.size(), '*') : value, false});
        current->items.back().box = last_item_box();
        current->items.back().window = window_name();
    }
    return changed || typed_here;
}

}  // namespace

bool text_field(const std::string& label, std::string& value, float width, const char* hint) {
    return recorded_text_field(label, value, width, hint, ImGuiInputTextFlags_None, false);
}

// Found by its label alone, with no hint to fall back on, and takes no focus requests.
bool text_area(const std::string& label, std::string& value, ImVec2 size) {
    const std::string id = "##area_" + label;
    bool typed_here = false;
    if (current && !drawing_disabled())
        if (auto typed = current->type.find(visible_label(label)); typed != current->type.end()) {
            value = typed->second;
            current->type.erase(typed);
            typed_here = true;
            if (ImGui::GetActiveID() == ImGui::GetID(id.c_str())) ImGui::ClearActiveID();
        }
    const bool changed = ImGui::InputTextMultiline(id.c_str(), value.data(), value.capacity() + 1, size,
                                                   ImGuiInputTextFlags_CallbackResize, grow_string, &value);
    if (current) {
        current->items.push_back({"field", visible_label(label), !drawing_disabled(), "", value, false});
        current->items.back().box = last_item_box();
        current->items.back().window = window_name();
    }
    return changed || typed_here;
}

// The flag masks the text on screen and the last argument masks it in the record, where its length
// still shows; value itself stays plain.
bool secret_field(const std::string& label, std::string& value, float width, const char* hint) {
    return recorded_text_field(label, value, width, hint, ImGuiInputTextFlags_Password, true);
}

// An invisible button of the full size takes the click, then the frame and the contents are drawn
// over it from the same corner. The outer group makes it all one last item, so a caller can ask
// ImGui about the card as a whole.
bool card(const std::string& label, bool enabled, ImVec2 size, const std::function<void()>& draw) {
    const auto noted = record("card", label, enabled, nullptr);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    if (noted)
        current->items[*noted].box = {pos.x, pos.y, pos.x + size.x, pos.y + size.y,
                                      !ImGui::IsRectVisible(pos, ImVec2(pos.x + size.x, pos.y + size.y))};
    ImGui::BeginGroup();
    // The inner button has the same name in each card; the pushed label tells them apart.
    ImGui::PushID(label.c_str());
    ImGui::BeginDisabled(!enabled);
    bool clicked = ImGui::InvisibleButton("##card", size);
    const bool hovered = enabled && ImGui::IsItemHovered();
    ImGui::EndDisabled();
    ImGui::PopID();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 end(pos.x + size.x, pos.y + size.y);
    list->AddRectFilled(pos, end, ImGui::GetColorU32(hovered ? ImVec4(0.19f, 0.20f, 0.27f, 1) : ImVec4(0.09f, 0.09f, 0.15f, 1)), 8);
    list->AddRect(pos, end, ImGui::GetColorU32(ImVec4(0.27f, 0.28f, 0.35f, 1)), 8);
    const float pad = 10;
    ImGui::SetCursorScreenPos(ImVec2(pos.x + pad, pos.y + pad));
    ImGui::PushTextWrapPos(end.x - pad);
    ImGui::BeginGroup();
    draw();
    ImGui::EndGroup();
    ImGui::PopTextWrapPos();
    // Back to the corner with a dummy of the card's size, so the layout goes on below the whole
    // card even when draw() filled only part of it.
    ImGui::SetCursorScreenPos(pos);
    ImGui::Dummy(size);
    ImGui::EndGroup();
    if (current && enabled && current->press.erase(visible_label(label))) clicked = true;
    return clicked && enabled;
}

// A small turning arc, in the text colour.
void spinner() {
    record("spinner", "", true, nullptr);
    float size = ImGui::GetTextLineHeight();
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(size, size));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Six radians a second is one turn in about 1.05 seconds; the arc spans 4.2 radians, two
    // thirds of the circle.
    float t = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImVec2 centre(pos.x + size / 2, pos.y + size / 2);
    draw->PathArcTo(centre, size * 0.4f, t, t + 4.2f, 16);
    draw->PathStroke(ImGui::GetColorU32(ImGuiCol_Text), 0, 2.0f);
}

void same_line_at(float x) {
    ImGui::SameLine();
    // Never steps back over the item before: with x at 120 the cursor moves from 80 to 120, but
    // stays at 150.
    ImGui::SetCursorPosX(std::max(x, ImGui::GetCursorPosX()));
}

void separator(float spacing) {
    record("separator", "", true, nullptr);
    ImGui::Dummy(ImVec2(0, spacing / 2));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, spacing / 2));
}

// label must be that of the button drawn next, whose width is its visible text plus padding on
// both sides. If the last item ends at 200, the gap is 8 and the button needs 60, it joins the row
// when the right edge is at 268 or beyond.
void same_line_if_fits(const std::string& label) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float width = ImGui::CalcTextSize(label.c_str(), nullptr, true).x + 2 * style.FramePadding.x;
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + width <= right) ImGui::SameLine();
}

void note_window(const std::string& title) { record("window", title, true, nullptr); }

// A text is due once the pointer has rested half a second, or at once if one showed within the
// last 0.2, as when moving to the next button. With the last move at 10.0, 10.3 is too soon and
// 10.5 is due; had a text shown at 10.2, 10.3 would do.
bool hover_text_shows(bool help_on, double now, double pointer_moved_at, double last_shown_at) {
    constexpr double delay = 0.5, grace = 0.2;
    if (!help_on) return false;
    const double since_shown = now - last_shown_at;
    return now - pointer_moved_at >= delay || (since_shown >= 0 && since_shown <= grace);
}

// Has to run after the frame's hover texts are drawn and before Render, since it hides tooltip
// windows already made.
void govern_hover_texts(bool help_on) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context) return;
    // The pointer's rest and the last hover text shown, in the time of this context.
    static thread_local const ImGuiContext* kept_for = nullptr;
    static thread_local double moved_at = 0, shown_at = -1;
    // Each context has its own clock, so times kept from another mean nothing. -1 stands for
    // nothing shown: even at time 0 it lies a full second back, past the grace.
    if (std::exchange(kept_for, context) != context) {
        moved_at = 0;
        shown_at = -1;
    }
    const double now = ImGui::GetTime();
    const ImVec2 delta = ImGui::GetIO().MouseDelta;
    if (delta.x != 0 || delta.y != 0) moved_at = now;
    const bool shows = hover_text_shows(help_on, now, moved_at, shown_at);
    bool any = false;
    for (ImGuiWindow* window : context->Windows) {
        if (!(window->Flags & ImGuiWindowFlags_Tooltip) || !window->Active || window->Hidden) continue;
        // What is being dragged is drawn in a tooltip too, and must show without a wait.
        if (context->DragDropActive) continue;
        any = true;
        if (!shows) window->Hidden = true;  // Render leaves out a hidden window
    }
    // Renewed while a text stays up, so the grace runs from the frame it was last seen in.
    if (any && shows) shown_at = now;
}

// Waits until an enabled text_field or secret_field with this visible label is drawn; asking twice
// before then counts once.
void focus_field(std::string label) { focus_wanted.insert(std::move(label)); }

// Remembers the sink set before it, so scopes nest and must end in reverse order. Only the address
// is kept, so sink must outlive the scope.
AnchorSinkScope::AnchorSinkScope(const AnchorSink& sink) : before_(anchor_sink) { anchor_sink = &sink; }

AnchorSinkScope::~AnchorSinkScope() { anchor_sink = before_; }

// Reports the last item drawn, so it is called right after the item it names; with no sink set it
// does nothing.
void note_anchor(const std::string& id) {
    if (anchor_sink && anchor_sink->plain) anchor_sink->plain(id, drawn_item_area());
}

void note_anchor_clipped(const std::string& id) {
    if (anchor_sink && anchor_sink->clipped) anchor_sink->clipped(id, drawn_item_area());
}

}  // namespace app::ui
