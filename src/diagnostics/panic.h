#pragma once
// The one hook every fatal error passes through: an uncaught exception on any thread, a fatal
// signal, or a call to panic(). It starts a fresh instance with "--recovered-from-crash" (unless
// three restarts fell within the last minute), writes a crash report into the log folder, logs
// one line and then ends this process. The new instance waits for this one's lock, so two
// instances never run side by side.
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace diagnostics {

inline constexpr std::string_view recovered_flag = "--recovered-from-crash";
inline constexpr int restart_window_seconds = 60;
inline constexpr int restarts_per_window = 3;
// How long the hook may take before the process ends without it; the new instance waits longer
// than this for the lock the hook holds.
inline constexpr unsigned hook_time_limit_seconds = 10;

struct PanicInfo {
    std::string message;
    std::string location;  // "file:line:column"
};

// Installs the hook for uncaught exceptions and fatal signals. Call first thing in main.
void install_panic_hook();

// The hook body; ends the process when it has run (it never returns).
[[noreturn]] void on_panic(const PanicInfo& info);

// A fatal error raised by the program itself.
[[noreturn]] void panic(std::string_view message,
                        std::source_location where = std::source_location::current());

// The restart rule over "restart-attempts.txt": which attempts still count at `now`, whether a
// restart is allowed, and the file's new text when it is.
struct RestartDecision {
    bool allowed = false;
    std::string new_attempts_text;  // only meaningful when allowed
};
RestartDecision decide_restart(std::string_view attempts_text, std::int64_t now);

// The program a restart starts, from what /proc/self/exe names. A binary replaced while this one
// ran (an update, a reinstall) is named with " (deleted)" after its path: the program now at
// that path is the one to start.
std::string program_to_restart(std::string self_link);

// The crash report's text.
std::string compose_crash_report(const PanicInfo& info, std::string_view crashed_stamp,
                                 std::string_view backtrace, std::string_view recent_log);
std::string crash_report_name(std::string_view compact_stamp, long pid);

// The version line of reports: "korvane v1.1.17 (linux x86_64, ndi-monitoring: true)".
std::string version_line();

}  // namespace diagnostics
