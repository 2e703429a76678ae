// scripts/layers: this checkout passes; a lower folder's include of a window header, or of a folder
// that does not stand below it, fails it in every form the compiler takes, and so do a folder on
// no floor and a name used in two folders.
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

// A tree with a window header, three lower folders on two floors and a file holding one include
// line.
class LayersProbe : public testing::TestWithParam<Probe> {
protected:
    TempDir tree;
    void SetUp() override {
        write_file(tree / "src/README.md", "# Where the code lives\n\n## The floors\n| floor | folders |\n|---|---|\n"
                                           "| 2 | `obs` |\n| 1 | `base`, `json/` |\n\n## Below the window\n"
                                           "| folder | what it holds |\n|---|---|\n| 7 | `probe` |\n");
        write_file(tree / "src/app/app.h", "#pragma once\n");
        write_file(tree / "src/obs/scene.h", "#pragma once\n");
        write_file(tree / "src/base/result.h", "#pragma once\n");
        write_file(tree / "src/json/reader.h", "#pragma once\n");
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

// A folder's include of one on its own floor or above it.
class LayersUp : public LayersProbe {};

TEST_P(LayersUp, FindsTheHigherHeader) {
    auto run = run_on(GetParam());
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(std::string(GetParam().file) + ":2: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 fault(s) of the floors"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 include(s) of src/app"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    EveryForm, LayersUp,
    testing::Values(Probe{"src/base/probe.h", "#include \"obs/scene.h\""}, Probe{"src/base/probe.h", "#include <obs/scene.h>"},
                    Probe{"src/base/probe.h", "#include \"src/obs/scene.h\""},
                    Probe{"src/base/probe.h", "#include <src/obs/scene.h>"},
                    Probe{"src/base/probe.h", "#include \"../obs/scene.h\""},
                    Probe{"src/base/deep/probe.cpp", "  #  include \"../../obs/scene.h\""},
                    Probe{"src/base/probe.h", "#include \"json/reader.h\""}));

// What the tree itself holds: a folder the floors leave out, a folder they list that is gone, a
// name in two folders. Each is one fault.
TEST_F(LayersProbe, FindsAFolderOnNoFloorAndANameUsedTwice) {
    struct Case {
        const char* what;
        const char* made;
        const char* gone;  // what takes it away again
        const char* said;
    };
    const Case cases[] = {
        {"a folder on no floor", "src/media/kind.h", "src/media", "src/media: stands on no floor of src/README.md"},
        {"a name twice", "src/json/result.cpp", "src/json/result.cpp", "result: one name in 2 folders: src/base, src/json"},
        {"a name twice, deeper down", "src/obs/shots/scene.h", "src/obs/shots",
         "scene: one name in 2 folders: src/obs, src/obs/shots"},
    };
    for (const auto& c : cases) {
        write_file(tree / c.made, "#pragma once\n");
        auto run = run_program({layers.string(), tree.path().string()});
        EXPECT_EQ(run.exit_code, 1) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << c.what << "\n" << run.out;
        fs::remove_all(tree / c.gone);
        auto after = run_program({layers.string(), tree.path().string()});
        EXPECT_EQ(after.exit_code, 0) << c.what << ": left behind\n" << after.out;
    }
    fs::remove_all(tree / "src/base");
    auto run = run_program({layers.string(), tree.path().string()});
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find("src/README.md: the floors list base, which src/ does not have"), std::string::npos) << run.out;
}

// Headers of lower folders, in the same forms, pass.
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
                                         Probe{"src/obs/probe.h", "#include \"base/result.h\""},
                                         Probe{"src/obs/probe.h", "#include \"../json/reader.h\""},
                                         Probe{"src/obs/deep/probe.cpp", "#include <src/base/result.h>"},
                                         Probe{"plugin-core/probe.h", "#include \"plugin-core/platform.h\""}));

}  // namespace
