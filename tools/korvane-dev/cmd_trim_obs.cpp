// trim FILE --in S [--out S] [--show FILE] --connect: the real App without a window (your
// settings, from HOME) connects to OBS, makes a video shot of FILE on the first row, opens it in
// the Trim tab through the Library's Edit and applies the trim; then it prints the status lines,
// the shot's new source and points, and the file OBS's input of the shot plays.
#include "trim_on_obs.h"

#include "interrupt.h"
#include "obs_command.h"
#include "status_printer.h"

#include "app/app.h"
#include "app/library/library_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/library/trim_work.h"
#include "app/show/show_model.h"
#include "ui/headless.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <fmt/format.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

// Runs as one straight script over a live App: connect, make the shot, open it for trim, apply,
// then report. A step that fails sets exit_code through fail and the later steps test it before
// they start, so the first failure skips the rest but still reaches the teardown at the end.
// Returns 0, or 1 after a failed step.
int run_trim_on_obs(const fs::path& file, float in, std::optional<float> out, const std::optional<fs::path>& show_file) {
    stop_on_interrupt();
    headless::create_context();
    int exit_code = 0;
    {
        // The App lives in a block of its own so that it is destroyed before ImGui::DestroyContext
        // runs below.
        App app({});
        // One turn of the main loop. The time step is fixed at 1/30 s, close to the 33 ms sleep in
        // frames_until, and update runs between NewFrame and Render because ImGui calls are valid
        // just there.
        auto frame = [&] {
            ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
            ImGui::NewFrame();
            app.update();
            ImGui::Render();
        };
        StatusPrinter statuses;
        // Waiting has to go on drawing frames, since the App moves forward through update on this
        // same thread. The loop ends on the condition, an interrupt or the limit. The condition is
        // asked once more for the result, so one met by the very last frame still counts.
        auto frames_until = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
            const auto until = std::chrono::steady_clock::now() + limit;
            while (!done() && !interrupted() && std::chrono::steady_clock::now() < until) {
                frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(33));
            }
            return done();
        };
        auto fail = [&](const char* why) {
            statuses.print_new(app);
            std::fprintf(stderr, "trim: %s\n", why);
            return 1;
        };
        frame();
        if (show_file) app.show_file_desk().open_show(*show_file);
        app.obs_connection_desk().connect_obs(true);
        if (!frames_until([&] { return app.obs_connection_desk().obs_view().connected_once; }, std::chrono::seconds(90)))
            exit_code = fail("OBS did not connect");
        auto& show = app.show();
        // The steps below index layers[0], so a show with no rows has to stop here.
        if (exit_code == 0 && show.layers.empty()) exit_code = fail("the show has no row for the clip");
        std::optional<app::ShotId> id;
        if (exit_code == 0) {
            // The clip's shot, made as Build's new shot is made.
            app::ShotDraft draft;
            draft.shot = app::Shot::make("Clip", show::SourceType::Video, file.string());
            draft.row = 0;
            show.start_draft(draft);
            show.commit_draft_shot();
            // The new shot is looked for at the end of row 0: with three shots there before, its
            // index is 3. From here on the id is kept and looked up again in every test, because
            // frames run in between and may change the show.
            id = show.shot_id_at(0, show.layers[0].shots.size() - 1);
            if (!id || !frames_until([&] { return show.shot_by_id(*id) && show.shot_by_id(*id)->item_a; },
                                     std::chrono::seconds(30)))
                exit_code = fail("OBS never reported the clip's shot made");
        }
        if (exit_code == 0) {
            show.select_shot(0, show.layers[0].shots.size() - 1);
            app.library_desk().library_item_actions(library_table::action::Edit{file, media::MediaKind::Video});
            // The wait also ends when open is empty, which is no success, so open is tested once
            // more afterwards before its length is read.
            const auto* work = app.library_desk().trim_work_if_made();
            if (!work || !frames_until([&] { return !work->open || !work->open->waiting; }, std::chrono::seconds(60)) ||
                !work->open)
                exit_code = fail("the clip couldn't be opened for trim");
            else {
                // With no out point the flag is false and the clip's length fills the number: in 2
                // on a 10 second clip asks for (2, false, 10).
                app.library_desk().request_trim(in, out.has_value(), out.value_or(work->open->length));
                // The wait after this one has a condition that is never true, so it draws frames
                // for its full two seconds unless interrupted.
                frames_until([&] { return !work->trimming; }, std::chrono::seconds(300));
                // OBS takes the new file in a few frames.
                frames_until([] { return false; }, std::chrono::seconds(2));
                statuses.print_new(app);
                const auto* shot = show.shot_by_id(*id);
                if (!shot) {
                    exit_code = fail("the clip's shot went away");
                } else {
                    std::printf("shot: %s | in %s | out %s | original %s\n", shot->source_ref.c_str(),
                                fmt::format("{}", shot->time_in).c_str(),
                                shot->time_out ? fmt::format("{}", *shot->time_out).c_str() : "—",
                                shot->original_source_ref ? shot->original_source_ref->c_str() : "—");
                    // What OBS's own input of the shot plays, asked on a connection of our own.
                    ObsDevOptions options;
                    if (parse_obs_dev_options({}, options)) {
                        // The call runs on this pool's threads while this thread blocks in get(),
                        // so no App frames are drawn meanwhile.
                        boost::asio::thread_pool pool(2);
                        if (auto client = connect_for_dev(pool, options.connect)) {
                            nlohmann::json request{{"inputName", shot->input_name}};
                            auto read = boost::asio::co_spawn(pool, client->call("GetInputSettings", request),
                                                              boost::asio::use_future)
                                            .get();
                            if (read)
                                std::printf("obs: %s plays %s\n", shot->input_name.c_str(),
                                            read->value("inputSettings", nlohmann::json::object())
                                                .value("local_file", "")
                                                .c_str());
                            else
                                std::printf("obs: %s unread: %s\n", shot->input_name.c_str(), read.error().text().c_str());
                        }
                    }
                }
            }
        }
    }
    ImGui::DestroyContext();
    return exit_code;
}
