/*
 * Draws the mixer's cards through the shared level_card. Both channel cards pass through
 * card_frame, which takes the border from the card's state and greys the card when it is off; the
 * Program card calls level_card itself, with a fixed red and the caller's width.
 */
#include "app/audio/sound_cards.h"

#include "app/ui/widgets.h"

#include <imgui.h>

namespace app::ui {

namespace {

constexpr float strip_column = 80.0f;

void card_frame(bool on, const SoundCard& card, const std::function<void()>& body) {
    ImGui::BeginDisabled(!on);
    level_card(card.id, state_card_border(card.state, card.bright), card.compact, [&](float, float) { body(); },
               sound_card_height, strip_column);
    // ImGui needs this matched with BeginDisabled, so both run whatever the value of `on`.
    ImGui::EndDisabled();
}

}  // namespace

void sound_state_card(bool on, const SoundCard& card, const std::function<void()>& under_title) {
    card_frame(on, card, [&] {
        text(card.title);
        // Notes wrap inside the strip's column, so the card is as wide as any strip.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + strip_column);
        if (under_title) under_title();
        ImGui::PopTextWrapPos();
    });
}

void sound_choice_card(bool on, const SoundCard& card, const std::function<void()>& strip) { card_frame(on, card, strip); }

void sound_level_card(const std::string& id, bool compact, float width, const std::function<void()>& contents) {
    level_card(id, Rgb8{190, 60, 60}, compact, [&](float, float) { contents(); }, sound_card_height, width);
}

}  // namespace app::ui
