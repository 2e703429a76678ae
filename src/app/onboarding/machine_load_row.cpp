/*
 * Turns the measured CPU load and the stream history into what is drawn under one Preflight row.
 * machine_load_extras does the deciding without drawing, and stream_settings_row_extras then draws
 * its result: the bar, the row text, the notes and the button. The warning line is not stored
 * anywhere; the bar, the tooltip and the row text each add warn_points to the baseline, so they
 * agree. A click is only reported back to the caller as the stream's `ended` value; nothing here
 * changes the history.
 */
#include "app/onboarding/machine_load_row.h"

#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

// Percentage points added to the baseline, not a share of it: a baseline of 35% puts the line at
// 50%.
constexpr float warn_points = 15;
// Turns a count of samples into seconds, so 30 samples read as 60s. It has to match the pace at
// which the window is filled, or the times in the tooltip are wrong.
constexpr std::uint64_t seconds_per_sample = 2;
// Used only for the tooltip's wording. Whether spikes are frequent arrives already judged in
// MachineLoadFacts::spikes_frequent, so a change here alone would make the text disagree with that
// judgement.
constexpr std::uint64_t frequent_spikes = 5;

// Spaces inside a phrase don't break, so the row wraps only at the " · " separators.
std::string unbroken(std::string text) {
    std::string out;
    // Going byte by byte is fine for UTF-8, since a space byte never occurs inside a longer
    // character.
    for (char c : text) out += c == ' ' ? std::string("\u00A0") : std::string(1, c);
    return out;
}

ImVec4 row_rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1); }

std::string load_bar_tooltip(const app::MachineLoadView& v) {
    std::string tip = fmt::format(
        "The whole computer's CPU — every app, not just OBS — smoothed over the last {}s so one burst cannot move it. "
        "The thin mark is the highest single reading in that time.\n\nThe top bar's \"OBS: … CPU\" is OBS's own share, "
        "which is why it is lower.",
        v.window_secs);
    tip += "\n\nWhich background apps are busy is under Machine ▾, at the right of the banner above.";
    if (v.baseline) {
        const float line = v.baseline->cpu_pct + warn_points;
        if (v.baseline->source == stream_health::LoadSource::FromCleanStreams)
            tip += fmt::format("\n\nThe amber line is {:.0f}%: {:.0f} points above {:.0f}%, the busiest this machine has "
                               "been during a stream at these settings that did not drop frames. A stream that runs "
                               "busier and still does not drop frames moves the line up.",
                               line, warn_points, v.baseline->cpu_pct);
        else
            tip += fmt::format("\n\nThe amber line is {:.0f}%: {:.0f} points above {:.0f}%, the load during the stream at "
                               "these settings that dropped frames.",
                               line, warn_points, v.baseline->cpu_pct);
    } else {
        tip += "\n\nNo stream at these settings is on file yet, so there is no line. The first one you stream sets it.";
    }
    if (v.baseline)
        tip += fmt::format("\n\nSpikes are single readings that reached the line. A few are normal; {} or more means the "
                           "machine is bursting often, even if it is not busy on average.",
                           frequent_spikes);
    // Half the window, because a median follows a new level once about half of its readings are
    // new: a 60s window gives 30s.
    tip += fmt::format("\n\nAfter closing an app, give it about {}s to settle.", v.window_secs / 2);
    return tip;
}

void draw_load_bar(const app::MachineLoadView& v) {
    const ImVec2 size(84, 6);
    const float line_height = ImGui::GetTextLineHeight();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves a full text line so the thin bar can be centred beside the row text. It is also the
    // item the hover test at the end asks about, as draw-list calls submit no item of their own.
    ImGui::Dummy(ImVec2(size.x, line_height));
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 top(at.x, at.y + (line_height - size.y) / 2);
    const ImVec2 bottom(top.x + size.x, top.y + size.y);
    const auto colour = [](int r, int g, int b) { return IM_COL32(r, g, b, 255); };
    draw->AddRectFilled(top, bottom, colour(49, 50, 68), 2);
    // Amber when busier than the baseline allows, grey while a baseline exists but no comparison
    // has been made yet, green otherwise. Green therefore also covers a machine with no baseline
    // at all.
    const ImU32 fill = v.state == stream_health::LoadComparison::BusierNow ? colour(230, 160, 40)
                       : v.state == stream_health::LoadComparison::NotCompared && v.baseline ? colour(108, 112, 134)
                                                                                               : colour(90, 200, 90);
    // Clamped so that an odd reading cannot paint outside the bar: 50% fills 42 of the 84 pixels,
    // and 0% draws nothing.
    const float filled = std::clamp(v.current, 0.0f, 100.0f) / 100 * size.x;
    if (filled > 0) draw->AddRectFilled(top, ImVec2(top.x + filled, bottom.y), fill, 2);
    const auto x_at = [&](float pct) { return top.x + std::clamp(pct, 0.0f, 100.0f) / 100 * size.x; };
    std::optional<float> line;
    if (v.baseline) {
        line = v.baseline->cpu_pct + warn_points;
        // The wide dark stroke goes first and the narrow amber one over it, leaving a dark edge of
        // about one pixel on each side that keeps the line visible on an amber fill.
        draw->AddLine(ImVec2(x_at(*line), top.y - 1), ImVec2(x_at(*line), bottom.y + 1), colour(17, 17, 27), 3.5f);
        draw->AddLine(ImVec2(x_at(*line), top.y - 1), ImVec2(x_at(*line), bottom.y + 1), colour(230, 160, 40), 1.5f);
    }
    if (v.peak) {
        // Compares the unclamped values. With a baseline of 90% the line is 105%, so a peak of
        // 100% stays pale although both marks are drawn at the bar's right end.
        const ImU32 mark = line && *v.peak >= *line ? colour(230, 160, 40) : colour(186, 194, 222);
        draw->AddLine(ImVec2(x_at(*v.peak), top.y), ImVec2(x_at(*v.peak), bottom.y), mark, 1.0f);
    }
    const std::string tip = load_bar_tooltip(v);
    app::ui::record_item({"load-bar", "load-bar", true, tip, fmt::format("{:.0f}", v.current)});
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tip.c_str());
}

}  // namespace

namespace app {

MachineLoadExtras machine_load_extras(const MachineLoadFacts& f) {
    MachineLoadExtras extras;
    // Without a median there is no bar and no quiet note, but the assessment below still runs, as
    // it needs only the history and the setup.
    if (auto median = f.window.median()) {
        MachineLoadView view;
        view.current = median->cpu_pct;
        view.peak = f.window.max_value();
        view.baseline = stream_health::expected_load(f.history, f.setup);
        view.streams = stream_health::comparable_count(f.history, f.setup);
        view.window_secs = f.window.samples.size() * seconds_per_sample;
        view.state = f.comparison;
        // Spikes are counted against the line, so they are left empty without a baseline, and also
        // while their frequency is not judged.
        if (view.baseline && f.spikes_frequent) view.spikes = LoadSpikes{f.spikes, *f.spikes_frequent};
        extras.load_bar = view;
        // Bursts the median hides: the row's amber count says how many, the note what they mean.
        if (view.spikes && view.spikes->frequent && view.state != stream_health::LoadComparison::BusierNow)
            extras.quiet_note = fmt::format(
                "Bursting often: {} of the last {} readings reached the line, though the machine is not busy on "
                "average. Machine ▾ shows which apps are busy.",
                view.spikes->count, f.window.samples.size());
    }
    // Any outcome other than NoTrouble offers its worst stream for setting aside. Advice is
    // narrower: the outcome must be Failed and the video settings known.
    const auto assessment = stream_health::assess(f.history, f.setup);
    if (assessment.outcome != stream_health::Outcome::NoTrouble && assessment.worst)
        extras.set_aside = assessment.worst->ended;
    if (f.video_known && assessment.outcome == stream_health::Outcome::Failed && assessment.worst)
        extras.advice = stream_health::advice(f.setup, *assessment.worst);
    return extras;
}

std::string load_row_text(const MachineLoadView& v) {
    const std::string machine = unbroken(fmt::format("machine {:.0f}%", v.current));
    // This test comes before the one for a missing baseline and needs a baseline itself, so a
    // machine with no history reads "no stream at these settings yet" instead of "measuring…"
    // without end.
    if (v.state == stream_health::LoadComparison::NotCompared && v.baseline) return machine + " · measuring…";
    if (!v.baseline) return machine + " · " + unbroken("no stream at these settings yet");
    const float base = v.baseline->cpu_pct;
    // A failed stream's load is worded as where frames dropped; otherwise the count picks the
    // wording, so 35% over 3 streams gives "no drops up to 35% (3 streams)".
    const std::string reference =
        v.baseline->source == stream_health::LoadSource::FromFailedStream ? fmt::format("dropped frames at {:.0f}%", base)
        : v.streams == 1 ? fmt::format("no drops at {:.0f}% (1 stream)", base)
                         : fmt::format("no drops up to {:.0f}% ({} streams)", base, v.streams);
    return machine + " · " + unbroken(reference) + " · " + unbroken(fmt::format("warns at {:.0f}%", base + warn_points));
}

// Kept apart from load_row_text so that the count can have its own colour. It brings its own
// separator, and the no-break space keeps number and word on one line.
std::string spike_text(const MachineLoadView& v) {
    if (!v.spikes || v.spikes->count == 0) return {};
    return fmt::format(" · {}\u00A0spike{}", v.spikes->count, v.spikes->count == 1 ? "" : "s");
}

std::optional<std::int64_t> stream_settings_row_extras(const std::string& title, const MachineLoadExtras& extras) {
    // The title is the only link to the row, so rewording it where the row is made must be matched
    // here, or the extras silently disappear.
    if (title != "Stream settings vs. this machine") return std::nullopt;
    std::optional<std::int64_t> clicked;
    ImGui::Indent(18);
    if (extras.load_bar) {
        ImGui::PushID("load-bar");
        draw_load_bar(*extras.load_bar);
        ImGui::SameLine(0, 4);
        ImGui::PushTextWrapPos(0.0f);
        ui::text(load_row_text(*extras.load_bar), row_rgb(166, 173, 200), fonts::TextStyle::Small);
        if (const auto spikes = spike_text(*extras.load_bar); !spikes.empty()) {
            // No spacing, because the spike text already starts with its separator.
            ImGui::SameLine(0, 0);
            const bool frequent = extras.load_bar->spikes->frequent;
            ui::text(spikes, frequent ? row_rgb(230, 160, 40) : row_rgb(166, 173, 200), fonts::TextStyle::Small);
        }
        ImGui::PopTextWrapPos();
        ImGui::PopID();
    }
    if (extras.quiet_note) {
        ImGui::PushID("quiet-note");
        ImGui::PushTextWrapPos(0.0f);
        ui::weak_text(*extras.quiet_note, fonts::TextStyle::Small);
        ImGui::PopTextWrapPos();
        ImGui::PopID();
    }
    if (extras.set_aside) {
        ImGui::PushID("set-aside");
        if (ui::button("Don't count this stream", true,
                       "A test, a one-off, or a cause you have since fixed: leave this stream out of Preflight. Machine ▾ "
                       "can count it again."))
            clicked = extras.set_aside;
        ImGui::PopID();
    }
    ImGui::Unindent(18);
    return clicked;
}

}  // namespace app
