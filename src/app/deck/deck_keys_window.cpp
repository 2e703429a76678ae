// "🎛 Stream Deck keys": the operator picks a key (on screen or on the deck) and chooses what it
// does; pages come and go; every change is saved at once and reaches the deck within a second.
#include "app/app.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "streamdeck/deck_layout.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

using streamdeck::DeckAction;

ImU32 face_colour(const std::array<std::uint8_t, 3>& c) { return IM_COL32(c[0], c[1], c[2], 255); }

// One key of the grid: the face's colour and its two lines; whether it was clicked.
bool key_tile(const streamdeck::KeyFace& face, std::size_t key, bool chosen, const std::string& hover) {
    const ImVec2 size(72, 56);
    ImGui::PushID(static_cast<int>(key));
    const ImVec2 min = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::InvisibleButton("##key", size);
    ImGui::PopID();
    const std::string name = fmt::format("Key {}", key + 1);
    app::ui::record_item({"button", name, true, hover, {}, chosen});
    if (app::ui::recorded_press(name)) clicked = true;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 max(min.x + size.x, min.y + size.y);
    list->AddRectFilled(min, max, face_colour(face.colour), 6);
    list->AddRect(min, max, chosen ? IM_COL32(255, 255, 255, 255) : IM_COL32(70, 70, 70, 255), 6, 0, chosen ? 2.5f : 1);
    const auto feed = face.text.find('\n');
    const std::string first = face.text.substr(0, feed);
    std::string second = feed == std::string::npos ? "" : face.text.substr(feed + 1);
    if (second.size() >= 11) second = second.substr(0, 9) + "…";
    ImFont* font = ImGui::GetFont();
    const float middle_x = min.x + size.x / 2, middle_y = min.y + size.y / 2;
    const ImVec2 first_size = font->CalcTextSizeA(13, 1000, 0, first.c_str());
    list->AddText(font, 13, ImVec2(middle_x - first_size.x / 2, middle_y - first_size.y / 2 - (second.empty() ? 0 : 8)),
                  IM_COL32_WHITE, first.c_str());
    if (!second.empty()) {
        const ImVec2 second_size = font->CalcTextSizeA(10, 1000, 0, second.c_str());
        list->AddText(font, 10, ImVec2(middle_x - second_size.x / 2, middle_y + 11 - second_size.y / 2), IM_COL32_WHITE,
                      second.c_str());
    }
    return clicked;
}

// A page of n keys: the page key and TAKE in their places, the rest free.
std::vector<DeckAction> new_page(std::uint8_t n) {
    std::vector<DeckAction> page(n);
    if (n >= 1) page[n - 1] = DeckAction{DeckAction::Take{}};
    if (n >= 2) page[n - 2] = DeckAction{DeckAction::Page{}};
    return page;
}

}  // namespace

void App::draw_deck_keys_window() {
    if (!deck_.keys_window_open) return;
    if (deck_.connected) deck_.window_keys = deck_.keys;
    const std::uint8_t n = deck_.window_keys;
    auto pages = app::deck_pages(settings_, n);
    deck_.editor_page = std::min(deck_.editor_page, std::max<std::size_t>(pages.size(), 1) - 1);
    const std::size_t columns = streamdeck::deck_columns(n);
    bool changed = false, reset = false, open = true;
    ImGui::SetNextWindowSize(ImVec2(0, 0), ImGuiCond_Always);
    if (ImGui::Begin("🎛 Stream Deck keys", &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize)) {
        app::ui::note_window("🎛 Stream Deck keys");
        if (deck_.connected) {
            app::ui::label(fmt::format("{} keys, connected", n));
        } else {
            app::ui::label("Deck:");
            for (std::uint8_t size : {6, 8, 15, 32}) {
                app::ui::same_line();
                if (app::ui::choice(fmt::format("{} keys", size), size == n)) {
                    deck_.window_keys = size;
                    deck_.editor_key.reset();
                }
            }
        }
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) app::ui::same_line();
            if (app::ui::choice(fmt::format("Page {}", i + 1), i == deck_.editor_page)) {
                deck_.editor_page = i;
                deck_.editor_key.reset();
                if (deck_.connected) deck_.page = i;
            }
        }
        app::ui::same_line();
        if (app::ui::button("+ Page", true, "Another page of keys: the page key and TAKE in their places, the rest free")) {
            pages.push_back(new_page(n));
            deck_.editor_page = pages.size() - 1;
            changed = true;
        }
        if (pages.size() > 1) {
            app::ui::same_line();
            if (app::ui::button("Remove page", true, "Takes this page of keys away")) {
                pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(deck_.editor_page));
                deck_.editor_page = std::min(deck_.editor_page, pages.size() - 1);
                deck_.editor_key.reset();
                changed = true;
            }
        }
        ImGui::Dummy(ImVec2(0, 4));
        const auto facts = deck_facts();
        if (deck_.editor_page < pages.size()) {
            const auto& page = pages[deck_.editor_page];
            for (std::size_t k = 0; k < page.size(); ++k) {
                if (k % columns != 0) ImGui::SameLine();
                const auto face = app::deck_key_face(facts, deck_, page, k, pages.size(), now());
                if (key_tile(face, k, deck_.editor_key == k, streamdeck::action_label(page[k])))
                    deck_.editor_key = static_cast<std::uint8_t>(k);
                if (k % columns == columns - 1 || k + 1 == page.size()) ImGui::Dummy(ImVec2(0, 2));
            }
        }
        ImGui::Dummy(ImVec2(0, 4));
        if (deck_.editor_key && deck_.editor_page < pages.size() && *deck_.editor_key < pages[deck_.editor_page].size()) {
            auto& action = pages[deck_.editor_page][*deck_.editor_key];
            app::ui::label(fmt::format("Key {} does:", *deck_.editor_key + 1));
            app::ui::same_line();
            const auto& choices = streamdeck::action_choices();
            std::vector<std::string> labels;
            int index = 0;
            for (std::size_t i = 0; i < choices.size(); ++i) {
                labels.push_back(streamdeck::action_label(choices[i]));
                if (choices[i] == action) index = static_cast<int>(i);
            }
            if (app::ui::combo("##deck_key_action", streamdeck::action_label(action), labels, index, 210) &&
                !(choices[static_cast<std::size_t>(index)] == action)) {
                action = choices[static_cast<std::size_t>(index)];
                changed = true;
            }
        } else {
            app::ui::label("Click a key above, or press it on the deck, to choose what it does.");
        }
        ImGui::Dummy(ImVec2(0, 6));
        const bool stored = settings_.streamdeck_pages.count(std::to_string(n)) > 0;
        if (app::ui::button("Back to standard", stored,
                            stored ? "The keys as Korvane lays them out: cues on top, the show keys bottom left, the "
                                     "page key and TAKE last"
                                   : "These are the standard keys."))
            reset = true;
        app::ui::label("A cue key shows the rundown a row at a time, and follows the show.");
    }
    ImGui::End();
    if (reset) {
        settings_.streamdeck_pages.erase(std::to_string(n));
        save_settings();
        deck_.editor_key.reset();
    } else if (changed) {
        settings_.streamdeck_pages[std::to_string(n)] = pages;
        save_settings();
    }
    if (reset || changed) deck_.faces_at = now() - std::chrono::seconds(1);
    if (!open) {
        deck_.keys_window_open = false;
        deck_.editor_key.reset();
    }
}
