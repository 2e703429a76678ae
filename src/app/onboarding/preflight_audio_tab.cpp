// The Preflight Checklist's "🔊 Audio" tab: the Program and Preview bus cards with their master
// levels, how fast meters fall, and every sounding layer's strip, read-only here.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/audio_port.h"

#include "app/desk_hooks/audio_out_facts.h"
#include "app/onboarding/meter_decay_choices.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <imgui.h>

#include <string>
#include <vector>

namespace {

// "Meters": the decay rate every meter of Korvane falls back at, saved at once.
bool meter_decay_setting(settings::MeterDecay& decay) {
    app::ui::text("Meters", std::nullopt, fonts::TextStyle::Heading);
    app::ui::label("Decay rate",
                   "How fast a meter's bar falls back once the signal drops, everywhere Korvane draws a meter (OBS's "
                   "Settings › Audio › Advanced › Meters). The bright line on each meter is its peak hold. OBS's \"Peak "
                   "Meter Type\" (Sample or True Peak) is how OBS measures before Korvane sees the level, so Korvane "
                   "has no switch for it.");
    return app::meter_decay_choices(decay);
}

}  // namespace

void app::OnboardingDesk::preflight_audio_tab() {
    app::ui::text("Audio", std::nullopt, fonts::TextStyle::Heading);
    ImGui::Dummy(ImVec2(0, 4));
    app::ui::AudioOutFacts facts;
    facts.decay = context_.settings().meter_decay_rate;
    hooks_.bus_facts(facts);
    // A change of either master level goes to OBS through the cards; a MIDI controller's knob
    // meets the new level again before it moves it (midi_controls.cpp).
    ImGui::BeginGroup();
    audio_.preflight_bus_cards(facts);
    ImGui::EndGroup();
    ImGui::SameLine(0, 16);
    ImGui::BeginGroup();
    if (auto decay = context_.settings().meter_decay_rate; meter_decay_setting(decay)) context_.set_meter_decay(decay);
    ImGui::EndGroup();
    ImGui::Dummy(ImVec2(0, 4));
    app::ui::separator(6);
    ImGui::Dummy(ImVec2(0, 4));
    app::ui::text("Layers", std::nullopt, fonts::TextStyle::Heading);
    app::ui::text("Read-only here — use the main Layer Audio Out strip to mute/solo or adjust volume.");
    ImGui::Dummy(ImVec2(0, 4));
    // Every layer of the audio stack, each as a small card of what is heard, with nothing to change.
    ImGui::BeginChild("##preflight_layers", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    audio_.preflight_layer_cards(facts.decay);
    ImGui::EndChild();
}
