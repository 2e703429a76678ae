#pragma once
// The main of a benchmark that starts Korvane itself: Korvane keeps OBS's password in the keyring,
// so the program runs itself again inside a keyring session of its own, as the road tests do,
// holding the lock by which the programs that launch Korvane's private OBS take its port range
// one at a time (run it from the build folder it was built in).
#include "support/build_paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_support {

inline int run_in_keyring_session(int argc, char** argv) {
    if (!std::getenv("KORVANE_IN_KEYRING_SESSION")) {
        const std::string wrapper = test_support::test_data_dir() + "/support/with-keyring";
        const std::string maker = test_support::keyring_maker_path();
        std::vector<const char*> args{"flock", "/tmp/korvane-private-obs-port.lock", wrapper.c_str(), "--maker",
                                      maker.c_str()};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("flock", const_cast<char* const*>(args.data()));
        std::perror("flock");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
