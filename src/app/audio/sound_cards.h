#pragma once
// The cards of the mixer's channel strips and of the Audio Out tab's Program bus. A card's fader
// and meter are 168 points tall; its content column keeps a strip's 80 points, so channels sit
// 88 points apart as the Audio Out layout counts them.
#include "app/ui/shared_widgets.h"

#include <functional>
#include <string>

namespace app::ui {

inline constexpr float sound_card_meter = 168.0f;
// A card's whole height: the meter and the rows above and below it.
inline constexpr float sound_card_height = sound_card_meter + 150.0f;

// The channel a card stands for: its id, its title (the strip's header, "Audio 2"), its side
// (Off on Program, On in Preview, None for neither) and whether that side is the one the monitor
// speaker plays.
struct SoundCard {
    std::string id;
    std::string title;
    CardState state = CardState::None;
    bool bright = false;
    bool compact = false;
};

// A channel with nothing to play: its title, then what `under_title` draws (a note, the place
// that waits for its source), in a card as tall as a strip's. Off: greyed and not interactive.
void sound_state_card(bool on, const SoundCard& card, const std::function<void()>& under_title);
// A channel with a shot to play: the host's strip inside, which writes the title as its header.
// Off: greyed and not interactive.
void sound_choice_card(bool on, const SoundCard& card, const std::function<void()>& strip);
// The Program bus card: its frame in red around the host's contents, `width` wide inside.
void sound_level_card(const std::string& id, bool compact, float width, const std::function<void()>& contents);

}  // namespace app::ui
