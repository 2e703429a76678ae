// "🎛 Stream Deck keys": the operator picks a key (on screen or on the deck) and chooses what it
// does; pages come and go; every change is saved at once and reaches the deck within a second.
#include "app/deck/deck_window.h"

#include "app/ui/text_fit.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "settings/app_settings.h"
#include "streamdeck/deck_layout.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app {

namespace {

using streamdeck::DeckAction;

ImU32 face_colour(const std::array<std::uint8_t, 3>& c) { return IM_COL32(c[0], c[1], c[2], 255); }

// One key of the grid: the face's colour and its two lines; whether it was clicked.
bool key_tile(const streamdeck::KeyFace& face, std::size_t key, bool chosen, const std::string& hover) {
    const ImVec2 size(72, 56);
    // Each tile's button has the same "##key" label, so the key number keeps their ImGui ids
    // apart.
    ImGui::PushID(static_cast<int>(key));
    // Read before the button is placed, because the button moves the cursor on and the tile is
    // painted over the button's area.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::InvisibleButton("##key", size);
    ImGui::PopID();
    const std::string name = fmt::format("Key {}", key + 1);
    const auto feed = face.text.find('\n');
    // Without a line feed, find gives npos and substr takes the whole text as the first line.
    const std::string first = face.text.substr(0, feed);
    const std::string second = feed == std::string::npos ? "" : deck_grid_second_line(face.text.substr(feed + 1));
    app::ui::record_item({"button", name, true, hover, second.empty() ? first : first + " / " + second, chosen});
    // A press recorded under the tile's name, such as "Key 3" for index 2, counts as a click just
    // like the mouse.
    if (app::ui::recorded_press(name)) clicked = true;
    // The hover test refers to the last ImGui item, the invisible button, so no other item may be
    // placed between them. The "%s" keeps a percent sign in the label from being read as a format.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 max(min.x + size.x, min.y + size.y);
    list->AddRectFilled(min, max, face_colour(face.colour), 6);
    list->AddRect(min, max, chosen ? IM_COL32(255, 255, 255, 255) : IM_COL32(70, 70, 70, 255), 6, 0, chosen ? 2.5f : 1);
    ImFont* font = ImGui::GetFont();
    const float middle_x = min.x + size.x / 2, middle_y = min.y + size.y / 2;
    const ImVec2 first_size = font->CalcTextSizeA(13, 1000, 0, first.c_str());
    // A lone line is centred. With two lines on the 56 high tile, whose middle is 28, the first is
    // centred at 20 and the second at 39.
    list->AddText(font, 13, ImVec2(middle_x - first_size.x / 2, middle_y - first_size.y / 2 - (second.empty() ? 0 : 8)),
                  IM_COL32_WHITE, first.c_str());
    if (!second.empty()) {
        const ImVec2 second_size = font->CalcTextSizeA(10, 1000, 0, second.c_str());
        list->AddText(font, 10, ImVec2(middle_x - second_size.x / 2, middle_y + 11 - second_size.y / 2), IM_COL32_WHITE,
                      second.c_str());
    }
    return clicked;
}

// The chosen key only while it lies on the page shown.
void clamp_window(DeckState& state, const streamdeck::DeckPages& pages) {
    // Taking at least 1 before subtracting keeps an empty list from wrapping the unsigned size, so
    // the page becomes 0. With 3 pages, a page index of 5 becomes 2.
    state.editor_page = std::min(state.editor_page, std::max<std::size_t>(pages.size(), 1) - 1);
    // The page is tested before it is indexed, which matters when there are no pages at all.
    if (state.editor_key && (state.editor_page >= pages.size() || *state.editor_key >= pages[state.editor_page].size()))
        state.editor_key.reset();
}

// A connected deck fixes the size. Otherwise a choice only sets window_keys: this frame goes on
// with the old size in the edit, and deck_window_start loads the new size's pages on the next one.
void size_row(DeckState& state, const DeckWindowEdit& edit) {
    if (state.connected) {
        app::ui::label(fmt::format("{} keys, connected", edit.keys));
        return;
    }
    app::ui::label("Deck:");
    for (std::uint8_t size : {6, 8, 15, 32}) {
        app::ui::same_line();
        if (app::ui::choice(fmt::format("{} keys", size), size == edit.keys)) {
            state.window_keys = size;
            state.editor_key.reset();
        }
    }
}

void pages_row(DeckState& state, DeckWindowEdit& edit) {
    auto& pages = edit.pages;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) app::ui::same_line();
        if (app::ui::choice(fmt::format("Page {}", i + 1), i == state.editor_page)) {
            state.editor_page = i;
            state.editor_key.reset();
            // Choosing a page here also turns the connected deck to it, so the window and the deck
            // show the same keys.
            if (state.connected) state.page = i;
        }
    }
    app::ui::same_line();
    if (app::ui::button("+ Page", true, "Another page of keys: the page key and TAKE in their places, the rest free") &&
        edit.keys > 0) {
        pages.push_back(new_deck_page(edit.keys));
        state.editor_page = pages.size() - 1;
        state.editor_key.reset();
        edit.changed = true;
    }
    // The last page can't be removed, so the subtraction below never wraps.
    if (pages.size() > 1) {
        app::ui::same_line();
        if (app::ui::button("Remove page", true, "Takes this page of keys away")) {
            // Takes out the page shown, whose index deck_window_start has already clamped.
            // Removing index 2 of 3 leaves index 1 shown. Removing index 0 keeps 0, now the page
            // that followed.
            pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(state.editor_page));
            state.editor_page = std::min(state.editor_page, pages.size() - 1);
            state.editor_key.reset();
            edit.changed = true;
        }
    }
}

void key_grid(DeckState& state, const DeckFacts& facts, const DeckWindowEdit& edit, Clock::time_point now) {
    if (state.editor_page >= edit.pages.size()) return;
    const std::size_t columns = streamdeck::deck_columns(edit.keys);
    const auto& page = edit.pages[state.editor_page];
    for (std::size_t k = 0; k < page.size(); ++k) {
        // With 5 columns, keys 0, 5 and 10 each start a row and the others stay on the line.
        if (k % columns != 0) ImGui::SameLine();
        // Drawn from the working copy through the deck's own face function, so the grid shows what
        // the deck would.
        const auto face = deck_key_face(facts, state, page, k, edit.pages.size(), now);
        // With no key chosen the empty optional equals no index, so no tile is marked. A click is
        // stored at once, and the action row below already shows that key in this frame.
        if (key_tile(face, k, state.editor_key == k, streamdeck::action_label(page[k])))
            state.editor_key = static_cast<std::uint8_t>(k);
        if (k % columns == columns - 1 || k + 1 == page.size()) ImGui::Dummy(ImVec2(0, 2));
    }
}

void action_row(DeckState& state, DeckWindowEdit& edit) {
    if (!state.editor_key || state.editor_page >= edit.pages.size() ||
        *state.editor_key >= edit.pages[state.editor_page].size()) {
        app::ui::label("Click a key above, or press it on the deck, to choose what it does.");
        return;
    }
    // A reference into the working copy, so assigning to it below edits the page itself.
    auto& action = edit.pages[state.editor_page][*state.editor_key];
    app::ui::label(fmt::format("Key {} does:", *state.editor_key + 1));
    app::ui::same_line();
    const auto& choices = streamdeck::action_choices();
    std::vector<std::string> labels;
    // Stays 0 when the key's action isn't among the choices. The combo is still given the action's
    // own label to show.
    int index = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        labels.push_back(streamdeck::action_label(choices[i]));
        if (choices[i] == action) index = static_cast<int>(i);
    }
    // Picking the action the key already has is no change, so it doesn't cause the settings to be
    // stored.
    if (app::ui::combo("##deck_key_action", streamdeck::action_label(action), labels, index, 210) &&
        !(choices[static_cast<std::size_t>(index)] == action)) {
        action = choices[static_cast<std::size_t>(index)];
        edit.changed = true;
    }
}

}  // namespace

// For 15 keys, index 13 gets the page key and index 14 TAKE. The test for fewer than 2 keys also
// keeps the indexes from going below zero.
std::vector<DeckAction> new_deck_page(std::uint8_t n) {
    std::vector<DeckAction> page(n);
    if (n < 2) return page;  // a single key stays free
    page[n - 2] = DeckAction{DeckAction::Page{}};
    page[n - 1] = DeckAction{DeckAction::Take{}};
    return page;
}

// Counts UTF-8 characters, not bytes, so a cut never splits one. "Rehearsal room" has 14 and
// becomes "Rehearsal…", while a line of 10 stays whole.
std::string deck_grid_second_line(const std::string& line) {
    const auto chars = app::utf8_chars(line);
    if (chars.size() < 11) return line;
    std::string cut;
    for (std::size_t i = 0; i < 9; ++i) cut += chars[i];
    return cut + "…";
}

DeckWindowEdit deck_window_start(DeckState& state, const settings::AppSettings& settings) {
    // The window's size follows the connected deck, so it stays on that deck's size after the deck
    // goes.
    if (state.connected) state.window_keys = state.keys;
    DeckWindowEdit edit;
    edit.keys = state.window_keys;
    edit.pages = deck_pages(settings, edit.keys);
    // Settings are keyed by the count as decimal text, such as "15". An entry there is what
    // enables "Back to standard".
    edit.stored = settings.streamdeck_pages.count(std::to_string(edit.keys)) > 0;
    clamp_window(state, edit.pages);
    return edit;
}

// The order matters: the pages row may add, remove or turn a page before the grid and the action
// row read it, so both draw the new page in the same frame.
void deck_window(DeckState& state, const DeckFacts& facts, DeckWindowEdit& edit, Clock::time_point now) {
    size_row(state, edit);
    pages_row(state, edit);
    ImGui::Dummy(ImVec2(0, 4));
    key_grid(state, facts, edit, now);
    ImGui::Dummy(ImVec2(0, 4));
    action_row(state, edit);
    ImGui::Dummy(ImVec2(0, 6));
    if (app::ui::button("Back to standard", edit.stored,
                        edit.stored ? "The keys as Korvane lays them out: cues on top, the show keys bottom left, the "
                                      "page key and TAKE last"
                                    : "These are the standard keys."))
        edit.reset = true;
    app::ui::label("A cue key shows the rundown a row at a time, and follows the show.");
}

// Picking a size, a page or a key alone sets neither flag, so just looking around stores nothing.
bool deck_window_edited(const DeckWindowEdit& edit) { return edit.reset || edit.changed; }

std::optional<streamdeck::DeckPages> deck_pages_kept(const DeckWindowEdit& edit) {
    // Reset wins over a change made in the same frame: the edited pages are dropped and none are
    // kept for this count.
    if (edit.reset) return std::nullopt;
    return edit.pages;
}

// Must run after the settings took the edit, because it reads the pages back from them. If 4 pages
// were edited and 2 come back, page index 3 becomes 1.
void deck_window_stored(DeckState& state, const settings::AppSettings& settings, const DeckWindowEdit& edit) {
    if (edit.reset) state.editor_key.reset();
    // The standard pages may have fewer pages or keys than the edited ones.
    clamp_window(state, deck_pages(settings, edit.keys));
}

}  // namespace app
