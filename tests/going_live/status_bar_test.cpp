// The status bar's indicators by their readings: the OBS load indicator's text, colour and
// reason, what disconnection hides, the internet, memory, MIDI and the stacked audio sources.
#include "app/going_live/status_bar.h"

#include <gtest/gtest.h>

using app::BarColour;
using app::StatusBarModel;
using stream_health::StreamVerdict;

namespace {

// Gives a connected OBS whose readings print as "34% CPU · 30 FPS": 33.6 rounds to 34 and 29.97 to
// 30. Everything not set here keeps the model's defaults, and several tests read those defaults on
// purpose.
StatusBarModel connected(StreamVerdict verdict = StreamVerdict::Fine, std::uint8_t severity = 0) {
    StatusBarModel m;
    m.obs_connected = true;
    m.cpu_usage = 33.6;
    m.active_fps = 29.97;
    m.rates.verdict = verdict;
    m.rates.severity = severity;
    m.rates.window_secs = 30;
    return m;
}

app::SteadinessReading measured(std::uint8_t score) {
    app::SteadinessReading s;
    s.state = app::SteadinessReading::State::Measured;
    s.score = score;
    return s;
}

// The indicator whose text begins with `start`, or none.
std::optional<app::StatusIndicator> find(const StatusBarModel& m, std::string_view start) {
    // The mark at the front belongs to the text, so "● OBS" and "⚠ OBS" find different indicators.
    // The first match in row order wins, and it is returned as a copy because the list lives only
    // as long as the loop.
    for (const auto& i : app::status_indicators(m))
        if (i.text.starts_with(start)) return i;
    return std::nullopt;
}

}  // namespace

TEST(StatusBar, TheObsLoadIndicator) {
    // 79 and 80 stand on the two sides of the steadiness limit: 79 brings up the warning, 80
    // leaves the row without one.
    auto uneven = connected();
    uneven.steadiness = measured(79);
    auto steady = connected();
    steady.steadiness = measured(80);
    // A low disk raises the alarm colour at severity 2 but adds no reason after the FPS. The score
    // of 90 is above the steadiness limit, so the indicator comes from the verdict alone.
    auto disk = connected(StreamVerdict::DiskLow, 2);
    disk.steadiness = measured(90);
    // A row without text means that no load indicator may appear. Its colour is never compared,
    // because the loop moves on before that check.
    const struct {
        StatusBarModel model;
        std::optional<std::string> text;
        BarColour colour;
    } cases[] = {
        {connected(), std::nullopt, BarColour::Good},
        {steady, std::nullopt, BarColour::Good},
        {uneven, "⚠ OBS · stream uneven (79/100)", BarColour::Warning},
        {connected(StreamVerdict::RenderBehind, 1), "⚠ OBS: 34% CPU · 30 FPS · GPU behind", BarColour::Warning},
        {connected(StreamVerdict::EncodeBehind, 2), "⚠ OBS: 34% CPU · 30 FPS · encoder behind", BarColour::Alarm},
        {connected(StreamVerdict::UploadBehind, 1), "⚠ OBS: 34% CPU · 30 FPS · upload behind", BarColour::Warning},
        {disk, "⚠ OBS: 34% CPU · 30 FPS", BarColour::Alarm},
    };
    for (const auto& c : cases) {
        const auto found = find(c.model, "⚠ OBS");
        // Comparing presence first keeps the later dereferences valid: past the next line both the
        // indicator and the expected text exist.
        ASSERT_EQ(found.has_value(), c.text.has_value()) << c.text.value_or("none");
        if (!found) continue;
        EXPECT_EQ(found->text, *c.text);
        EXPECT_EQ(found->colour, c.colour) << *c.text;
        // The tooltip opens with the same CPU and FPS figures in every row, even the uneven one,
        // whose own text leaves them out.
        EXPECT_TRUE(found->tooltip.starts_with("OBS: 34% CPU · 30 FPS · this computer's memory ")) << found->tooltip;
    }
    // Disconnected: the last readings don't show.
    auto gone = connected(StreamVerdict::RenderBehind, 2);
    // Verdict and severity 2 stay in the model, so the flag alone has to hide the warning and turn
    // the dot to "Disconnected".
    gone.obs_connected = false;
    EXPECT_FALSE(find(gone, "⚠ OBS"));
    EXPECT_EQ(find(gone, "● OBS")->text, "● OBS Disconnected");
    EXPECT_EQ(find(gone, "● OBS")->colour, BarColour::Bad);
}

TEST(StatusBar, TheObsTooltipSaysTheWindowAndTheSession) {
    auto m = connected(StreamVerdict::RenderBehind, 1);
    // The loss in the current window (3) differs from the session's worst (3.5), so a tooltip that
    // mixed up the two would not match.
    m.rates.render_loss_pct = 3;
    m.memory_used_mb = 4000;
    m.memory_total_mb = 16000;
    m.worst_render_pct = 3.5;
    const auto tip = find(m, "● OBS Connected")->tooltip;
    // The whole text is compared, blank lines between the sections included. "Last 30s" comes from
    // the window_secs set in connected(), and the fields left alone show as zeros or as "not
    // streaming".
    EXPECT_EQ(tip, "OBS: 34% CPU · 30 FPS · this computer's memory 4000/16000 MB\n\n"
                   "Your GPU is behind — 3.0% of frames lost rendering. This affects the preview and the recording as "
                   "well as viewers.\n\nSteadiness: not streaming.\n\n"
                   "Last 30s: 3.0% lost rendering, 0.0% lost encoding, congestion 0%.\n"
                   "Session worst: 3.5% render, 0.0% encode, 0% congestion.\n"
                   "Lifetime totals — render 0/0 skipped, output 0/0 skipped, OBS memory 0 MB");
}

TEST(StatusBar, InternetMemoryMidiAndStackedAudio) {
    auto m = connected();
    // connected() does not touch the internet fields, so this reads the model's default, which
    // shows as reachable.
    EXPECT_EQ(find(m, "● Internet")->tooltip, "Reachable as of the last check (every 15s).");
    m.internet_reachable = false;
    EXPECT_EQ(find(m, "● No Internet")->colour, BarColour::Bad);

    // A total of 1000 makes the limit easy to read: 849 is 84.9% and stays quiet, 850 is exactly
    // 85% and warns.
    m.memory_total_mb = 1000;
    m.memory_used_mb = 849;
    EXPECT_FALSE(find(m, "⚠ Memory low"));
    m.memory_used_mb = 850;
    EXPECT_EQ(find(m, "⚠ Memory low")->text, "⚠ Memory low: 850/1000 MB");

    EXPECT_FALSE(find(m, "○ MIDI") || find(m, "● MIDI"));  // switched off: nothing at all
    // Enabled but without a device, MIDI shows a hollow mark and waits; naming a device below
    // turns it into the filled one.
    m.midi_enabled = true;
    EXPECT_EQ(find(m, "○ MIDI waiting")->colour, BarColour::Warning);
    m.midi_device = "nanoKONTROL2";
    EXPECT_EQ(find(m, "● MIDI")->tooltip, "Connected: nanoKONTROL2");

    m.stacked_in_preview = 2;
    EXPECT_EQ(find(m, "🔊")->text, "🔊⚠ Preview: 2 audio sources");
    // With both counts set, the two parts share one indicator and "audio sources" is said once, at
    // the end. A count of 0 drops its part, as the preview's does below.
    m.stacked_on_program = 3;
    const auto both = find(m, "🔊");
    EXPECT_EQ(both->text, "🔊⚠ Preview: 2 · Program: 3 audio sources");
    EXPECT_TRUE(both->button);
    m.stacked_in_preview = 0;
    EXPECT_EQ(find(m, "🔊")->text, "🔊⚠ Program: 3 audio sources");
    EXPECT_EQ(app::status_indicators(m).back().text, "🔊⚠ Program: 3 audio sources");  // last in the row
}

TEST(StatusBar, AnObsThatDoesntAnswerIsNotShownAsConnected) {
    auto m = connected();
    // obs_connected is still true here, so the silence has to win over the flag; clearing it
    // brings "Connected" back.
    m.obs_silent_secs = 7;
    auto silent = find(m, "● OBS");
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->text, "● OBS not answering (7 s)");
    EXPECT_EQ(silent->colour, BarColour::Alarm);
    EXPECT_FALSE(find(m, "● OBS Connected"));
    m.obs_silent_secs.reset();
    EXPECT_TRUE(find(m, "● OBS Connected"));
}

// The internet dot is green only on a check's word: with the check switched off, or before its
// first answer, it says it doesn't know.
TEST(StatusBar, TheInternetDotTellsWhatTheCheckKnows) {
    struct Case {
        std::optional<bool> reachable;
        bool off;
        const char* text;
        BarColour colour;
    };
    // In the last row the check is off while an earlier answer of true is still held. The switch
    // wins, so an old answer does not keep the dot green.
    const Case cases[] = {
        {true, false, "● Internet", BarColour::Good},
        {false, false, "● No Internet", BarColour::Bad},
        {std::nullopt, false, "○ Internet: checking…", BarColour::Muted},
        {std::nullopt, true, "○ Internet not checked", BarColour::Muted},
        {true, true, "○ Internet not checked", BarColour::Muted},
    };
    for (const auto& c : cases) {
        auto m = connected();
        m.internet_reachable = c.reachable;
        m.internet_check_off = c.off;
        // Collecting every text that mentions the internet catches a second dot beside the right
        // one, which find() would miss because it stops at the first match.
        std::vector<std::string> internet;
        for (const auto& i : app::status_indicators(m))
            if (i.text.find("Internet") != std::string::npos) internet.push_back(i.text);
        ASSERT_EQ(internet, std::vector<std::string>{c.text}) << c.text;
        EXPECT_EQ(find(m, c.text)->colour, c.colour) << c.text;
    }
}
