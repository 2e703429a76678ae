#pragma once
// A stand-in `obs` program for tests that need one to exist, answer --version and, when run,
// record its arguments and environment like the real one would see them.
#include "support/temp_dir.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace private_obs_test {

// A shell script named `obs` in `folder`: "--version" prints the version line; otherwise it
// writes its arguments (one a line) to args.txt and its environment to env.txt beside itself,
// prints "fake obs running" and sleeps until signalled.
inline std::filesystem::path write_fake_obs(const std::filesystem::path& folder,
                                            const std::string& version = "29.0.2.1-1+b1") {
    auto program = folder / "obs";
    test_support::write_file(program,
                             "#!/bin/sh\n"
                             "if [ \"$1\" = --version ]; then echo 'OBS Studio - " + version + " (linux)'; exit 0; fi\n"
                             "here=$(dirname \"$0\")\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$here/args.txt\"\n"
                             "env > \"$here/env.txt\"\n"
                             "pwd > \"$here/cwd.txt\"\n"
                             "echo 'fake obs running'\n"
                             "echo 'fake obs error' >&2\n"
                             "trap 'exit 0' INT TERM\n"
                             "while :; do sleep 0.05; done\n");
    ::chmod(program.c_str(), 0755);
    return program;
}

}  // namespace private_obs_test
