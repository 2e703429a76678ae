// scripts/desk-state: this checkout passes, and a desk's hooks that hand out the App's state to
// be written (its settings or a part of them, the type of the App's own data, a container of
// someone's) fail it, where their const views and the services the App holds pass.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

const fs::path desk_state = fs::path(test_data_dir()).parent_path() / "scripts" / "desk-state";

TEST(DeskState, PassesThisCheckout) {
    auto run = run_program({desk_state.string()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

struct HookLine {
    const char* line;  // one function of BuildHooks
    friend std::ostream& operator<<(std::ostream& out, const HookLine& hook) { return out << hook.line; }
};

// A tree with the App holding its settings and frame by value and a cache through a pointer,
// and a desk header whose hooks hold one function.
class DeskStateProbe : public testing::TestWithParam<HookLine> {
protected:
    TempDir tree;
    ProgramRun run_on(const HookLine& hook) {
        write_file(tree / "src/app/app.h",
                   "#pragma once\nclass App : public window_shell::ShellApp, public app::DeskContext {\n"
                   "private:\n    settings::AppSettings settings_;\n    app::FrameState frame_;\n"
                   "    std::shared_ptr<app::TextureCache> textures_;\n    bool audio_expanded_ = false;\n};\n");
        write_file(tree / "src/app/build/build_desk.h",
                   std::string("#pragma once\nnamespace app {\nclass BuildHooks {\npublic:\n"
                               "    virtual ~BuildHooks() = default;\n    ") +
                       hook.line + "\n};\nclass BuildDesk {\npublic:\n    void run();\n};\n}\n");
        return run_program({desk_state.string(), tree.path().string()});
    }
};

TEST_P(DeskStateProbe, CountsTheAppsStateHandedOut) {
    auto run = run_on(GetParam());
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("src/app/build/build_desk.h:6: hooks hand out the App's state in BuildHooks"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1 hooks handing out state"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Writable, DeskStateProbe,
    // The first two are the form Build's hooks had, handing out the settings to write.
    testing::Values(HookLine{"virtual settings::AppSettings* app_settings() { return nullptr; }"},
                    HookLine{"virtual std::vector<show::LayoutTemplate>* layout_templates() { return nullptr; }"},
                    HookLine{"virtual settings::SavedLayout& saved_layout(std::size_t index) = 0;"},
                    HookLine{"virtual FrameState& frame() = 0;"},
                    HookLine{"virtual std::map<std::string, std::pair<float, float>>& frame_anchors() = 0;"},
                    HookLine{"virtual std::shared_ptr<FileLoudness>& file_loudness() = 0;"}));

// The context every desk is given holds to the same rule: the settings are read through it and
// changed through its operations.
TEST(DeskState, CountsTheSettingsHandedOutByTheDesksContext) {
    TempDir tree;
    write_file(tree / "src/app/desk_context.h",
               "#pragma once\nnamespace app {\nclass DeskContext : public SettingsOwner {\npublic:\n"
               "    virtual const settings::AppSettings& settings() const = 0;\n"
               "    virtual settings::AppSettings& edit_settings() = 0;\n};\n}\n");
    auto run = run_program({desk_state.string(), tree.path().string()});
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("src/app/desk_context.h:6: hooks hand out the App's state in DeskContext"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1 hooks handing out state"), std::string::npos) << run.out;
}

class DeskStateClean : public DeskStateProbe {};

TEST_P(DeskStateClean, PassesAConstViewOrAService) {
    auto run = run_on(GetParam());
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    ReadOrOperate, DeskStateClean,
    testing::Values(HookLine{"virtual const settings::AppSettings* app_settings() const { return nullptr; }"},
                    HookLine{"virtual const std::vector<show::LayoutTemplate>& layout_templates() const = 0;"},
                    HookLine{"virtual bool keep_my_layout(const settings::SavedLayout& layout) = 0;"},
                    HookLine{"virtual TextureCache& textures() = 0;"},
                    HookLine{"virtual FileLoudness& file_loudness() = 0;"}));

}  // namespace
