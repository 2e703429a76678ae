#include "diagnostics/panic.h"

#include "base/build_info.h"
#include "base/time_stamp.h"
#include "diagnostics/crash_reports.h"
#include "diagnostics/log.h"
#include "diagnostics/redact.h"
#include "platform/files.h"
#include "platform/instance_lock.h"

#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

extern char** environ;

namespace diagnostics {
namespace fs = std::filesystem;
namespace {

std::atomic<bool> g_restart_started{false};
std::atomic<bool> g_hook_ran{false};
constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

std::string capture_backtrace() {
    void* frames[64];
    int count = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, count);
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += fmt::format("{:4}: {}", i, symbols ? symbols[i] : "?");
        if (i + 1 < count) out += '\n';
    }
    std::free(symbols);
    return out;
}

std::optional<std::int64_t> read_attempt(std::string_view line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    if (!line.empty() && line.front() == '+') line.remove_prefix(1);
    if (line.empty() || line == "-") return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc{} || end != line.data() + line.size()) return std::nullopt;
    return value;
}

// The restart rule over the text of "restart-attempts.txt", with the file's new text put into
// `text_out` when a restart is allowed. Takes no lock and allocates nothing: the hook may run
// while the heap's lock is held.
struct RuleOutcome {
    bool allowed = false;
    std::size_t text_size = 0;
};
constexpr std::size_t attempts_text_capacity = (restarts_per_window + 1) * 24;

RuleOutcome apply_restart_rule(std::string_view attempts_text, std::int64_t now,
                               char (&text_out)[attempts_text_capacity]) {
    std::int64_t counted[restarts_per_window + 1];
    std::size_t count = 0;
    while (!attempts_text.empty()) {
        size_t nl = attempts_text.find('\n');
        auto attempt = read_attempt(attempts_text.substr(0, nl));
        attempts_text = nl == std::string_view::npos ? std::string_view{} : attempts_text.substr(nl + 1);
        // Attempts far in the future (a clock that jumped back) no longer block restarts.
        if (attempt && now - *attempt < restart_window_seconds && *attempt - now < restart_window_seconds) {
            if (count == static_cast<std::size_t>(restarts_per_window)) return {};
            counted[count++] = *attempt;
        }
    }
    if (count == static_cast<std::size_t>(restarts_per_window)) return {};
    counted[count++] = now;
    RuleOutcome outcome{.allowed = true};
    for (std::size_t i = 0; i < count; ++i) {
        auto [end, ec] = std::to_chars(text_out + outcome.text_size, text_out + attempts_text_capacity - 1, counted[i]);
        if (ec != std::errc{}) return {};
        outcome.text_size = static_cast<std::size_t>(end - text_out);
        text_out[outcome.text_size++] = '\n';
    }
    return outcome;
}

}  // namespace

std::string program_to_restart(std::string self_link) {
    constexpr std::string_view replaced = " (deleted)";
    if (self_link.ends_with(replaced)) self_link.resize(self_link.size() - replaced.size());
    return self_link;
}

namespace {

// What a restart needs, made ready when the hook is installed, so the hook starts the new
// instance first and without allocating: whatever it does after that (the report, the log)
// may block on a lock the fault left held, and then only the alarm ends this process.
struct RestartPlan {
    char program[PATH_MAX] = {};
    char attempts_file[PATH_MAX] = {};
    char log_folder[PATH_MAX] = {};
    char flag[recovered_flag.size() + 1] = {};
    bool ready = false;
};
RestartPlan g_plan;

bool copy_into(char (&into)[PATH_MAX], const std::string& text) {
    if (text.size() >= PATH_MAX) return false;
    std::memcpy(into, text.c_str(), text.size() + 1);
    return true;
}

void prepare_restart() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const auto folder = log_dir();
    if (ec || !folder) return;
    std::memcpy(g_plan.flag, recovered_flag.data(), recovered_flag.size());
    g_plan.ready = copy_into(g_plan.program, program_to_restart(self.string())) &&
                   copy_into(g_plan.log_folder, folder->string()) &&
                   copy_into(g_plan.attempts_file, (*folder / "restart-attempts.txt").string());
}

// Whether the rule allows a restart now; the attempt is written down when it does.
bool restart_allowed_and_noted() {
    char text[4096];
    std::size_t size = 0;
    if (const int fd = ::open(g_plan.attempts_file, O_RDONLY | O_CLOEXEC); fd >= 0) {
        for (ssize_t got; size < sizeof text && (got = ::read(fd, text + size, sizeof text - size)) > 0;)
            size += static_cast<std::size_t>(got);
        ::close(fd);
    }
    char new_text[attempts_text_capacity];
    const auto outcome = apply_restart_rule(std::string_view(text, size), static_cast<std::int64_t>(::time(nullptr)), new_text);
    if (!outcome.allowed) return false;
    int fd = ::open(g_plan.attempts_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT && ::mkdir(g_plan.log_folder, 0700) == 0)
        fd = ::open(g_plan.attempts_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;  // an attempt not written down could loop unbounded
    for (std::size_t written = 0; written < outcome.text_size;) {
        const ssize_t put = ::write(fd, new_text + written, outcome.text_size - written);
        if (put <= 0) break;
        written += static_cast<std::size_t>(put);
    }
    ::close(fd);
    return true;
}

// Starts the new instance. It waits for this one's lock on the user's Korvane, which goes once
// the report is written or this process ends.
void start_new_instance() {
    if (!g_plan.ready || g_restart_started.exchange(true) || !restart_allowed_and_noted()) return;
    char* argv[] = {g_plan.program, g_plan.flag, nullptr};
    // The hook may run in a signal handler, where the fault's signal is blocked: the new
    // instance starts with nothing blocked and every signal at its default, so its own hook works.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    ::posix_spawn(&pid, g_plan.program, nullptr, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
}

// Ends the process the way a fatal error does, without running this hook again.
[[noreturn]] void end_process(int signal_number) {
    ::signal(signal_number, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal_number);
    std::_Exit(128 + signal_number);
}

std::string describe_exception(std::exception_ptr error) {
    if (!error) return "terminate called without an active exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? s : "<non-string panic payload>";
    } catch (...) {
    }
    return "<non-string panic payload>";
}

[[noreturn]] void on_terminate() {
    on_panic({describe_exception(std::current_exception()), "<unknown>:0:0"});
}

void on_fatal_signal(int signal_number, siginfo_t*, void*) {
    // A second fault while the hook runs (or in it) must not loop.
    if (g_hook_ran.exchange(true)) end_process(signal_number);
    // The message below is put together on the heap, whose lock the fault may hold.
    ::alarm(hook_time_limit_seconds);
    start_new_instance();
    const char* name = sigabbrev_np(signal_number);
    on_panic({fmt::format("fatal signal SIG{} ({})", name ? name : "?", strsignal(signal_number)),
              "<signal>:0:0"});
}

}  // namespace

RestartDecision decide_restart(std::string_view attempts_text, std::int64_t now) {
    char text[attempts_text_capacity];
    const auto outcome = apply_restart_rule(attempts_text, now, text);
    if (!outcome.allowed) return {};
    return {.allowed = true, .new_attempts_text = std::string(text, outcome.text_size)};
}

std::string version_line() {
    return fmt::format("korvane v{} ({} {}, ndi-monitoring: {})", build_info::version,
                       build_info::os_name, build_info::arch, build_info::ndi_monitoring);
}

std::string compose_crash_report(const PanicInfo& info, std::string_view crashed_stamp,
                                 std::string_view backtrace, std::string_view recent_log) {
    // The report is redacted before it is written, like every log line.
    return fmt::format("{}\ncrashed {}\n\npanic: {}\nat: {}\n\nbacktrace:\n{}\n\nrecent log:\n{}\n",
                       version_line(), crashed_stamp, redact_secrets(info.message), info.location,
                       backtrace, recent_log);
}

std::string crash_report_name(std::string_view compact_stamp, long pid) {
    return fmt::format("crash-{}-{}.txt", compact_stamp, pid);
}

void install_panic_hook() {
    prepare_restart();
    std::set_terminate(on_terminate);
    static std::vector<char> alternate_stack(64 * 1024);
    stack_t stack{};
    stack.ss_sp = alternate_stack.data();
    stack.ss_size = alternate_stack.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : fatal_signals) ::sigaction(sig, &action, nullptr);
    // A fatal signal blocked by whoever started us would kill the process unreported.
    sigset_t fatal;
    sigemptyset(&fatal);
    for (int sig : fatal_signals) sigaddset(&fatal, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &fatal, nullptr);
}

void on_panic(const PanicInfo& info) {
    g_hook_ran = true;
    ::alarm(hook_time_limit_seconds);  // a hook stuck on a lock the fault left held still ends
    start_new_instance();
    if (auto folder = log_dir()) {
        files::make_private_dirs(*folder);
        auto now = time_stamp::Clock::now();
        std::string report = compose_crash_report(info, time_stamp::utc(now), capture_backtrace(),
                                                  recent_log(120));
        files::write_private(*folder / crash_report_name(time_stamp::compact(now), ::getpid()), report);

        auto reports = crash_report_files(*folder);
        std::error_code ec;
        for (size_t i = 0; i + crash_reports_kept < reports.size(); ++i) fs::remove(reports[i], ec);

        log(fmt::format("PANIC: {} at {}", info.message, info.location));
    }
    // The new instance takes this one's place, the lock on this user's Korvane included.
    instance_lock::release();

    // The previous hook's job: say it on standard error.
    std::string line = fmt::format("korvane panicked at {}:\n{}\n", info.location, redact_secrets(info.message));
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, line.data(), line.size());
    end_process(SIGABRT);
}

void panic(std::string_view message, std::source_location where) {
    on_panic({std::string(message),
              fmt::format("{}:{}:{}", where.file_name(), where.line(), where.column())});
}

}  // namespace diagnostics
