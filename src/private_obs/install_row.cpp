/*
 * Turns the state of the install and of the OBS in use into the texts and button of one settings
 * row, without drawing or changing anything else. The button follows from the installed state
 * alone, while the label takes the first that applies: a running job, the last failure, then the
 * installed state.
 */
#include "private_obs/install_row.h"

#include <fmt/format.h>

namespace private_obs {

InstallRow install_row(const std::optional<ObsInstallMsg>& job, bool job_running,
                       const std::optional<std::string>& failure, const std::optional<InstalledState>& state,
                       bool busy, const std::filesystem::path& program, const std::optional<SystemObs>& system_obs) {
    InstallRow row;
    // Set before the early returns below, so a failed install still offers its button for another
    // try. The other states, and a state not known yet, leave the row without one.
    if (state && std::holds_alternative<NotInstalled>(*state)) row.button = "Install";
    if (state && std::holds_alternative<Differs>(*state)) row.button = "Update";
    row.button_enabled = !job_running && !busy;
    row.button_hover = row.button_enabled
                           ? "Downloads OBS from Korvane's own copy (about 200 MB) and checks it is the one Korvane expects."
                           : "Disconnect from OBS first.";
    if (job_running) {
        // No message may have come yet right after the start, so the text begins at 0 MB.
        row.label = job ? download_progress_text(*job) : "Downloading OBS… 0 MB";
        return row;
    }
    if (failure) {
        row.label = "⚠ Install failed";
        row.label_hover = *failure;
        return row;
    }
    // Until the state is known the label stays empty.
    if (!state) return row;
    // One overload for each installed state: std::visit doesn't compile while an alternative has
    // none, so a new state must be given its label here. The calls are const yet fill the row,
    // because the member is a reference.
    struct Visitor {
        InstallRow& row;
        const std::filesystem::path& program;
        const std::optional<SystemObs>& system_obs;
        void operator()(const NoBuild&) const {
            if (!system_obs) {
                row.label = "⚠ No Korvane OBS for this computer";
                row.label_hover = "Korvane has no OBS build of its own for this computer; install OBS Studio "
                                  "(on Debian: the obs-studio package).";
                return;
            }
            // The space belongs to the version, so the label has none left over without it: "✓ OBS
            // 1.2" or just "✓ OBS".
            const std::string version = system_obs->version ? " " + *system_obs->version : "";
            if (const auto& package = system_obs->package) {
                row.label = "✓ Debian's OBS" + version;
                row.label_hover = fmt::format(
                    "Korvane runs OBS Studio from Debian's {} package ({}), {}. Debian's package manager keeps it up "
                    "to date; Korvane has no OBS build of its own for Linux.",
                    package->name, package->version, system_obs->program);
                return;
            }
            // An OBS that no Debian package accounts for is named by its path, with no word on who
            // keeps it up to date.
            row.label = "✓ OBS" + version;
            row.label_hover = fmt::format("Korvane runs the OBS Studio at {}; it has no OBS build of its own for Linux.",
                                          system_obs->program);
        }
        void operator()(const NotInstalled& s) const { row.label = "OBS " + s.pinned.obs + " not installed"; }
        void operator()(const Differs& s) const {
            row.label = "⚠ OBS " + s.installed.obs + " installed, " + s.pinned.obs + " wanted";
        }
        void operator()(const UpToDate& s) const {
            row.label = "✓ OBS " + s.installed.obs + " installed";
            row.label_hover = program.string();
        }
    };
    std::visit(Visitor{row, program, system_obs}, *state);
    return row;
}

}  // namespace private_obs
