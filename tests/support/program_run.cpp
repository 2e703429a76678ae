/*
 * Spawns the program with both output streams going to files in a temporary folder, waits for it
 * within the limit, and reads the files back before the folder goes.
 */
#include "support/program_run.h"

#include "process/child_process.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {

ProgramRun run_program(const std::vector<std::string>& argv,
                       const std::map<std::string, std::optional<std::string>>& env, std::chrono::seconds limit) {
    // Files rather than pipes: a chatty program never blocks on a full pipe.
    TempDir dir;
    const auto out_file = dir / "out", err_file = dir / "err";
    const int out_fd = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    auto pid = process::spawn(
        {.argv = argv, .env = env, .stdin_null = true, .stdout_fd = out_fd, .stderr_fd = err_fd});
    ::close(out_fd);
    ::close(err_fd);
    // Thrown only after both descriptors are closed, so a failed start leaves none open.
    if (!pid) throw std::runtime_error(pid.error());
    ProgramRun run;
    auto status = process::wait_for(*pid, limit);
    // Out of time: a program killed here ends by a signal, so exit_code stays -1, while what it
    // had printed until then is still read below.
    if (!status) status = process::stop(*pid, SIGKILL, std::chrono::seconds(5));
    if (status && WIFEXITED(*status)) run.exit_code = WEXITSTATUS(*status);
    run.out = read_file(out_file);
    run.err = read_file(err_file);
    return run;
}

}  // namespace test_support
