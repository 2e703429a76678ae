// ui shot-editor: the draft face's source chooser over a draft (a Video draft unless a fixture
// says otherwise), with presses and typing replayed and the open-file dialog answered by
// --file-dialog; the draft is printed whenever a frame changed it.
#include "ui_panels.h"

#include "panel_show.h"

#include "app/build/draft_browse.h"
#include "app/ui/edit_commits.h"
#include "app/harness/panel_runner.h"
#include "app/ui/properties_source_tab.h"
#include "app/ui/source_chooser.h"
#include "input_file.h"
#include "show_records/source_kinds.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

// The enumerator's value is used as an index into the JSON name table, so the table needs an entry
// for each kind at that position.
std::string kind_name(show::SourceType kind) {
    return std::string(json::Enum<show::SourceType>::names[static_cast<std::size_t>(kind)]);
}


// The fixture: {"kind": "Video", "kind_chosen": true, "name": "", "source_ref": "", "layer": "Clips"};
// with "existing": true (and "words" for a lower third) it is a shot already in the show.
korvane::Result<std::pair<app::ShotDraft, std::string>> draft_from(const std::string& text) {
    auto object = fixture_object(text);
    if (!object) return korvane::fail(object.error());
    const auto& j = *object;
    app::ShotDraft draft;
    draft.kind_chosen = true;
    std::string layer = "Clips";
    // A missing field takes its default, but value() throws when a field is present with another
    // type, such as "kind_chosen": "yes"; the catch turns that into an ordinary failure. A kind
    // that is a string but names nothing known fails earlier, with its own message.
    try {
        const auto kind = j.value("kind", std::string("Video"));
        const auto parsed = source_kind_named(kind);
        if (!parsed) return korvane::fail(fmt::format("\"{}\" is no kind of shot", kind));
        draft.shot.source_type = *parsed;
        draft.kind_chosen = j.value("kind_chosen", true);
        draft.shot.name = j.value("name", std::string());
        draft.shot.source_ref = j.value("source_ref", std::string());
        layer = j.value("layer", layer);
    } catch (const nlohmann::json::exception&) {
        return korvane::fail("a field has the wrong type");
    }
    return std::pair{std::move(draft), layer};
}

// One replayed input. Press holds a label and Type holds LABEL=TEXT; keeping both in one list
// preserves their order on the command line.
struct Step {
    enum class Kind { Press, Type } kind;
    std::string text;
};

// An existing shot's Source tab with the commit rule on a clock that moves `step` per frame:
// each typed text goes in one character a frame with its field holding the focus (the tool
// stands in for the keyboard), then frames follow as the rule asks for repaints. Each commit is
// printed with the clock and its flags.
int existing_shot(app::Shot shot, const std::vector<Step>& steps, std::chrono::milliseconds step,
                  const std::optional<std::string>& png) {
    PanelRunner runner(420, 400, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::Recorder drawn;
    app::ui::SourceTabFacts facts;
    app::EditCommitState commits;
    // The clock is invented and moves only when this function advances it, so the printed times
    // don't depend on how fast the tool runs. With a step of 16 ms the first frame is at 0 ms and
    // the third typed character at 48 ms.
    const auto start = app::Clock::time_point{} + std::chrono::hours(1);
    auto now = start;
    bool typing = false;
    std::optional<std::chrono::milliseconds> repaint;
    auto frame = [&] {
        // The copy taken before drawing is how an edit is noticed: if the tab changed the shot,
        // dirty is set, and this has to happen before edit_commit_step looks at the state in the
        // same frame.
        const auto before = shot;
        runner.frame([&] {
            app::ui::SourceTabRequests requests;
            app::ui::properties_source_tab(shot, facts, requests);
        }, drawn);
        if (!(before == shot)) commits.dirty = true;
        const auto focus = typing ? app::EditFocus::Words : app::EditFocus::None;
        const auto out = app::edit_commit_step(commits, shot, focus, false, now);
        // Replaced on every frame, so an empty answer from the rule is what ends the trailing loop
        // below.
        repaint = out.repaint_after;
        const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
        if (out.commit)
            fmt::print("commit at={}ms geometry_changed={} stack_changed={} words={}\n", at, out.commit->geometry_changed,
                       out.commit->stack_changed, shot.lower_third_text);
    };
    frame();
    for (const auto& s : steps) {
        const auto eq = s.text.find('=');
        // Only typing is replayed on this path; presses are passed over.
        if (s.kind != Step::Kind::Type || eq == std::string::npos) continue;
        const auto field = s.text.substr(0, eq);
        typing = true;
        for (char c : s.text.substr(eq + 1)) {
            // The recorder is given the field's whole new text, not a single key, so each
            // character is appended to what the shot holds by now. Typing "xy" after "Ana" sends
            // "Anax" and then "Anaxy", provided the first frame stored its text in the shot.
            drawn.type[field] = shot.lower_third_text + std::string(1, c);
            now += step;
            frame();
        }
    }
    // With no more keys the field still has the focus; the repaints the rule asks for follow.
    for (int i = 0; i < 10 && repaint; ++i) {
        now += *repaint;
        frame();
    }
    if (png && !runner.write_png()) return 1;
    return 0;
}

}  // namespace

// Reads the arguments, then takes one of two paths: a fixture with "existing": true goes to
// existing_shot, anything else runs the source chooser over a draft. Bad arguments return 2, and
// failures while reading, drawing or replaying return 1.
int ui_shot_editor(const std::vector<std::string>& args) {
    std::optional<std::string> fixture, file_dialog, png;
    std::chrono::milliseconds clock_step{16};
    std::vector<Step> steps;
    bool dump = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto& a = args[i];
        const bool valued = a == "--fixture" || a == "--file-dialog" || a == "--press" || a == "--type" ||
                            a == "--png" || a == "--clock-step";
        if (a == "--dump") dump = true;
        else if (!valued || i + 1 >= args.size()) return 2;
        else if (a == "--fixture") fixture = args[++i];
        else if (a == "--file-dialog") file_dialog = args[++i];
        else if (a == "--png") png = args[++i];
        else if (a == "--clock-step") {
            const auto& ms = args[++i];
            // Digits only and at most six of them, so stoi can neither throw nor overflow: 999999
            // is the largest step, and "-5" or "1.5" is refused.
            if (ms.empty() || ms.find_first_not_of("0123456789") != std::string::npos || ms.size() > 6) return 2;
            clock_step = std::chrono::milliseconds(std::stoi(ms));
        }
        else if (a == "--press") steps.push_back({Step::Kind::Press, args[++i]});
        else {
            const auto& typed = args[++i];
            // Checked here so that the replay can split at the first '=' without testing again;
            // further '=' characters belong to the text.
            if (typed.find('=') == std::string::npos) return 2;
            steps.push_back({Step::Kind::Type, typed});
        }
    }
    app::ShotDraft draft;
    draft.kind_chosen = true;
    app::ui::SourceChooserInputs inputs;
    inputs.layer_name = "Clips";
    if (fixture) {
        const auto text = read_input_text(*fixture);
        if (!text) {
            std::fprintf(stderr, "ui: %s\n", text.error().c_str());
            return 1;
        }
        // Parsing without exceptions gives a discarded value for broken JSON, which is no object,
        // so such text falls through to draft_from below and its error is reported there.
        if (auto j = nlohmann::json::parse(*text, nullptr, false); j.is_object() && j.value("existing", false)) {
            auto parsed = draft_from(*text);
            if (!parsed) {
                std::fprintf(stderr, "ui: %s: %s\n", fixture->c_str(), parsed.error().c_str());
                return 1;
            }
            auto shot = parsed->first.shot;
            if (j.contains("words") && j["words"].is_string()) shot.lower_third_text = j["words"].get<std::string>();
            // The clock step matters only on this path; the chooser below has no clock.
            return existing_shot(std::move(shot), steps, clock_step, png);
        }
        auto parsed = draft_from(*text);
        if (!parsed) {
            std::fprintf(stderr, "ui: %s: %s\n", fixture->c_str(), parsed.error().c_str());
            return 1;
        }
        draft = std::move(parsed->first);
        inputs.layer_name = parsed->second;
    }

    PanelRunner runner(420, 640, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::SourceChooserState state;
    app::ui::Recorder drawn;
    std::string last;
    auto print_draft = [&] {
        const auto& shot = draft.shot;
        auto line = fmt::format("draft {} {} {}", draft.kind_chosen ? kind_name(shot.source_type) : "(none)",
                                shot.name, shot.source_ref);
        // Printing only a changed line keeps unchanged frames silent. last starts empty, so the
        // first frame prints its draft, with "(none)" as the kind until one is chosen.
        if (line != last) fmt::print("{}\n", line);
        last = std::move(line);
    };
    auto body = [&] {
        app::ui::SourceChooserReports reports;
        app::ui::source_chooser(state, draft, inputs, reports);
        // The chooser only reports that a file was asked for, and the answer is given here within
        // the same frame. Without --file-dialog this counts as a cancel and the shot is left
        // alone; with it, a file that can't be taken prints its error. Since print_draft runs
        // after the body, a shot changed here is printed for this very frame.
        if (!reports.browse) return;
        if (!file_dialog) {
            fmt::print("file dialog: cancelled\n");
            return;
        }
        if (auto taken = app::take_browsed_file(draft.shot, *file_dialog); !taken)
            fmt::print("status (error): {}\n", taken.error());
    };
    auto frame = [&] {
        runner.frame(body, drawn);
        print_draft();
    };
    // Needed before the first step, because a press looks its label up among the items already
    // drawn.
    frame();
    for (const auto& step : steps) {
        if (step.kind == Step::Kind::Press) {
            const auto* item = drawn.find(step.text);
            if (!item) {
                std::fprintf(stderr, "ui: nothing labelled '%s' is drawn\n", step.text.c_str());
                return 1;
            }
            // A disabled item is reported but the press is still sent, so the run shows how the
            // chooser treats it.
            if (!item->enabled) fmt::print("'{}' is disabled\n", step.text);
            drawn.press = {step.text};
        } else {
            const auto eq = step.text.find('=');
            drawn.type[step.text.substr(0, eq)] = step.text.substr(eq + 1);
        }
        // The first frame takes the press or the text and the second draws the result, so the next
        // step can press an item that this one made appear.
        frame();
        frame();
    }
    if (dump) print_drawn_items(drawn);
    if (png && !runner.write_png()) return 1;
    return 0;
}
