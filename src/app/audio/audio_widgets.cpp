/*
 * Draws the audio panel's building blocks with ImGui: meters, faders, checkboxes, chips, bus
 * cards, channel strips and the filler for free slots. The widgets apply nothing to the sound
 * themselves; a change goes back through the return value, an edited reference or a list of strip
 * events. Most controls are also recorded and accept recorded presses or typed values next to the
 * real mouse. What lasts between frames, a chip's fade and a meter's ballistics, is looked up by
 * id, so two controls sharing an id would disturb each other.
 */
#include "app/audio/audio_widgets.h"

#include "app/audio/meter_ballistics.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace app::ui {

namespace {

// Maps -60..0 dB linearly onto 0..1 and clamps the rest: -12 dB gives 48 / 60 = 0.8, and +3 dB
// stays at 1.
float meter_fraction(float db) { return std::clamp((db + 60.0f) / 60.0f, 0.0f, 1.0f); }

// ImGui answers for the last item submitted, so this has to follow its control directly. The flag
// lets a greyed-out control explain itself too.
void audio_hover_text(const char* hover) {
    if (hover && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover);
}

// A label cut to `width` with its whole text on hover.
void narrow_label(const std::string& text, float width, std::optional<ImVec4> colour = std::nullopt) {
    // The Dummy takes exactly `width` in the layout however long the text is, and the text is then
    // painted over it inside a clip rectangle. Hover is read from the Dummy, so the cut part is
    // reachable through the tooltip.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, ImGui::GetTextLineHeight()));
    record_drawn_item({"text", text, true, text, {}, false});
    const bool hovered = ImGui::IsItemHovered();
    ImGui::GetWindowDrawList()->PushClipRect(at, ImVec2(at.x + width, at.y + ImGui::GetTextLineHeight()), true);
    ImGui::GetWindowDrawList()->AddText(at, colour ? ImGui::GetColorU32(*colour) : ImGui::GetColorU32(ImGuiCol_Text),
                                        text.c_str());
    ImGui::GetWindowDrawList()->PopClipRect();
    if (hovered) ImGui::SetTooltip("%s", text.c_str());
}

}  // namespace

// The limits are exclusive: exactly -3 dB is still yellow and exactly -12 dB still green.
ImU32 meter_colour(float level_db) {
    if (level_db > -3.0f) return IM_COL32(210, 60, 60, 255);
    if (level_db > -12.0f) return IM_COL32(210, 190, 60, 255);
    return IM_COL32(70, 170, 90, 255);
}

void meter_bar(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::string& id, bool present,
               ::settings::MeterDecay decay, float level_db) {
    draw->AddRectFilled(min, max, IM_COL32(40, 40, 40, 255), 2.0f);
    const auto levels = meter_ballistics(id, decay, present ? level_db : -60.0f);
    const float height = max.y - min.y;
    const float fill = height * meter_fraction(levels.shown_db);
    if (fill > 0.0f) draw->AddRectFilled(ImVec2(min.x, max.y - fill), max, meter_colour(levels.shown_db), 2.0f);
    const float peak = max.y - height * meter_fraction(levels.peak_db);
    draw->AddLine(ImVec2(min.x, peak), ImVec2(max.x, peak), IM_COL32(255, 255, 255, 255), 2.0f);
}

// With offsets the bar splits into left and right around a gap of 2, so a bar 8 wide gives two of
// 3, each at the level plus its own offset. Without them a single bar takes the full width. The
// item also reserves 4 + 26 beside the bar for the scale.
void vertical_meter(const std::string& id, bool present, std::optional<std::pair<float, float>> offsets,
                    ::settings::MeterDecay decay, float bar_width, float height, float level_db) {
    const std::string meter_id = "vu_meter_vertical/" + id;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(4.0f + bar_width + 26.0f, height));
    record_drawn_item({"meter", id, true, {}, present ? fmt::format("{:.1f}", level_db) : std::string("none"), false});
    auto* draw = ImGui::GetWindowDrawList();
    const float bottom = at.y + height;
    if (offsets) {
        const float half = (bar_width - 2.0f) / 2.0f;
        // Each side has its own id suffix; under a shared one the two levels would feed the same
        // ballistics.
        meter_bar(draw, at, ImVec2(at.x + half, bottom), meter_id + "/L", present, decay, level_db + offsets->first);
        const float right = at.x + half + 2.0f;
        meter_bar(draw, ImVec2(right, at.y), ImVec2(right + half, bottom), meter_id + "/R", present, decay,
                  level_db + offsets->second);
    } else {
        meter_bar(draw, at, ImVec2(at.x + bar_width, bottom), meter_id, present, decay, level_db);
    }
    ImFont* font = ImGui::GetFont();
    const float size = 9.0f;
    // Marks run from 0 dB at the top to -60 at the bottom in equal steps, which fits the linear
    // meter_fraction: -24 dB lies 2/5 of the way down. Half the font size is taken off to centre
    // each number on its level.
    for (int mark = 0; mark <= 5; ++mark) {
        const int db = -12 * mark;
        const float y = at.y + height * (static_cast<float>(mark) / 5.0f) - size / 2.0f;
        draw->AddText(font, size, ImVec2(at.x + bar_width + 4.0f, y), IM_COL32(150, 150, 150, 255),
                      fmt::format("{}", db).c_str());
    }
}

bool vertical_fader(const std::string& id, float& db, float lo, float hi, float width, float height,
                    const char* hover) {
    // Recorded by its id when it shows no label.
    std::string name = visible_label(id);
    if (name.empty() && id.find("##") != std::string::npos) name = id.substr(id.find("##") + 2);
    // Recorded before the slider runs, so the record holds the value the frame began with, not the
    // one a drag leaves.
    record_item({"slider", name, true, hover ? hover : "", fmt::format("{:+.1f} dB", db), false});
    bool changed = ImGui::VSliderFloat(id.c_str(), ImVec2(width, height), &db, lo, hi, "");
    audio_hover_text(hover);
    // A typed value doesn't pass through the slider, so it is clamped here. It replaces whatever
    // the slider did in the same frame and reports a change even when the number is the same.
    if (auto typed = recorded_entry(name)) {
        db = std::clamp(*typed, lo, hi);
        changed = true;
    }
    return changed;
}

// `value` is flipped in place, and the item is recorded afterwards so that it shows the new state.
// A recorded press is ignored while disabled, as a mouse click is.
bool audio_checkbox(const std::string& label, bool& value, bool enabled, const char* hover) {
    ImGui::BeginDisabled(!enabled);
    bool changed = ImGui::Checkbox(label.c_str(), &value);
    ImGui::EndDisabled();
    record_drawn_item({"checkbox", visible_label(label), enabled, hover ? hover : "", {}, value});
    audio_hover_text(hover);
    if (enabled && recorded_press(label)) value = !value, changed = true;
    return changed;
}

// Reports the click and leaves the selection to the caller, who passes the new `selected` on the
// next frame. The chip fades towards that state from wherever it stands.
bool bus_chip(const std::string& id, const std::string& label, ImVec4 colour, bool selected, const char* hover) {
    // Each chip's animation, by its identity.
    static std::map<ImGuiID, float> shown;
    ImGui::PushID("bus_chip");
    ImGui::PushID(id.c_str());
    const ImGuiID key = ImGui::GetID("chip");
    // A chip seen for the first time starts at its end state, so opening the panel plays no fade.
    // The key is hashed from ImGui's id stack, hence the two PushID calls before it.
    float& t = shown.try_emplace(key, selected ? 1.0f : 0.0f).first->second;
    // A full fade takes 0.18 s at any frame rate: a frame of 0.018 s moves t by 0.1.
    const float step = ImGui::GetIO().DeltaTime / 0.18f;
    t = selected ? std::min(1.0f, t + step) : std::max(0.0f, t - step);
    const ImVec4 weak = ImGui::GetStyle().Colors[ImGuiCol_TextDisabled];
    // Blends from the theme's disabled text colour at t = 0 to white at t = 1, while the button's
    // fill uses t as its alpha.
    const ImVec4 text(weak.x + (1.0f - weak.x) * t, weak.y + (1.0f - weak.y) * t, weak.z + (1.0f - weak.z) * t, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(colour.x, colour.y, colour.z, t));
    ImGui::PushStyleColor(ImGuiCol_Text, text);
    ImGui::PushFont(fonts::font(t > 0.5f ? fonts::TextStyle::Button : fonts::TextStyle::Body));
    bool clicked = ImGui::Button(label.c_str());
    record_drawn_item({"chip", label, true, hover ? hover : "", {}, selected});
    ImGui::PopFont();
    ImGui::PopStyleColor(2);
    audio_hover_text(hover);
    if (recorded_press(label)) clicked = true;
    ImGui::PopID();
    ImGui::PopID();
    return clicked;
}

// The widest of 80, the titles and the filters button, so cards given this one width line up.
// Titles are measured in the Button font that bus_card draws them in, and the button's caption in
// the current font with padding on both sides. Rounding up avoids a column a fraction too narrow.
float bus_card_column(const std::vector<std::string>& titles) {
    float column = 80.0f;
    ImGui::PushFont(fonts::font(fonts::TextStyle::Button));
    for (const auto& title : titles) column = std::max(column, ImGui::CalcTextSize(title.c_str()).x);
    ImGui::PopFont();
    const float button = ImGui::CalcTextSize("🎚 Global Filters").x + 2.0f * ImGui::GetStyle().FramePadding.x;
    return std::ceil(std::max(column, button));
}

// Answers whether the trim moved, by the fader or by Reset. A null `open_filters` leaves the
// filters button out; otherwise the flag is set to true on a press and not touched else, so the
// caller has to start it at false.
bool bus_card(const BusCardInputs& in, float& trim_db, bool* open_filters) {
    bool changed = false;
    ImGui::BeginGroup();
    ImGui::PushFont(fonts::font(fonts::TextStyle::Button));
    narrow_label(in.title, in.column, in.colour);
    ImGui::PopFont();

    // Stays empty unless the bus is measured or estimated; then the text reads "-- dB" and the
    // meter is drawn as absent.
    std::optional<float> level;
    if (auto* m = std::get_if<bus_level::Measured>(&in.level)) level = m->db;
    if (std::holds_alternative<bus_level::Estimate>(in.level)) level = in.estimate;
    text(level ? fmt::format("{:.1f} dB", *level) : std::string("-- dB"), std::nullopt, fonts::TextStyle::Heading);
    if (std::holds_alternative<bus_level::NoAudio>(in.level))
        text("No audio", ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], fonts::TextStyle::Small,
             "Waiting for audio on this bus. Stage or take a shot with sound; if it stays quiet, check the Companion "
             "Plugin row in Preflight.");
    else if (std::holds_alternative<bus_level::Estimate>(in.level))
        weak_text("(estimated)", fonts::TextStyle::Small);

    vertical_meter(in.title, level.has_value(), in.offsets, in.decay, 8.0f, in.meter_height, level.value_or(-60.0f));
    ImGui::SameLine();
    const std::string hover =
        fmt::format("Master trim applied on top of every layer's own volume, for whatever's currently on this bus\n{:+.1f} dB{}",
                    trim_db, in.preview ? "\nA sound that is on air too keeps PROGRAM's level." : "");
    // The range ends at 0 dB, so a master trim can lower a bus but not raise it. The trim text
    // below is formatted after the fader, so it shows a move in the same frame.
    changed |= vertical_fader(in.preview ? "##Preview trim" : "##Program trim", trim_db, -60.0f, 0.0f, 20.0f,
                              in.meter_height, hover.c_str());
    text(fmt::format("{:+.1f} dB", trim_db));
    if (open_filters) {
        const char* filters_hover =
            "Global Filters: Noise Suppression, Compressor, Limiter, Gain and Noise Gate on every audio-capable shot "
            "on Program or Preview. OBS scenes can't hold audio filters, so Korvane puts each on the sources "
            "themselves. For one layer's own, use its strip's \"🎚\".";
        if (button("🎚 Global Filters##global_filters", true, filters_hover, ImVec2(in.column, 0))) *open_filters = true;
    }
    if (button(in.preview ? "Reset##preview" : "Reset##program", true, nullptr, ImVec2(in.column, 0))) {
        trim_db = 0.0f;
        changed = true;
    }
    ImGui::EndGroup();
    return changed;
}

// Zero and negative gains have no logarithm and go to the bottom of the fader. A gain of 0.5 gives
// about -6 dB; 0.0005 would be -66 and is held at -60.
float fader_db(float volume) {
    if (volume <= 0.0f) return -60.0f;
    return std::clamp(20.0f * std::log10(volume), -60.0f, fader_top_db);
}

// Appends what the user did to `events` and changes nothing in `in`, so several actions can come
// out of one frame and the caller applies them. Everything sits under the strip's own id, because
// the button ids such as "##mute" repeat from strip to strip.
void channel_strip(const std::string& id, const StripInputs& in, std::vector<StripEvent>& events) {
    ImGui::PushID(id.c_str());
    ImGui::BeginGroup();
    narrow_label(in.header, 80.0f);
    narrow_label(in.name, 80.0f);
    const float width = 80.0f;
    if (in.song) {
        const bool red = in.song->on_program;
        // A song that is fading out shows ▶ again, since a click restarts it, but keeps the red
        // button because it is still on air.
        const char* label = in.song->on_program && !in.song->fading ? "■" : "▶";
        const char* hover = in.song->fading ? "Fading out. Click to start it again from the top."
                            : in.song->on_program
                                ? "Playing on air. Click to fade it out."
                                : "Click to play it on air now, from the top. It plays on through every TAKE until you "
                                  "stop it.";
        if (red) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(240 / 255.0f, 110 / 255.0f, 110 / 255.0f, 1.0f));
        if (button(std::string(label) + "##song", true, hover, ImVec2(width - 6.0f, 0))) events.push_back({StripAction::Play});
        if (red) ImGui::PopStyleColor();
    }
    vertical_meter(in.header, in.level_db.has_value(), std::nullopt, in.decay, 8.0f, in.fader_height,
                   in.level_db.value_or(-60.0f));
    ImGui::SameLine();
    // The position is worked out afresh from the volume each frame, so a change made elsewhere
    // moves the fader too.
    float db = fader_db(in.volume);
    // The event carries a linear gain, the inverse of fader_db: -6 dB is sent as about 0.501, and
    // the lowest position as 0.001.
    if (vertical_fader("##" + in.header + " fader", db, -60.0f, fader_top_db, 20.0f, in.fader_height))
        events.push_back({StripAction::Volume, std::pow(10.0f, db / 20.0f)});
    text(fmt::format("{:+.1f} dB", db));
    // The fader reads 0 dB after Set level: the trim it set is under it, said apart.
    if (in.level_trim_db && std::abs(*in.level_trim_db) >= 0.05f) {
        const std::string hover = fmt::format(
            "Levelled {:+.1f} dB to the show's standard, on top of this fader: at 0 dB it sounds at the standard.",
            *in.level_trim_db);
        weak_text(fmt::format("⚖ {:+.1f} dB", *in.level_trim_db));
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
    }
    if (button(in.muted ? "🔇##mute" : "🔊##mute", true,
               "Mute this layer — removes it from the stream and recording. Different from Solo, which only affects "
               "local headphone monitoring."))
        events.push_back({StripAction::Mute});
    ImGui::SameLine();
    // A source that carries filters shows its 🎚 lit.
    if (in.has_filters) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(250 / 255.0f, 179 / 255.0f, 135 / 255.0f, 1.0f));
    if (button("🎚##filters", true,
               "Filters — Noise Suppression/Compressor/Limiter/Gain/Noise Gate for just this layer's current shot"))
        events.push_back({StripAction::Filters});
    if (in.has_filters) ImGui::PopStyleColor();
    // Marks the filters button in the record as lit. It changes the last recorded item, so nothing
    // that records may come between the button and this line; the same goes for Solo below.
    if (auto* rec = recorder(); rec && !rec->items.empty()) rec->items.back().selected = in.has_filters;
    if (in.can_solo) {
        if (in.soloed) {
            ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(17 / 255.0f, 17 / 255.0f, 27 / 255.0f, 1.0f));
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(250 / 255.0f, 179 / 255.0f, 135 / 255.0f, 1.0f));
        }
        const char* hover = in.soloed ? "Soloed — click again to release and restore normal monitoring."
                                      : "Listen in headphones (monitoring) — does not affect the stream or recording.";
        if (button("🎧 Solo##solo", true, hover)) events.push_back({StripAction::Solo});
        // Pops the two colours pushed above under the same condition; `in` is const, so the pushes
        // and pops stay matched.
        if (in.soloed) ImGui::PopStyleColor(2);
        if (auto* rec = recorder(); rec && !rec->items.empty()) rec->items.back().selected = in.soloed;
    }
    ImGui::EndGroup();
    ImGui::PopID();
}

// Draws the free slots as one block rather than as separate boxes. Each counts 88 wide plus the
// spacing between them: three with a spacing of 8 make 264 + 16 = 280, cut to `max_width`. Nothing
// is drawn or recorded when none are free.
void empty_strip_slots(int free, int shown, float height, float max_width) {
    if (free <= 0) return;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float width = std::min(static_cast<float>(free) * 88.0f + static_cast<float>(free - 1) * spacing, max_width);
    const char* hover =
        "A channel appears here for each thing with sound: a microphone, a camera with its mic, an audio file, a "
        "video, a screen or window with sound, a guest. Audio 1 is the first that came into the show.";
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, height));
    record_drawn_item({"filler", fmt::format("{} free", free), true, hover, shown == 0 ? "No audio inputs present" : "", false});
    audio_hover_text(hover);
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + width, at.y + height);
    draw->AddRectFilled(at, end, IM_COL32(26, 26, 26, 255), 4.0f);
    draw->AddRect(at, end, IM_COL32(55, 55, 55, 255), 4.0f, 0, 1.0f);
    const char* glyphs[] = {"🎙", "🎥", "🎵", "🎬", "🖥"};
    const float size = 22.0f;
    float x = at.x + 8.0f;
    const float y = at.y + height / 2.0f - size;
    for (const char* glyph : glyphs) {
        // Stops at the first glyph that would come within 4 of the right edge. A single slot 88
        // wide shows two: they start at 8 and 36, and a third at 64 would end at 86, past 84.
        if (x + size > end.x - 4.0f) break;
        draw->AddText(ImGui::GetFont(), size, ImVec2(x, y), IM_COL32(110, 110, 110, 40), glyph);
        x += size + 6.0f;
    }
    // Written just when no strip is shown, centred under the glyph row, which ends at half the
    // height.
    if (shown == 0) {
        const char* none = "No audio inputs present";
        const ImVec2 size_none = ImGui::CalcTextSize(none);
        draw->AddText(ImVec2(at.x + (width - size_none.x) / 2.0f, at.y + height / 2.0f + 8.0f),
                      ImGui::GetColorU32(ImGuiCol_TextDisabled), none);
    }
}

}  // namespace app::ui
