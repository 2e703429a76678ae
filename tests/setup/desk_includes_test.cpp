// scripts/desk-includes: this checkout passes, a desk's include of another desk's header fails it
// in every form the compiler takes, and the shared folders, the ports and the App's root pass.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// The scripts folder stands beside the test data folder, hence the step up to the parent. This is
// set while the program's globals are initialised, so test_data_dir() has to work before any test
// starts.
const fs::path desk_includes_script = fs::path(test_data_dir()).parent_path() / "scripts" / "desk-includes";

TEST(DeskIncludes, PassesThisCheckout) {
    // Without an argument the script checks the checkout; the probes below pass the root of a tree
    // of their own.
    auto run = run_program({desk_includes_script.string()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

struct DeskProbe {
    const char* file;  // below the probe tree's root
    const char* line;
    // GoogleTest prints a parameter through this operator, so a failed case shows its file and
    // include line instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const DeskProbe& probe) { return out << probe.file << ": " << probe.line; }
};

// A tree with two desks, the shared folders, a port and the App's root, and one file holding one
// include line.
class DeskIncludesProbe : public testing::TestWithParam<DeskProbe> {
protected:
    // GoogleTest builds a new fixture for each test, so no probe file is left over from another
    // case to change the counts.
    TempDir tree;
    // Writes every header that the probe lines name, so each of those includes points at a real
    // file. No list of known includes is written, so a desk-to-desk include found here counts as
    // unlisted.
    void SetUp() override {
        write_file(tree / "src/app/cues/cue_desk.h", "#pragma once\n");
        write_file(tree / "src/app/staging/staging_desk.h", "#pragma once\n");
        write_file(tree / "src/app/ui/widgets.h", "#pragma once\n");
        write_file(tree / "src/app/show/show_model.h", "#pragma once\n");
        write_file(tree / "src/app/desk_hooks/staging_port.h", "#pragma once\n");
        write_file(tree / "src/app/desk_context.h", "#pragma once\n");
        write_file(tree / "src/obs/scene.h", "#pragma once\n");
    }
    ProgramRun run_on(const DeskProbe& probe) {
        write_file(tree / probe.file, std::string("#pragma once\n") + probe.line + "\nint probe();\n");
        return run_program({desk_includes_script.string(), tree.path().string()});
    }
};

TEST_P(DeskIncludesProbe, FindsTheOtherDesk) {
    auto run = run_on(GetParam());
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(std::string(GetParam().file) + ":2: "), std::string::npos) << run.out;
    // Both counts are exact: the one include is found once, and it is also the one that no list
    // excuses. A header of the tree reported by mistake would raise them.
    EXPECT_NE(run.out.find("1 desk-to-desk include(s), 1 not listed or gone"), std::string::npos) << run.out;
}

// The relative forms count from the probe's own folder: from src/app/cues/deep, two steps up reach
// src/app, and staging follows. The last two cases start in ui and show, which are shared folders
// and no desks, yet may not include a desk either.
INSTANTIATE_TEST_SUITE_P(
    EveryForm, DeskIncludesProbe,
    testing::Values(DeskProbe{"src/app/cues/probe.h", "#include \"app/staging/staging_desk.h\""},
                    DeskProbe{"src/app/cues/probe.h", "#include <app/staging/staging_desk.h>"},
                    DeskProbe{"src/app/cues/probe.h", "#include \"src/app/staging/staging_desk.h\""},
                    DeskProbe{"src/app/cues/probe.cpp", "#include \"../staging/staging_desk.h\""},
                    DeskProbe{"src/app/cues/deep/probe.cpp", "  #  include \"../../staging/staging_desk.h\""},
                    DeskProbe{"src/app/ui/probe.h", "#include \"app/cues/cue_desk.h\""},
                    DeskProbe{"src/app/show/probe.cpp", "#include \"app/staging/staging_desk.h\""}));

// A desk's own headers, the shared folders, a port, the root and the floors pass; so do the
// files that assemble desks.
class DeskIncludesClean : public DeskIncludesProbe {};

TEST_P(DeskIncludesClean, PassesAnAllowedHeader) {
    auto run = run_on(GetParam());
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

// The bare cue_desk.h is the one beside the probe in cues. The last three cases include a desk's
// header from the App's root, desk_hooks and harness, where the same include from ui fails above.
INSTANTIATE_TEST_SUITE_P(Allowed, DeskIncludesClean,
                         testing::Values(DeskProbe{"src/app/cues/probe.h", "#include \"app/cues/cue_desk.h\""},
                                         DeskProbe{"src/app/cues/probe.h", "#include \"cue_desk.h\""},
                                         DeskProbe{"src/app/cues/probe.h", "#include \"app/ui/widgets.h\""},
                                         DeskProbe{"src/app/cues/probe.h", "#include \"app/show/show_model.h\""},
                                         DeskProbe{"src/app/cues/probe.h", "#include \"app/desk_hooks/staging_port.h\""},
                                         DeskProbe{"src/app/cues/probe.h", "#include \"app/desk_context.h\""},
                                         DeskProbe{"src/app/cues/probe.h", "#include \"obs/scene.h\""},
                                         DeskProbe{"src/app/probe_link.cpp", "#include \"app/cues/cue_desk.h\""},
                                         DeskProbe{"src/app/desk_hooks/probe.cpp", "#include \"app/cues/cue_desk.h\""},
                                         DeskProbe{"src/app/harness/probe.cpp", "#include \"app/cues/cue_desk.h\""}));

// A listed include passes; a listed one that is gone fails, so the list only shrinks.
TEST(DeskIncludes, KnownListOnlyShrinks) {
    TempDir tree;
    write_file(tree / "src/app/cues/cue_desk.h", "#pragma once\n");
    write_file(tree / "src/app/staging/probe.cpp", "#include \"app/cues/cue_desk.h\"\n");
    // An entry is the including file, a colon and the included path without its quotes. It has to
    // match the include written above, and it lies under the probe tree's own scripts folder, so
    // the checkout's list plays no part.
    write_file(tree / "scripts/desk-includes.known", "src/app/staging/probe.cpp: app/cues/cue_desk.h\n");
    auto listed = run_program({desk_includes_script.string(), tree.path().string()});
    EXPECT_EQ(listed.exit_code, 0) << listed.out << listed.err;
    // The file stays and its include goes, so the entry left in the list is what fails the second
    // run.
    write_file(tree / "src/app/staging/probe.cpp", "int probe();\n");
    auto gone = run_program({desk_includes_script.string(), tree.path().string()});
    EXPECT_EQ(gone.exit_code, 1) << gone.out << gone.err;
    EXPECT_NE(gone.out.find("no longer included"), std::string::npos) << gone.out;
}

}  // namespace
