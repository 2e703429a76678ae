// text SCRIPT.json [--show FILE] [--connect] [--png FILE]: the real App without a window
// (settings from HOME) runs a script of Text, Style and Slides tab steps, its frames running at
// 30 a second. After each step it prints the Text tab's info line ("info: …"), the slideshow's
// summary ("slides: …"), the new status lines and each OBS request that changes something
// ("obs: REQUEST JSON"; the read-only Get… requests are left out).
#include "command.h"
#include "app/pictures/picture_desk.h"
#include "headless_run.h"
#include "input_file.h"
#include "interrupt.h"
#include "obs_command.h"
#include "status_printer.h"

#include "app/app.h"
#include "app/titles/title_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/harness/hidden_gl_window.h"
#include "app/library/library_desk.h"
#include "app/show/show_model.h"
#include "app/ui/title_tabs.h"
#include "app/ui/widgets.h"
#include "json/json.h"
#include "library/library_action.h"
#include "obsws/request_tap.h"
#include "ui/fonts.h"
#include "ui/headless.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

// Runs the real App inside this process, one ImGui frame at a time, and steers it with steps from
// a JSON script. The whole script is checked and turned into steps before the App is made, so a
// mistake in the last step stops the run before the first one acts. A step either calls the App's
// desks directly or leaves a button label with the widget recorder, and the next frame presses it.
// Requests to OBS come in from another thread through a locked list, which the frame loop empties
// and prints. Once the App exists, each way out goes through the finish lambda, which takes things
// down in a fixed order.
struct TextStep {
    std::string kind;
    nlohmann::json value;
};

// The steps, each an object of one known key (a "slides" step may add "loops" and
// "standby_at_end") with a value of the right kind; the reason otherwise.
std::variant<std::vector<TextStep>, std::string> read_text_steps(const nlohmann::json& script) {
    // An empty list passes: the App is still started, draws its frames and leaves with code 0.
    if (!script.is_array()) return std::string("the script is not a list of steps");
    std::vector<TextStep> steps;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const auto& item = script[i];
        const auto where = "step " + std::to_string(i + 1);
        // Handled ahead of the one-key rule below, since this step may carry two more keys:
        // {"slides": [["a.png", 4]], "loops": true} has size 2 and would be refused there.
        if (item.is_object() && item.contains("slides")) {
            const auto& slides = item["slides"];
            // Once ok is false, the && chains below stop before they index a slide. That matters
            // because the loop also runs over a value that isn't a list, and slide[0] on something
            // other than an array throws.
            bool ok = slides.is_array();
            for (const auto& slide : slides)
                ok = ok && slide.is_array() && slide.size() == 2 && slide[0].is_string() && slide[1].is_number();
            for (const auto& [key, value] : item.items())
                if (key != "slides") ok = ok && (key == "loops" || key == "standby_at_end") && value.is_boolean();
            if (!ok)
                return where + ": \"slides\" takes a list of [FILE, SECS], with \"loops\" and \"standby_at_end\" true or false";
            // The whole object is kept, not just the list, because the step reads "loops" and
            // "standby_at_end" from it when it runs.
            steps.push_back({"slides", item});
            continue;
        }
        if (!item.is_object() || item.size() != 1) return where + " is not an object of one key";
        const auto& [key, value] = *item.items().begin();
        // Kinds are strict. {"apply": false} and {"apply": 1} are both refused, as neither equals
        // the JSON value true. "wait_ms" takes whole numbers from 0 to 600000 (ten minutes): -5
        // and 2.5 fail the unsigned test, which also keeps the conversion after it from running on
        // them.
        bool ok = false;
        if (key == "select" || key == "words" || key == "use_file" || key == "press") ok = value.is_string();
        else if (key == "style") ok = value.is_object();
        else if (key == "apply" || key == "cancel") ok = value == true;
        else if (key == "scroll") ok = value == "play" || value == "pause" || value == "top" || value == "end";
        else if (key == "wait_ms") ok = value.is_number_unsigned() && value.get<std::uint64_t>() <= 600000;
        else return where + ": unknown step \"" + key + "\"";
        if (!ok) return where + ": \"" + key + "\" has a value of the wrong kind";
        steps.push_back({key, value});
    }
    return steps;
}

// The requests sent to OBS, from the connection's thread, printed by the frame loop.
struct SentRequests {
    std::mutex lock;
    std::vector<std::string> lines;
    // Hands over the collected lines and leaves the list empty under one lock, so a line is
    // printed once and a request arriving meanwhile waits for the next call. The caller prints
    // after the lock is released and doesn't hold up the connection's thread.
    std::vector<std::string> take() {
        std::lock_guard guard(lock);
        return std::exchange(lines, {});
    }
};

// The style step: the given members of a title style (and, for a lower third, of its look
// under "look") over the ones it has.
bool patch_style(show::TitleStyle& style, const nlohmann::json& patch, std::string& why) {
    // The patch goes through JSON: the present style is written out, the given members are laid
    // over it and the result is read back as a style. Members not named keep their values, but a
    // member that is itself an object is replaced whole, not merged.
    nlohmann::json merged = json::to_value(style);
    // "look" isn't part of a title style; patch_look takes it from the same step.
    for (const auto& [key, value] : patch.items())
        if (key != "look") merged[key] = value;
    auto read = json::from_value<show::TitleStyle>(merged);
    if (!read) return why = read.error(), false;
    // Reached only after a good read, so a refused patch leaves the caller's style as it was, with
    // the reason in why.
    style = *read;
    return true;
}

// Works as patch_style does, on the members under "look". A step without "look" counts as success
// and leaves the look alone, so the caller can chain both patches with &&.
bool patch_look(show::BannerLook& look, const nlohmann::json& patch, std::string& why) {
    if (!patch.contains("look")) return true;
    if (!patch["look"].is_object()) return why = "\"look\" takes an object", false;
    nlohmann::json merged = json::to_value(look);
    for (const auto& [key, value] : patch["look"].items()) merged[key] = value;
    auto read = json::from_value<show::BannerLook>(merged);
    if (!read) return why = read.error(), false;
    look = *read;
    return true;
}

// The side tab's own buttons, pressed in the next frame.
const char* apply_button(app::SideTab tab) {
    // The part after ## is ImGui's hidden id. It has to be here because the recorder is asked for
    // the full label, and the three tabs' buttons differ in it. With any other tab open the Text
    // tab's label is returned, and the step then fails if that button isn't drawn.
    switch (tab) {
        case app::SideTab::Style: return "✓ Apply##style_apply";
        case app::SideTab::Slides: return "✅ Apply##slides_apply";
        default: return "✅ Apply##text_apply";
    }
}
const char* cancel_button(app::SideTab tab) {
    switch (tab) {
        case app::SideTab::Style: return "✖ Cancel##style_cancel";
        case app::SideTab::Slides: return "✖ Cancel##slides_cancel";
        default: return "✖ Cancel##text_cancel";
    }
}

// Returns 2 for wrong arguments, 1 when the script, a file, OBS or a step fails, and 0 otherwise.
// An interrupt ends the steps early but still gives 0, and so do inputs that can't be read at the
// end.
DevCommand text_command(
    "text",
    "text SCRIPT.json [--show FILE] [--connect] [--png FILE]  run the App headless (settings from HOME) through Text, "
    "Style and Slides tab steps: {\"select\": SHOT} (the shot by name: a title or scrolling text opens in the Text tab, "
    "a lower third in the Style tab, a slideshow in the Slides tab), {\"words\": TEXT}, {\"style\": {TitleStyle "
    "members…, \"look\": {BannerLook members…}}}, {\"apply\": true}, {\"cancel\": true} (the open tab's buttons), "
    "{\"slides\": [[FILE, SECS], …], \"loops\": B, \"standby_at_end\": B}, {\"scroll\": \"play\"|\"pause\"|\"top\"|\"end\"} "
    "(the selected scrolling shot's page), {\"use_file\": PATH} (the Library's Use on the file), {\"press\": LABEL} "
    "(clicks it in the next frame, e.g. the top panel's \"Build\", where the Style tab is), {\"wait_ms\": N}; prints "
    "\"info: …\" (the Text tab's info line), \"slides: …\" (the summary), the status lines and \"obs: REQUEST JSON\" "
    "for each request that changes something in OBS, and with --connect at the end \"input: NAME KIND SETTINGS\" for "
    "the inputs of every selected shot; --png draws the last frame into FILE (needs an X display)",
    [](const std::vector<std::string>& args) -> int {
        std::optional<std::string> path, show_file, png;
        bool connect = false;
        // An option missing its value, such as a final --show, falls through to the unknown
        // argument message, and so does a second script path.
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--connect") connect = true;
            else if (args[i] == "--show" && i + 1 < args.size()) show_file = args[++i];
            else if (args[i] == "--png" && i + 1 < args.size()) png = args[++i];
            else if (!path && !args[i].starts_with("--")) path = args[i];
            else return std::fprintf(stderr, "text: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        if (!path)
            return std::fprintf(stderr, "usage: korvane-dev text SCRIPT.json [--show FILE] [--connect] [--png FILE]\n"), 2;
        auto text = read_input_text(*path);
        if (!text) return std::fprintf(stderr, "text: %s\n", text.error().c_str()), 1;
        // With exceptions switched off, bad JSON comes back as a discarded value, which the next
        // line tests.
        auto script = nlohmann::json::parse(*text, nullptr, false);
        if (script.is_discarded()) return std::fprintf(stderr, "text: %s is not JSON\n", path->c_str()), 1;
        auto read = read_text_steps(script);
        if (auto* why = std::get_if<std::string>(&read)) return std::fprintf(stderr, "text: %s\n", why->c_str()), 1;
        const auto steps = std::get<std::vector<TextStep>>(read);
        // Read here just to fail before anything is started; the text is dropped, and the App
        // opens the file itself later.
        if (show_file && !read_input_text(*show_file))
            return std::fprintf(stderr, "text: can't read %s\n", show_file->c_str()), 1;

        auto sent = std::make_shared<SentRequests>();
        // Set before the App is made, so that its first requests are caught too. The lambda shares
        // ownership of the list, which therefore lives as long as the tap may write to it. A
        // request without data is printed with {}.
        obsws::set_request_tap([sent](const std::string& type, const nlohmann::json& data) {
            if (type.starts_with("Get")) return;
            std::lock_guard guard(sent->lock);
            sent->lines.push_back("obs: " + type + " " + (data.is_null() ? std::string("{}") : data.dump()));
        });

        stop_on_interrupt();
        // The ImGui context has to exist before the display size is read from it for the hidden
        // window.
        headless::create_context();
        std::unique_ptr<HiddenGlWindow> picture;
        if (png) {
            const ImVec2 size = ImGui::GetIO().DisplaySize;
            picture = std::make_unique<HiddenGlWindow>(static_cast<int>(size.x), static_cast<int>(size.y));
            if (picture->failure()) {
                std::fprintf(stderr, "text: %s\n", picture->failure()->c_str());
                obsws::set_request_tap(nullptr);
                ImGui::DestroyContext();
                return 1;
            }
        }
        // Held by pointer so that finish can destroy the App while the ImGui context is still
        // there.
        auto app_ptr = std::make_unique<App>(std::vector<std::string>{});
        App& app = *app_ptr;
        app::ui::Recorder drawn;
        app::ui::set_recorder(&drawn);
        auto frame = [&] {
            // The Text tab's preview face is installed between frames.
            if (fonts::apply_queued_preview_face() && picture) picture->refresh_font_texture();
            // A fixed step: ImGui is told 1/30 s has passed however long the frame really took.
            ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
            if (picture) picture->new_frame();
            ImGui::NewFrame();
            // Cleared before the update, so the items describe this frame alone; the side panel
            // test below and print_news both rely on that. The press set is left as it is, because
            // a label still in it after the frame tells the step that nothing was pressed.
            drawn.items.clear();
            app.update();
            // Until OBS is ready the window shows its set-up card: the open tab is drawn on its own.
            const auto tab = app.picture_desk().side_tab();
            const bool side_panel = drawn.find("📚 Library") || drawn.find("[📚 Library]");
            if (!side_panel && (tab == app::SideTab::Text || tab == app::SideTab::Slides || tab == app::SideTab::Style)) {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(520, 700));
                // Begin's result can be ignored, but End must follow it in either case.
                ImGui::Begin("Titles (korvane-dev)");
                if (tab == app::SideTab::Text) app.title_desk().text_tab();
                else if (tab == app::SideTab::Slides) app.title_desk().slides_tab();
                else app.title_desk().style_tab();
                ImGui::End();
            }
            ImGui::Render();
        };
        // The texts printed last. The same line is drawn frame after frame, and comparing with
        // these prints it again only when it changes.
        std::string info_shown, slides_shown;
        // Keeps ids, not positions, and holds a shot once even if it is selected twice. The inputs
        // at the end are therefore listed in id order, not in the script's order.
        std::set<app::ShotId> selected_shots;
        StatusPrinter statuses;
        auto print_news = [&] {
            // The info line is recognised by its wording, so a change to " line(s) · " in the Text
            // tab has to be made here as well.
            for (const auto& item : drawn.items)
                if (item.kind == "text" && item.label.find(" line(s) · ") != std::string::npos && item.label != info_shown) {
                    info_shown = item.label;
                    std::printf("info: %s\n", item.label.c_str());
                }
            statuses.print_new(app);
            for (const auto& line : sent->take()) std::printf("%s\n", line.c_str());
            // Output to a pipe is buffered in blocks; flushing lets a reader see the lines while
            // the run goes on.
            std::fflush(stdout);
        };
        auto run_for = [&](std::chrono::milliseconds span) { run_frames_for(span, frame, print_news); };
        // The order matters: the App gets on_exit while it is whole and is destroyed before the
        // tap is removed, then the hidden window goes, and the ImGui context that they use goes
        // last. The app reference is dead afterwards, so callers return at once.
        auto finish = [&](int code) {
            app.on_exit();
            app_ptr.reset();
            obsws::set_request_tap(nullptr);
            picture.reset();
            ImGui::DestroyContext();
            return code;
        };
        frame();
        if (show_file) {
            app.show_file_desk().open_show(*show_file);
            frame();
        }
        if (connect) {
            if (!connect_headless(app, frame)) {
                statuses.print_new(app);
                std::fprintf(stderr, "text: OBS did not connect\n");
                return finish(1);
            }
            // About 45 frames, so that what connecting sets off is printed ahead of the first
            // step's own lines.
            run_for(std::chrono::milliseconds(1500));
        }
        print_news();

        for (const auto& step : steps) {
            if (interrupted()) break;
            const auto& v = step.value;
            auto& show = app.show();
            std::optional<std::string> pressing;
            if (step.kind == "select") {
                const auto name = v.get<std::string>();
                std::optional<std::pair<std::size_t, std::size_t>> at;
                // Searches layer by layer and stops at the first match. If layer 0 has the name at
                // index 2 and layer 1 has it at index 0, the result is {0, 2}.
                for (std::size_t row = 0; row < show.layers.size() && !at; ++row)
                    for (std::size_t index = 0; index < show.layers[row].shots.size() && !at; ++index)
                        if (show.layers[row].shots[index].name == name) at = std::pair{row, index};
                // The comma runs the message first and then returns what finish gives back, here
                // 1.
                if (!at) return std::fprintf(stderr, "text: no shot \"%s\"\n", name.c_str()), finish(1);
                show.select_shot(at->first, at->second);
                selected_shots.insert(show.layers[at->first].shots[at->second].id);
                switch (show.layers[at->first].shots[at->second].source_type) {
                    case show::SourceType::Title:
                    case show::SourceType::ScrollText:
                        app.title_desk().open_in_text_tab(app::TextTarget::shot_at(at->first, at->second));
                        app.picture_desk().open_side_tab(app::SideTab::Text);
                        break;
                    case show::SourceType::LowerThird: app.picture_desk().open_side_tab(app::SideTab::Style); break;
                    case show::SourceType::SlideShow: app.title_desk().open_slides_editor(at->first, at->second); break;
                    default: return std::fprintf(stderr, "text: \"%s\" takes no words\n", name.c_str()), finish(1);
                }
            } else if (step.kind == "words") {
                // The flag sends the words to the lower third when the Style tab is open, and to
                // the Text tab's shot otherwise.
                if (!app.title_desk().type_words(v.get<std::string>(), app.picture_desk().side_tab() == app::SideTab::Style))
                    return std::fprintf(stderr, "text: words: no shot is open in the Text or Style tab\n"), finish(1);
            } else if (step.kind == "style") {
                std::string why;
                bool ok = true;
                const auto* titles = app.title_desk().titles_if_made();
                const bool into_style = app.picture_desk().side_tab() == app::SideTab::Style;
                if (titles && into_style && titles->style) {
                    // Copies are patched, and choose_style is reached only if both patches are
                    // good, so a step with a bad "look" doesn't apply its style members either.
                    auto style = titles->style->style;
                    auto look = titles->style->look;
                    ok = patch_style(style, v, why) && patch_look(look, v, why) &&
                         app.title_desk().choose_style(style, look, true);
                } else if (titles && titles->text.target) {
                    // The Text tab's shot is given no look, so a "look" in the step has no effect
                    // here.
                    auto style = titles->text.style;
                    ok = patch_style(style, v, why) && app.title_desk().choose_style(style, std::nullopt, false);
                } else {
                    why = "no shot is open in the Text or Style tab", ok = false;
                }
                if (!ok) return std::fprintf(stderr, "text: style: %s\n", why.c_str()), finish(1);
            } else if (step.kind == "apply") {
                pressing = apply_button(app.picture_desk().side_tab());
            } else if (step.kind == "cancel") {
                pressing = cancel_button(app.picture_desk().side_tab());
            } else if (step.kind == "slides") {
                const auto* titles = app.title_desk().titles_if_made();
                if (!titles || !titles->slides.target)
                    return std::fprintf(stderr, "text: slides: select a slideshow first\n"), finish(1);
                auto working = titles->slides.working;
                // The given list replaces the old slides completely, while the two flags keep
                // their present values when the step leaves them out.
                working.slides.clear();
                for (const auto& slide : v["slides"]) working.slides.push_back({slide[0].get<std::string>(), slide[1].get<float>()});
                working.loops = v.value("loops", working.loops);
                working.standby_at_end = v.value("standby_at_end", working.standby_at_end);
                app.title_desk().edit_slides(working);
                // Remembered as well as printed, so the check after the step's frames prints a
                // summary again only if the App has changed the slides since.
                slides_shown = app::slideshow_summary_text(working);
                std::printf("slides: %s\n", slides_shown.c_str());
            } else if (step.kind == "scroll") {
                // The selection is checked against the present layers and shots before it is used
                // as an index; one that is out of range counts as no shot.
                const auto& sel = show.selection();
                const app::Shot* shot = sel.is_shot() && sel.row < show.layers.size() &&
                                                sel.shot < show.layers[sel.row].shots.size()
                                            ? &show.layers[sel.row].shots[sel.shot]
                                            : nullptr;
                if (!shot || shot->source_type != show::SourceType::ScrollText)
                    return std::fprintf(stderr, "text: scroll: select a scrolling text first\n"), finish(1);
                app.title_desk().scroll_step(shot->id, v.get<std::string>());
            } else if (step.kind == "use_file") {
                app.library_desk().library_item_actions(library_table::action::Use{std::filesystem::path(v.get<std::string>())});
            } else if (step.kind == "wait_ms") {
                run_for(std::chrono::milliseconds(v.get<std::uint64_t>()));
            } else if (step.kind == "press") {
                pressing = v.get<std::string>();
            }
            // The label must be in the set before the frame is drawn, as a button can only answer
            // while it is being drawn. If it is still there after the frame, no such button was in
            // the window and the run ends with 1.
            if (pressing) drawn.press.insert(*pressing);
            frame();
            if (pressing && drawn.press.contains(*pressing)) {
                std::fprintf(stderr, "text: no \"%s\" to press in the window\n", app::ui::visible_label(*pressing).c_str());
                return finish(1);
            }
            // What a step asked of OBS leaves over the next frames.
            run_for(std::chrono::milliseconds(connect ? 300 : 0));
            // Looks at the slideshow after any step, not just "slides", so selecting one or
            // cancelling an edit also prints its summary if it differs from the last.
            if (const auto* titles = app.title_desk().titles_if_made(); titles && titles->slides.target) {
                const auto summary = app::slideshow_summary_text(titles->slides.working);
                if (summary != slides_shown) std::printf("slides: %s\n", summary.c_str());
                slides_shown = summary;
            }
            print_news();
        }

        // What OBS's inputs of the selected shots hold now, asked on a connection of our own.
        if (connect) {
            ObsDevOptions options;
            if (parse_obs_dev_options({}, options)) {
                // The pool's threads run the connection's coroutines while this thread blocks on
                // each answer; no frames are drawn meanwhile.
                boost::asio::thread_pool pool(2);
                if (auto client = connect_for_dev(pool, options.connect)) {
                    for (const auto& id : selected_shots) {
                        const auto* shot = app.show().shot_by_id(id);
                        if (!shot) continue;
                        for (const auto& input : {shot->input_name, shot->background_input_name}) {
                            // Skips unnamed inputs, and skips the background input unless the shot
                            // really has a second one.
                            if (input.empty() || (input != shot->input_name && !shot->has_second_input())) continue;
                            nlohmann::json request{{"inputName", input}};
                            auto read = boost::asio::co_spawn(pool, client->call("GetInputSettings", request),
                                                              boost::asio::use_future)
                                            .get();
                            if (read)
                                std::printf("input: %s %s %s\n", input.c_str(), read->value("inputKind", "").c_str(),
                                            read->value("inputSettings", nlohmann::json::object()).dump().c_str());
                            else std::printf("input: %s unread: %s\n", input.c_str(), read.error().text().c_str());
                        }
                    }
                }
            }
            std::fflush(stdout);
        }
        if (picture) {
            // The picture shows the last of three more frames, drawn after the final step has been
            // dealt with.
            for (int i = 0; i < 3; ++i) frame();
            if (!picture->write_png(*png)) {
                std::fprintf(stderr, "text: the frame couldn't be drawn into %s\n", png->c_str());
                return finish(1);
            }
        }
        return finish(0);
    });

}  // namespace
