// The destinations panel's Show view: the steps of every show for one site. Select it, open its
// page, test it, and say whether the test showed there.
#include "app/going_live/destination_panel_views.h"

#include "app/ui/text_fit.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "destinations/rules.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app {

namespace {

namespace c = destination_colours;


// The cursor is read before the number is drawn, so what follows starts 18 from the row's left
// whatever the digit's width.
void step_number(const char* number) {
    ImGui::AlignTextToFramePadding();
    const ImVec2 at = ImGui::GetCursorPos();
    ui::text(number, colors::rgb(c::step));
    ui::same_line_at(at.x + 18);
}

// One line, cut with "…" to the room left in the row.
void fitted_text(const std::string& text, std::uint32_t rgb, const char* hover = nullptr) {
    // The framed area keeps a 12-point margin on the right, where its text wraps.
    const float room = std::max(ImGui::GetContentRegionAvail().x - 12, 20.0f);
    // Measured with the font in use at the call, so the cut fits what is drawn. A caller whose
    // text may be cut can pass the whole of it as the hover.
    ui::text(elide_to_width(text, room, measure_with(ImGui::GetFont())), colors::rgb(rgb), fonts::TextStyle::Body, hover);
}

// Takes the same 22 off again after drawing, so the next step lines up with the ones before.
void indented(const std::function<void()>& draw) {
    ImGui::Indent(22);
    draw();
    ImGui::Unindent(22);
}

}  // namespace

// Changes nothing in the site itself: d is const, and each click is left in asked for the caller.
// The flags in view decide what the steps show, so a click alters the drawing only once the caller
// has acted on it.
void destination_show_view(const show::Destination& d, bool editable, const PanelView& view, DestinationRequests& asked) {
    // Selection.
    bool in_show = view.in_show;
    ImGui::BeginDisabled(!editable);
    // The box works on a copy, and the request is set only when it is clicked. An untouched box
    // therefore asks for nothing, rather than repeating the present state.
    if (ui::checkbox("Selected for this show", in_show, "Goes live at Start Stream; saved with the show"))
        asked.in_show = in_show;
    ImGui::EndDisabled();
    asked.areas["dest_in_show"] = last_item_area();
    if (!view.set_up) {
        ImGui::SameLine();
        ui::text("⚠ finish its Setup first", colors::rgb(c::warning));
    }
    ImGui::Dummy(ImVec2(0, 4));

    // 1: the site's page.
    step_number("1");
    const auto prompt = page_prompt(d.platform);
    const std::string page_label = fmt::format("{} ↗", prompt.button);
    // The page is tested again beside the press because the next line dereferences it, which must
    // not happen while it is empty.
    if (ui::button(page_label, view.page.has_value(), view.page ? nullptr : "Set its page in Setup") && view.page)
        asked.open_page = *view.page;
    asked.areas["dest_page"] = last_item_area();
    ImGui::SameLine();
    fitted_text(std::string(prompt.hint), c::hint);

    // 2: the test.
    const ImVec2 test_top = ImGui::GetCursorScreenPos();
    step_number("2");
    if (!view.test_running) {
        const bool enabled = editable && view.set_up && !view.other_test_running;
        // The reasons are tried in order, so the hover names one cause. Another site's running
        // test comes before an unfinished Setup, and "Not while streaming" is what remains when
        // the view isn't editable.
        const char* hover = enabled ? "Sends Korvane's test card for a minute: ▭ first, then ▯ once it's steady"
                            : view.other_test_running ? "Another site's test is running"
                            : editable                ? "Finish its Setup first"
                                                      : "Not while streaming";
        if (ui::button("Test this site", enabled, hover)) asked.test = TestRequest::Start;
        asked.areas["dest_test"] = last_item_area();
        // An empty text means there are no shapes to name, and the hint is left out.
        if (const auto shapes = test_shapes_text(d); !shapes.empty()) {
            ImGui::SameLine();
            fitted_text(fmt::format("{}, a minute of the test card", shapes), c::hint);
        }
    } else {
        if (ui::button("Stop test")) asked.test = TestRequest::Stop;
        asked.areas["dest_stop"] = last_item_area();
        ImGui::SameLine();
        ui::text(fmt::format("{} s left", view.seconds_left), colors::rgb(c::hint));
    }
    if (view.send_prompt) {
        indented([&] {
            ImGui::AlignTextToFramePadding();
            ui::text(fmt::format("⚠ {} shows the test to its audience", d.name), colors::rgb(c::warning));
            ImGui::SameLine();
            // Sends StartConfirmed, not Start, so the caller can tell an answered warning from a
            // first press.
            if (ui::button("Send it")) asked.test = TestRequest::StartConfirmed;
            ImGui::SameLine();
            if (ui::button("Cancel##send_prompt")) asked.test = TestRequest::CloseWarning;
        });
    }
    if (view.test_running) {
        indented([&] {
            for (const auto& line : view.test_lines) fitted_text(line, c::hint);
        });
        // Taken after the lines are drawn, so the area runs from the top of step 2 to below the
        // last line. It is noted only while a test is running.
        const float width = ImGui::GetContentRegionAvail().x;
        asked.areas["dest_testing"] = {test_top.x, test_top.y, test_top.x + width, ImGui::GetCursorScreenPos().y};
    } else if (view.outcome) {
        // The whole outcome is also the hover, since the line itself may be cut to fit.
        indented([&] { fitted_text(view.outcome->text, view.outcome->good ? c::good : c::warning, view.outcome->text.c_str()); });
    }

    // 3: whether it showed.
    step_number("3");
    // The open question comes before the ready mark: if both are set, the question is shown and
    // can be answered again.
    if (view.showed_prompt) {
        // A bandwidth test isn't shown by the site, so asking whether it appeared would make no
        // sense; the wording changes, but the same two answers follow.
        const bool bandwidth = destinations::effective_test_mode(d) == show::TestMode::BandwidthTest;
        ui::text(bandwidth ? fmt::format("{} doesn't show a bandwidth test: the figures above are the check.", d.name)
                           : fmt::format("Did {} show it?", d.name));
        ImGui::SameLine();
        if (ui::button("✓ Ready")) asked.test = TestRequest::Showed;
        asked.areas["dest_ready"] = last_item_area();
        ImGui::SameLine();
        if (ui::button("Not yet")) asked.test = TestRequest::NotShowed;
    } else if (view.ready) {
        ui::text(fmt::format("✓ {} is ready: on to the next site", d.name), colors::rgb(c::good));
    } else {
        ui::text("after the test, say whether it showed", colors::rgb(c::hint));
    }
}

}  // namespace app
