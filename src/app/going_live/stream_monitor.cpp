// The Stream Monitor's content: the quality figure, the stage that holds it down, each stage's
// figure with its history graph and worst dip, and the notes under them.
#include "app/going_live/stream_monitor.h"

#include "app/ui/widgets.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

namespace {

// Turns a StreamMonitorModel into the monitor's texts, colours and widgets. stream_monitor_content
// first drops figures that are not finite, asks overall_figure for the total, then walks
// monitor_stages once and draws a row for each stage from the helpers above it. The table's order
// is both the drawing order and the tie rule in holding_text. The limit of 85 ties the parts
// together: the graph's guide, the dips, the holding text and the top colour band use the same
// number, so they have to change together. No state is kept between calls.
struct StageInfo {
    Stage stage;
    const char* name;
    const char* lower;
    double weight;
};
// The weights are only printed on the detail lines. The total comes from overall_figure, so a new
// weight here changes the text and not the figure.
constexpr std::array<StageInfo, 3> monitor_stages{{{Stage::Render, "Rendering", "rendering", 30},
                                           {Stage::Encoder, "Encoder", "encoder", 30},
                                           {Stage::Upload, "Upload", "upload", 40}}};

// An empty result means the stage was not measured. The return after the switch also catches a
// Stage value without a case, which would then show as not measured.
std::optional<double> figure_of(const StageFigures& figures, Stage stage) {
    switch (stage) {
    case Stage::Render: return figures.render;
    case Stage::Encoder: return figures.encoder;
    case Stage::Upload: return figures.upload;
    }
    return std::nullopt;
}

std::optional<double> reading_of(const stream_health::FigureReading& reading, Stage stage) {
    switch (stage) {
    case Stage::Render: return reading.render;
    case Stage::Encoder: return reading.encoder;
    case Stage::Upload: return reading.upload;
    }
    return std::nullopt;
}

// Makes NaN and infinity look like a missing value, so that callers have one test. A NaN fails
// both comparisons in figure_colour and would otherwise get the colour of a good figure.
std::optional<double> finite(std::optional<double> value) {
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

// The 140 × 18 history: a faint background, a guide at 85, and the stage's figures joined.
void history_graph(const std::deque<stream_health::FigureReading>& readings, Stage stage) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = 140, height = 18;
    // Reserves the graph's area in the layout. The draw list calls below don't move the cursor, so
    // without this the next item would land on top of the graph.
    ImGui::Dummy(ImVec2(width, height));
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + width, at.y + height), ImGui::GetColorU32(colors::rgb(0x313244, 0.5f)), 3);
    // Screen y grows downwards, so heights are taken from the bottom edge: 85 lies 15.3 up, which
    // is 2.7 below the top.
    const float guide = at.y + height - height * 0.85f;
    draw->AddLine(ImVec2(at.x, guide), ImVec2(at.x + width, guide), ImGui::GetColorU32(colors::rgb(0x585b70, 0.8f)), 1);
    const std::size_t n = readings.size();
    // One reading makes no line, and n - 1 is a divisor below.
    if (n < 2) return;
    std::vector<ImVec2> line;
    // Draws the points gathered since the last gap and starts over. A lone point between two gaps
    // draws nothing.
    auto flush = [&] {
        if (line.size() >= 2)
            draw->AddPolyline(line.data(), static_cast<int>(line.size()), ImGui::GetColorU32(colors::rgb(0x89b4fa)), 0, 1.5f);
        line.clear();
    };
    for (std::size_t k = 0; k < n; ++k) {
        const auto figure = finite(reading_of(readings[k], stage));
        // An unmeasured reading ends the line here, so the graph shows a gap instead of joining
        // its neighbours.
        if (!figure) {
            flush();
            continue;
        }
        // Spread by index, not by time: three readings sit at 0, 70 and 140, and the newest end of
        // the history always touches the right edge.
        const float x = at.x + static_cast<float>(k) * width / static_cast<float>(n - 1);
        const float y = at.y + height - height * static_cast<float>(std::clamp(*figure, 0.0, 100.0)) / 100;
        line.emplace_back(x, y);
    }
    flush();
}

}  // namespace

// Works on its own copy, so the model keeps the raw figures. It has to run before overall_figure
// and holding_text for both to judge the same set.
StageFigures measured_only(StageFigures figures) {
    figures.render = finite(figures.render);
    figures.encoder = finite(figures.encoder);
    figures.upload = finite(figures.upload);
    return figures;
}

// Names the lowest measured stage, but only when the total and that stage are both below 85.
// Render 90, encoder 70 and upload 80 with a total of 78 give "held down by the encoder"; with a
// total of 85 or more the neutral text is returned whatever the stages say.
std::string holding_text(const StageFigures& figures, double overall) {
    if (overall < 85) {
        // On equal figures upload wins over encoder, and either over rendering.
        std::optional<std::pair<double, const char*>> lowest;
        // The `<=` lets a later table entry replace an equal one, so reordering monitor_stages
        // would change which stage is named.
        for (const auto& info : monitor_stages)
            if (const auto figure = figure_of(figures, info.stage); figure && (!lowest || *figure <= lowest->first))
                lowest = std::pair(*figure, info.lower);
        if (lowest && lowest->first < 85) return fmt::format("held down by the {}", lowest->second);
    }
    return "nothing is holding this back";
}

// The limits belong to the upper band: exactly 60 is already the middle colour and exactly 85 the
// top one.
std::uint32_t figure_colour(double figure) {
    if (figure < 60) return 0xf38ba8;
    if (figure < 85) return 0xfab387;
    return 0xa6e3a1;
}

// Inserts from the right, so positions still to come stay valid: 1234567 becomes 1234,567 at 4,
// then 1,234,567 at 1. The signed index ends the loop at once for three digits or fewer.
std::string grouped_number(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// Readings of 90, 70, 60, 88, 65 hold two runs, one with a low of 60 over 4 s and one with a low
// of 65 over 2 s; the first is returned. Depth decides, not length, and an unmeasured reading ends
// a run just as a good one does.
std::optional<StageDip> worst_dip(const std::deque<stream_health::FigureReading>& readings, Stage stage) {
    std::optional<StageDip> worst, run;
    auto close = [&] {
        // The strict `<` keeps the earlier run when two have the same low.
        if (run && (!worst || run->low < worst->low)) worst = run;
        run.reset();
    };
    for (const auto& reading : readings) {
        const auto figure = finite(reading_of(reading, stage));
        if (!figure || *figure >= 85) {
            close();
            continue;
        }
        if (!run) run = StageDip{*figure, 0, 0};
        run->low = std::min(run->low, *figure);
        // Each reading stands for 2 s, the interval of the statistics samples; history_minutes
        // counts on the same step.
        run->secs += 2;
        run->frames_lost += reading.frames_lost;
    }
    // Closes a run that lasts to the newest reading, otherwise a dip still going on would not be
    // reported.
    close();
    return worst;
}

// Whole-number division drops the rest: 150 readings are 5 minutes, 59 are 1, and none also gives
// 1.
std::uint64_t history_minutes(std::size_t readings) { return std::max<std::uint64_t>(readings * 2 / 60, 1); }

std::string render_detail(const StreamMonitorModel& model) {
    if (!model.render_ms) return "no render time reported";
    // The measured rate is only the fallback; OBS's configured rate replaces it when both of its
    // parts are non-zero.
    double fps = model.rates.active_fps;
    if (model.video && model.video->fps_numerator != 0 && model.video->fps_denominator != 0)
        fps = static_cast<double>(model.video->fps_numerator) / model.video->fps_denominator;
    // A rate of 60000/1001 gives a budget of 16.7 ms. The floor of 1 keeps an fps of 0 from
    // dividing by zero and shows 1000 ms instead.
    const double budget = 1000 / std::max(fps, 1.0);
    const std::string canvas =
        model.video ? fmt::format("{}×{}", model.video->width, model.video->height) : std::string("canvas unknown");
    return fmt::format("{:.1f}ms per frame of a {:.1f}ms budget · {}", *model.render_ms, budget, canvas);
}

std::string encoder_detail(const StreamMonitorModel& model) {
    return fmt::format("{:.2f}% of frames lost encoding", model.rates.encode_loss_pct);
}

std::string upload_detail(const StreamMonitorModel& model) {
    if (!model.streaming) return "not streaming — nothing to measure";
    // Congestion is held as a fraction, so 0.25 is printed as 25%.
    return fmt::format("{} / {} frames dropped · congestion {:.0f}% · {:.0f} kbps", grouped_number(model.skipped_frames),
                       grouped_number(model.total_frames), model.rates.congestion * 100.0, model.rates.kbps);
}

bool stream_monitor_content(const StreamMonitorModel& model) {
    const auto figures = measured_only(model.figures);
    const auto overall = overall_figure(figures);
    bool report = false;
    if (!overall) {
        ui::text("Nothing measured yet — connect to OBS.");
    } else {
        // The figure at 32 points: the heading face scaled up.
        ImGui::SetWindowFontScale(32 / fonts::style_size(fonts::TextStyle::Heading));
        ui::text(fmt::format("{:.0f}%", *overall), colors::rgb(figure_colour(*overall)), fonts::TextStyle::Heading);
        // The scale stays with the window until it is set back, so everything below would be drawn
        // large without this.
        ImGui::SetWindowFontScale(1);
        // Refers to the last item drawn, so it must be read before anything else is placed after
        // the big figure.
        const float figure_bottom = ImGui::GetItemRectMax().y;
        ImGui::SameLine();
        // Lifts the small text so that it ends 6 above the big figure's bottom edge instead of
        // starting level with its top.
        ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, figure_bottom - ImGui::GetTextLineHeight() - 6));
        ui::text(holding_text(figures, *overall));
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::Separator();
        ImGui::Dummy(ImVec2(0, 4));
        for (const auto& info : monitor_stages) {
            ImGui::PushID(info.lower);
            const auto figure = figure_of(figures, info.stage);
            const float left = ImGui::GetCursorPosX();
            ui::text(info.name);
            ImGui::SameLine(left + 90);
            if (figure) ui::text(fmt::format("{:.0f}%", *figure), colors::rgb(figure_colour(*figure)));
            else ui::weak_text("not measured");
            ImGui::SameLine(left + 190);
            history_graph(model.readings, info.stage);
            const auto dip = worst_dip(model.readings, info.stage);
            // A dip is shown only when it went more than 1 point below the current figure: at 70 a
            // low of 69.5 is left out and a low of 60 is shown. A stage without a current figure
            // shows none, even with dips in its history.
            if (figure && dip && dip->low < *figure - 1) {
                ImGui::SameLine();
                ui::text(stream_health::stage_dip_text(dip->low, dip->secs, dip->frames_lost),
                         colors::rgb(figure_colour(dip->low)));
            }
            const std::string detail = info.stage == Stage::Render    ? render_detail(model)
                                       : info.stage == Stage::Encoder ? encoder_detail(model)
                                                                      : upload_detail(model);
            ImGui::SetCursorPosX(left + 90);
            ui::weak_text(fmt::format("{} · weight {:.0f}", detail, info.weight));
            ImGui::PopID();
        }
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::Separator();
        // Position 0 wraps at the window's edge; the pop below has to match it on the same path.
        ImGui::PushTextWrapPos(0.0f);
        ui::weak_text("The figure is weighted, then held to within 15 points of the worst of the three — so one part "
                      "failing can never hide behind two healthy ones.",
                      fonts::TextStyle::Small);
        if (model.dip_summary) {
            ImGui::Dummy(ImVec2(0, 2));
            ui::text(*model.dip_summary, std::nullopt, fonts::TextStyle::Small);
        }
        if (!figures.upload)
            ui::weak_text("The upload is only measurable while streaming. Until then this figure covers the machine only.",
                          fonts::TextStyle::Small);
        ui::weak_text(fmt::format("Rates over the last {:.0f}s; the graphs cover the last {} readings, about {} minutes.",
                                  model.rates.window_secs, model.readings.size(), history_minutes(model.readings.size())),
                      fonts::TextStyle::Small);
        ImGui::PopTextWrapPos();
    }
    ImGui::Dummy(ImVec2(0, 6));
    // Stands outside the branch above, so the report can be opened with nothing measured.
    if (ui::button("Stream Health Report…", true, "What fell behind since Korvane started, and what to change"))
        report = true;
    return report;
}

}  // namespace app
