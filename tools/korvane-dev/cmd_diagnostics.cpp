// log, redact, panic: the application log and the crash hook.
#include "command.h"

#include "diagnostics/log.h"
#include "diagnostics/panic.h"
#include "diagnostics/redact.h"

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

// Gives logging, redaction and the fatal error path a command each. The first two join their
// arguments with single spaces into one text and pass it on, while the third picks a kind of fault
// by its first argument.
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
    return text;
}

DevCommand log_command("log", "log TEXT            append TEXT to the application log",
                       [](const std::vector<std::string>& args) {
                           diagnostics::log(joined(args));
                           // The folder is looked up just for the message; the text has already
                           // been handed to the log.
                           auto folder = diagnostics::log_dir();
                           std::printf("logged to %s\n", folder ? (*folder / "app.log").c_str() : "(no log folder)");
                           return 0;
                       });

DevCommand redact_command("redact", "redact TEXT         print TEXT as reports would share it",
                          [](const std::vector<std::string>& args) {
                              std::puts(diagnostics::redact(joined(args)).c_str());
                              return 0;
                          });

DevCommand panic_command(
    "panic", "panic [--thread|--signal]  raise a fatal error as a real fault would",
    [](const std::vector<std::string>& args) -> int {
        // With no argument, or one that is neither of the two modes, the last branch raises the
        // fault on the main thread.
        std::string mode = args.empty() ? "" : args[0];
        if (mode == "--thread") {
            // An exception that leaves a thread's function calls std::terminate, so the process
            // ends here and join does not return.
            std::thread worker([] { throw std::runtime_error("korvane-dev: fault on a worker thread"); });
            worker.join();
        } else if (mode == "--signal") {
            // The target is volatile so that the write is not dropped as unused.
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        } else {
            // Not an exception: the command dispatcher takes those as bad input.
            diagnostics::panic("korvane-dev: fault on the main thread");
        }
        return 1;
    });

}  // namespace
