#pragma once
// Stand-ins first on PATH for the desktop's helpers: a zenity that answers `answer` and keeps
// its arguments (one a line, across calls), and a file manager that isn't on the session bus,
// so a shown file's folder goes to an xdg-open that notes it (in "revealed", which appears whole).
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace app_test {

struct PickerStub {
    test_support::TempDir bin;
    test_support::ScopedEnv path;
    explicit PickerStub(const std::filesystem::path& answer) {
        namespace fs = std::filesystem;
        test_support::write_file(bin / "zenity", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                                     (bin / "asked").string() + "'; done\nprintf '%s\\n' '" +
                                                     answer.string() + "'\n");
        test_support::write_file(bin / "gdbus", "#!/bin/sh\nexit 1\n");
        // The note is written whole, then renamed: a test that sees it sees all of it.
        const auto revealed = (bin / "revealed").string();
        test_support::write_file(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + revealed + ".part' && mv '" +
                                                       revealed + ".part' '" + revealed + "'\n");
        for (const char* tool : {"zenity", "gdbus", "xdg-open"}) fs::permissions(bin / tool, fs::perms::owner_all);
        const char* old = std::getenv("PATH");
        path.set("PATH", bin.path().string() + ":" + (old ? old : ""));
    }
    std::string asked() const { return test_support::read_file(bin / "asked"); }
};

}  // namespace app_test
