// scripts/nesting: this checkout passes, a function 7 braces deep fails it however its levels are
// made (blocks, a lambda, a local class's function), and what does not count (namespaces, an
// extern "C" block, a class body, initialisers) lets a function 6 deep pass.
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

// Found from the test data folder's parent, where the scripts folder stands. Both test fixtures
// and the checkout test start the script from this path.
const fs::path nesting = fs::path(test_data_dir()).parent_path() / "scripts" / "nesting";

TEST(Nesting, PassesThisCheckout) {
    // No argument means the checkout itself; run_on passes a probe tree's root instead.
    auto run = run_program({nesting.string()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

struct NestingCase {
    const char* what;
    const char* file;  // below the probe tree's root
    const char* text;
    // Prints the short description as the parameter's value, so a failure names its case without
    // the whole source text.
    friend std::ostream& operator<<(std::ostream& out, const NestingCase& probe) { return out << probe.what; }
};

// One file in an otherwise empty tree, new for each test, so the script's total speaks of that
// file's functions alone.
class NestingProbe : public testing::TestWithParam<NestingCase> {
protected:
    TempDir tree;
    // The text is written as it stands, with nothing put before it, so a line number in the
    // script's report is a line of the case's own text.
    ProgramRun run_on(const NestingCase& probe) {
        write_file(tree / probe.file, probe.text);
        return run_program({nesting.string(), tree.path().string()});
    }
};

TEST_P(NestingProbe, FindsTheFunctionSevenDeep) {
    auto run = run_on(GetParam());
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    // The report gives the line where the outer function starts, not the deepest brace. Each text
    // therefore puts that function on its third line, some with a blank line to get there; keep
    // this when adding a case.
    EXPECT_NE(run.out.find(std::string(GetParam().file) + ":3: depth 7"), std::string::npos) << run.out;
    // Exactly one function is reported, also where a lambda or a local class's function lies
    // inside it: the inner one adds to the outer one's depth and is no second finding.
    EXPECT_NE(run.out.find("1 function(s) nested more than 6 braces deep"), std::string::npos) << run.out;
}

// The function's own brace is level 1. In the first case if, for, while, switch, the case block
// and do follow as 2 to 7, and the two namespaces add nothing. In the lambda case the body, if and
// for make 3, the lambda 4 and its three ifs 7. In the local class's case the body and if make 2,
// the class adds nothing, f is 3 and its four ifs reach 7. The files are headers and sources
// spread over src, plugin-core and obs-plugin.
INSTANTIATE_TEST_SUITE_P(
    Deep, NestingProbe,
    testing::Values(NestingCase{"blocks", "src/obs/probe.cpp",
                          "namespace obs {\nnamespace {\nvoid probe(int x) {\n"
                          "    if (x) { for (;;) { while (x) { switch (x) { case 1: { do { x = 0; } while (x); } } } } }\n"
                          "}\n}\n}\n"},
                    NestingCase{"else, try and catch", "plugin-core/probe.h",
                          "#pragma once\n#include <string>\nint probe(int x) {\n"
                          "    if (x) {} else { try { if (x) { { { if (x) { x = 2; } } } } } catch (...) {} }\n"
                          "    return x;\n}\n"},
                    NestingCase{"a lambda", "src/app/probe/probe.cpp",
                          "#include <functional>\nnamespace app {\nvoid probe(int x) {\n"
                          "    if (x) { for (;;) { auto f = [&](int y) -> bool { if (y) { if (y) { if (y) { return true; } } } "
                          "return false; }; f(x); } }\n}\n}\n"},
                    NestingCase{"a member function in a class", "obs-plugin/probe.h",
                          "#pragma once\nstruct Probe {\n    void deep(int x) const {\n"
                          "        if (x) { if (x) { if (x) { if (x) { if (x) { if (x) { x = 1; } } } } } }\n"
                          "    }\n};\n"},
                    NestingCase{"a local class's function", "src/base/probe.cpp",
                          "// a comment's { does not count\n\nvoid probe(int x) {\n"
                          "    if (x) { struct Local { void f(int y) { if (y) { if (y) { if (y) { if (y) { y = 0; } } } } } }; }\n"
                          "}\n"},
                    NestingCase{"a constructor's body after its initialisers", "src/obs/probe.cpp",
                          "struct P { P(int x); int a_; };\n\nP::P(int x) : a_{x} {\n"
                          "    if (x) { if (x) { if (x) { if (x) { if (x) { if (x) { a_ = 1; } } } } } }\n}\n"},
                    NestingCase{"inside extern \"C\"", "obs-plugin/probe.cpp",
                          "extern \"C\" {\n\nvoid probe(int x) {\n"
                          "    if (x) { if (x) { if (x) { if (x) { if (x) { if (x) { x = 1; } } } } } }\n"
                          "}\n}\n"}));

// What does not count: each holds a function exactly six deep.
class NestingClean : public NestingProbe {};

// Six is the deepest that passes, so these cases hold the limit from below as the seven-deep ones
// do from above: one brace counted by mistake would fail them.
TEST_P(NestingClean, PassesSixDeep) {
    auto run = run_on(GetParam());
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // The total is checked besides the exit status, so a script that ends with 0 without reporting
    // a count does not pass.
    EXPECT_NE(run.out.find("0 function(s)"), std::string::npos) << run.out;
}

// Each function has its body and five nested blocks, 6 in all. In the initialisers case the body,
// the for and four ifs make 6, and the push_back list inside would reach 9 if its braces counted.
// The braces in the string, the comment and the macro are left unclosed on purpose: if they
// counted, the function after them would start too deep. The macro also runs over a continued
// line, so the second line has to be skipped with the first.
INSTANTIATE_TEST_SUITE_P(
    NotCounted, NestingClean,
    testing::Values(NestingCase{"namespaces and a class body", "src/obs/probe.h",
                          "#pragma once\nnamespace a {\nnamespace b::c {\ninline namespace d {\nclass Probe {\npublic:\n"
                          "    struct Inner {\n        void f(int x) {\n"
                          "            if (x) { if (x) { if (x) { if (x) { if (x) { x = 1; } } } } }\n"
                          "        }\n    };\n};\n}\n}\n}\n"},
                    NestingCase{"initialisers", "src/obs/probe.cpp",
                          "#include <vector>\nstruct P { int a; std::vector<int> b; };\n"
                          "std::vector<P> probe(int x) {\n"
                          "    std::vector<P> out{{1, {2, 3}}, P{4, {5}}};\n"
                          "    for (int v : {1, 2}) { if (x) { if (x) { if (x) { if (v) { for (int w : {1, 2}) x += w; "
                          "out.push_back({x, {x, {}}}); "
                          "return {{1, {}}}; } } } } }\n    return out;\n}\n"},
                    NestingCase{"a constructor's initialisers", "src/obs/probe.h",
                          "#pragma once\nstruct P {\n    P(int x) : a_{x}, b_(x) {\n"
                          "        if (x) { if (x) { if (x) { if (x) { if (x) { a_ = 1; } } } } }\n"
                          "    }\n    int a_;\n    int b_;\n};\n"},
                    NestingCase{"a table at namespace scope and a comment or string", "src/app/probe/table.cpp",
                          "#include <array>\nnamespace {\nconst std::array<std::array<std::array<int, 1>, 1>, 1> t{{{{{{1}}}}}};\n"
                          "const char* s = \"{{{{{{{{\"; // {{{{{{{{\n"
                          "void f(int x) { if (x) { if (x) { if (x) { if (x) { if (x) { x = 1; } } } } } }\n}\n"},
                    NestingCase{"the preprocessor", "src/base/probe.h",
                          "#pragma once\n#define OPEN {{{{{{{{ \\\n  {{{{\n"
                          "inline void f(int x) { if (x) { if (x) { if (x) { if (x) { if (x) { x = 1; } } } } } }\n"}));

}  // namespace
