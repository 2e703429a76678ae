// diag summary [--show FILE] [--mask-home] [--obs-config DIR]: the diagnostics summary as
// "Send Report" sends it, the home folder always shown as "~" and secrets redacted. --obs-config
// reads DIR/plugins as OBS's plugin folder.
#include "command.h"
#include "input_file.h"

#include "app/app.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/show_files/show_file_desk.h"
#include "ui/headless.h"

#include <imgui.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Prints the diagnostics summary of an App that runs without a window for a single frame.
// Arguments and paths are checked first, so a bad one returns 1 or 2 before the ImGui context or
// the App exists. A given show is opened after that frame, and the summary is taken right after
// it.
DevCommand diag_command(
    "diag", "diag summary [--show FILE] [--mask-home] [--obs-config DIR]  the diagnostics summary as it is sent",
    [](const std::vector<std::string>& args) -> int {
        if (args.empty() || args[0] != "summary")
            return std::fprintf(stderr,
                                "usage: korvane-dev diag summary [--show FILE] [--mask-home] [--obs-config DIR]\n"),
                   2;
        std::optional<std::string> show_file, obs_config;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // An option without its value matches neither of the first two branches and is
            // reported as unknown.
            if (args[i] == "--show" && i + 1 < args.size()) show_file = args[++i];
            else if (args[i] == "--obs-config" && i + 1 < args.size()) obs_config = args[++i];
            else if (args[i] == "--mask-home") continue;  // the summary is always masked
            else return std::fprintf(stderr, "diag: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        // The text read here is dropped: this only tests that the file can be read, and open_show
        // gets the path later.
        if (show_file && !read_input_text(*show_file))
            return std::fprintf(stderr, "diag: can't read %s\n", show_file->c_str()), 1;
        if (obs_config && !std::filesystem::is_directory(*obs_config))
            return std::fprintf(stderr, "diag: %s is not a folder\n", obs_config->c_str()), 1;

        headless::create_context();
        int result = 0;
        {
            // The inner block ends the App's life before DestroyContext, so its destructor still
            // runs with a context.
            App app({});
            // ImGui takes widget calls only between NewFrame and Render, so the update has to sit
            // between them.
            ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
            ImGui::NewFrame();
            app.update();
            ImGui::Render();
            if (show_file) app.show_file_desk().open_show(*show_file);
            const std::string summary =
                obs_config ? app.diagnostics_desk().diagnostics_summary_with((std::filesystem::path(*obs_config) / "plugins").string())
                           : app.diagnostics_desk().diagnostics_summary();
            std::fputs(summary.c_str(), stdout);
            // Ends the output with one newline without doubling one that is there; an empty
            // summary prints nothing.
            if (!summary.empty() && summary.back() != '\n') std::fputc('\n', stdout);
        }
        ImGui::DestroyContext();
        return result;
    });

}  // namespace
