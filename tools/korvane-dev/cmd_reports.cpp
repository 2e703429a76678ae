// crash-check, app-crash-check, sysinfo, report, bug-report: crash records, the diagnostics
// report and the support service.
#include "command.h"

#include "base/time_stamp.h"
#include "diagnostics/report.h"
#include "diagnostics/system_summary.h"
#include "obs_crash/obs_crash.h"
#include "platform/files.h"
#include "private_obs/discovery.h"
#include "private_obs/summary_inputs.h"
#include "web_services/bug_report.h"
#include "web_services/maker_service_client.h"

#include <cstdio>
#include <thread>

namespace {

// The value after `flag`, when given.
std::optional<std::string> option(const std::vector<std::string>& args, std::string_view flag) {
    // Stops one short of the end, so a flag that is the last word counts as not given. Writing i +
    // 1 < size() also holds for an empty list, where size() - 1 would wrap around. The first match
    // wins, and the word after it is taken whatever it looks like: "--email --source crash" gives
    // "--source" as the email.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == flag) return args[i + 1];
    return std::nullopt;
}

// The fingerprint and the notice are worked out from the report here; the other lines are its
// fields as they stand. The notice comes last, after a blank line.
void print_report(const obs_crash::CrashReport& report) {
    std::printf("log: %s\nobs version: %s\nos: %s\ngpu: %s\nfingerprint: %s\ncrash loop: %s\n",
                report.log_file.c_str(), report.obs_version.c_str(), report.os_version.c_str(), report.gpu.c_str(),
                obs_crash::fingerprint(report).c_str(), report.crash_loop ? "yes" : "no");
    for (const auto& line : report.tail) std::printf("tail: %s\n", line.c_str());
    std::printf("\n%s\n", obs_crash::crash_notice(report).c_str());
}

DevCommand crash_check_command(
    "crash-check", "crash-check [DIR] [--signal N]  examine the newest OBS log in DIR (default: the private OBS's logs)",
    [](const std::vector<std::string>& args) {
        obs_crash::ObsExit exit;
        // Without --signal, exit keeps its default state and is still passed on, so the check
        // takes the same argument either way.
        if (auto signal = option(args, "--signal")) exit.signal = std::stoi(*signal);
        auto now = time_stamp::unix_now();
        // The folder is recognised only as the first argument. "crash-check logs --signal 11"
        // examines logs, while "crash-check --signal 11 logs" examines the default folder.
        auto report = !args.empty() && !args[0].starts_with("--")
                          ? obs_crash::check_obs_crash(now, std::filesystem::path(args[0]), exit)
                          : obs_crash::check_obs_crash(now, exit);
        if (!report) {
            // Finding no crash and finding one both return 0; only the printed text tells them
            // apart.
            std::puts("no crash: OBS's last run ended in order (or there is no log to examine)");
            return 0;
        }
        print_report(*report);
        return 0;
    });

DevCommand app_crash_check_command("app-crash-check",
                                   "app-crash-check     record Korvane's newest crash report as at start-up",
                                   [](const std::vector<std::string>&) {
                                       auto notice = obs_crash::check_app_crash(time_stamp::unix_now());
                                       // The joined string is a temporary, but it lives until the
                                       // end of the whole statement, so its c_str() is still valid
                                       // while puts reads it.
                                       std::puts(notice ? (notice->crash_file + ": " + notice->notice).c_str()
                                                        : "nothing to tell");
                                       return 0;
                                   });

DevCommand sysinfo_command(
    "sysinfo", "sysinfo [--obs-config DIR]  print the system summary (DIR: an obs-studio folder; default the private OBS's)",
    [](const std::vector<std::string>& args) {
        auto inputs = private_obs::summary_inputs();
        // The folder and the renderer have to change together, or the summary would describe one
        // OBS's folder with the other's renderer. For the same reason an unreadable global.ini
        // clears the renderer and doesn't leave the private OBS's value in place.
        if (auto dir = option(args, "--obs-config")) {
            inputs.obs_config_dir = std::filesystem::path(*dir);
            auto ini = files::read(*inputs.obs_config_dir / "global.ini");
            inputs.obs_renderer = ini ? private_obs::renderer_from_ini(*ini) : std::nullopt;
        }
        std::puts(diagnostics::system_summary(inputs).c_str());
        return 0;
    });

DevCommand report_command("report", "report [TEXT]       write a diagnostics report into the log folder",
                          [](const std::vector<std::string>& args) {
                              std::string text;
                              // Joins the words with single spaces, so the text needs no quotes:
                              // report camera froze gives "camera froze". With no words the text
                              // is empty and the report is still written.
                              for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
                              auto path = diagnostics::export_report(text);
                              if (!path) {
                                  std::fprintf(stderr, "report failed: %s\n", path.error().c_str());
                                  return 1;
                              }
                              std::printf("%s\n", path->c_str());
                              return 0;
                          });

DevCommand bug_report_command(
    "bug-report",
    "bug-report --origin URL [--source manual_app|crash] [--description TEXT] [--email ADDR]  send a bug report",
    [](const std::vector<std::string>& args) {
        auto origin = option(args, "--origin").value_or(maker_service::api_origin());
        auto source = option(args, "--source").value_or("manual_app");
        // The channel is shared: the send gets its writing end through the Sender, and this
        // function keeps its own pointer to poll for the one result.
        auto channel = std::make_shared<Channel<bug_report::SendResult>>();
        // A missing description becomes an empty text, but a missing email stays absent. The
        // system summary is always that of the private OBS; there is no --obs-config here.
        auto report = bug_report::gather(source, diagnostics::system_summary(private_obs::summary_inputs()), option(args, "--description").value_or(""),
                                         option(args, "--email"), Sender<bug_report::SendResult>(channel));
        // When the send can't be started, no result will come, so it returns at once and doesn't
        // sit through the wait below.
        if (!bug_report::spawn_send(std::move(report), origin)) return 1;
        std::puts(std::string(bug_report::sending_text).c_str());
        // Looks up to 250 times, 100 ms apart, so it gives up after about 25 s and returns 1
        // without a further message. The look comes before the sleep, so a result that is already
        // there is shown without delay.
        for (int waited = 0; waited < 250; ++waited) {
            if (auto result = channel->try_recv()) {
                // The texts are made from the result, and is_error alone decides the exit code.
                auto texts = bug_report::outcome_texts(*result, maker_service::support_email);
                std::printf("%s\n%s\n", texts.status_line.c_str(), texts.dialog_status.c_str());
                return texts.is_error ? 1 : 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 1;
    });

}  // namespace
