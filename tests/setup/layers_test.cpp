// scripts/layers: this checkout passes, and a lower folder's include of a window header fails it
// in every form the compiler takes.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

const fs::path layers = fs::path(test_data_dir()).parent_path() / "scripts" / "layers";

TEST(Layers, PassesThisCheckout) {
    auto run = run_program({layers.string()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

struct Probe {
    const char* file;  // below the probe tree's root
    const char* line;
    friend std::ostream& operator<<(std::ostream& out, const Probe& probe) { return out << probe.file << ": " << probe.line; }
};

// A tree with a window header and a lower folder's file holding one include line.
class LayersProbe : public testing::TestWithParam<Probe> {
protected:
    TempDir tree;
    void SetUp() override {
        write_file(tree / "src/app/app.h", "#pragma once\n");
        write_file(tree / "src/obs/scene.h", "#pragma once\n");
        write_file(tree / "plugin-core/platform.h", "#pragma once\n");
    }
    ProgramRun run_on(const Probe& probe) {
        write_file(tree / probe.file, std::string("#pragma once\n") + probe.line + "\nint probe();\n");
        return run_program({layers.string(), tree.path().string()});
    }
};

TEST_P(LayersProbe, FindsTheWindowHeader) {
    auto run = run_on(GetParam());
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(std::string(GetParam().file) + ":2: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 include(s) of src/app"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    EveryForm, LayersProbe,
    testing::Values(Probe{"src/obs/probe.h", "#include \"app/app.h\""}, Probe{"src/obs/probe.h", "#include <app/app.h>"},
                    Probe{"src/obs/probe.h", "#include \"src/app/app.h\""},
                    Probe{"src/obs/probe.h", "#include <src/app/app.h>"},
                    Probe{"src/obs/probe.h", "#include \"../app/app.h\""},
                    Probe{"src/obs/deep/probe.cpp", "  #  include \"../../app/app.h\""},
                    Probe{"plugin-core/probe.h", "#include \"../src/app/app.h\""}));

// Headers of the lower folders themselves, in the same forms, pass.
class LayersClean : public LayersProbe {};

TEST_P(LayersClean, PassesALowerHeader) {
    auto run = run_on(GetParam());
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(Lower, LayersClean,
                         testing::Values(Probe{"src/obs/probe.h", "#include \"obs/scene.h\""},
                                         Probe{"src/obs/probe.h", "#include <src/obs/scene.h>"},
                                         Probe{"src/obs/probe.h", "#include \"scene.h\""},
                                         Probe{"src/obs/probe.h", "#include <app.h>"},
                                         Probe{"plugin-core/probe.h", "#include \"plugin-core/platform.h\""}));

}  // namespace
