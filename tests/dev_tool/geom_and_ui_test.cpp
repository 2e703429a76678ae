// korvane-dev geom and ui from the real program: the picture geometry's answers as printed, and
// the crop editor and placement rows driven over headless frames.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Runs the real program once per row of a table and compares what it prints. Each row holds the
// arguments, the expected exit code and one text, whose meaning depends on that code: on success
// it must equal the whole standard output, otherwise it must occur somewhere in standard error.
// The fixture supplies the way to start the program, and the rows share no state, so a new case
// needs only a new row.
struct Line {
    std::vector<std::string> args;
    int exit_code;
    std::string out;  // the whole standard output, or for failures a part of standard error
};

// GoogleTest uses this to print the parameter of a failing test, so the report shows the command
// line to repeat by hand.
std::ostream& operator<<(std::ostream& os, const Line& l) {
    for (const auto& a : l.args) os << a << ' ';
    return os;
}

// The parameterised test class is the base of the shared fixture, which gives each row both
// GetParam() and the fixture's run().
class GeomAndUi : public DevToolFixture<testing::TestWithParam<Line>> {};

TEST_P(GeomAndUi, PrintsTheAnswer) {
    const Line& l = GetParam();
    // No display: ui runs headless unless a picture is asked for.
    auto run = DevToolFixture::run(l.args);
    // Both streams go into the message, because a wrong exit code is usually explained by the one
    // that isn't compared.
    EXPECT_EQ(run.exit_code, l.exit_code) << "out:\n" << run.out << "err:\n" << run.err;
    if (l.exit_code == 0) EXPECT_EQ(run.out, l.out);
    else EXPECT_NE(run.err.find(l.out), std::string::npos) << run.err;
}

// Opposite crops that add up to too much are scaled to 0.95 together: 0.9 and 0.3 make 1.2, so
// they become 0.7125 and 0.2375, and 0.6 twice gives 0.475 each, or 912 of 1920 pixels. With the
// aspect kept, dragging the right edge in by 480 leaves 1440 wide, so 810 high and 270 off the
// bottom. A drag of the body keeps the 1000x500 size and stops at the picture's edges. Pressing +
// at 12% goes to 15%, not 17%, and − from there to 10%.
const Line lines[] = {
    {{"geom", "anchored-box", "LowerThird", "1920", "1080"}, 0,
     "anchor=(960,972) size=1728x194.4 edges=bottom crop_to_fill=1\n"},
    {{"geom", "anchored-box", "Corner:TopLeft:0.25:20,30", "1920", "1080"}, 0,
     "anchor=(20,30) size=480x270 edges=left,top crop_to_fill=0\n"},
    {{"geom", "crop", "to-pixels", "0.6", "0.6", "0", "0", "1920", "1080"}, 0,
     "left=912 right=912 top=0 bottom=0\n"},
    {{"geom", "crop", "normal", "0.9", "0.3", "0", "0"}, 0, "left=0.7125 right=0.2375 top=0.0000 bottom=0.0000\n"},
    {{"geom", "crop", "from-pixels", "5000", "0", "0", "0", "1920", "1080"}, 0,
     "left=0.9500 right=0.0000 top=0.0000 bottom=0.0000\n"},
    {{"geom", "crop", "from-pixels", "10", "0", "0", "0", "0", "1080"}, 0, "none (the source has no size)\n"},
    {{"geom", "crop", "shift", "0.1", "0.2", "0", "0", "0.5", "0"}, 0,
     "left=0.3000 right=0.0000 top=0.0000 bottom=0.0000\n"},
    {{"geom", "crop", "fit-aspect", "0", "0", "0", "0", "1920", "1080", "1"}, 0,
     "left=0.2188 right=0.2188 top=0.0000 bottom=0.0000\n"},
    {{"geom", "crop", "drag-handle", "Left", "0.5", "0", "0", "0", "1920", "1080", "1.777778"}, 0,
     "left=0.5000 right=0.0000 top=0.2500 bottom=0.2500\n"},
    {{"geom", "mask-outline", "Heart", "0", "0", "200", "100"}, 0, "points=51 bounds=50.00,4.29..150.00,95.71\n"},
    {{"geom", "mask-outline", "Ellipse", "0", "0", "200", "100", "--stroke", "0.5"}, 0,
     "points=48 bounds=0.00,0.00..200.00,100.00 border=20.00\n"},
    {{"ui", "crop-editor", "--source", "1920x1080", "--keep-aspect", "--aspect", "1.777778", "--drag", "rb:-480,0"}, 0,
     "crop L0 R480 T0 B270 kept 1440x810\n"},
    {{"ui", "crop-editor", "--source", "1920x1080", "--drag", "lt:5000,5000"}, 0, "crop L1919 R0 T1079 B0 kept 1x1\n"},
    {{"ui", "crop-editor", "--source", "1920x1080", "--crop", "100,820,100,480", "--drag", "body:5000,-5000"}, 0,
     "crop L920 R0 T0 B580 kept 1000x500\n"},
    {{"ui", "crop-editor", "--source", "1000x500", "--zoom", "500"}, 0, "crop L250 R250 T125 B125 kept 500x250\n"},
    {{"ui", "crop-editor", "--source", "0x0", "--drag", "rb:-10,0"}, 0,
     "no handles: the source size is unknown\ncrop L0 R0 T0 B0 kept 0x0\n"},
    {{"ui", "placement", "Corner:BottomRight:0.12", "--press", "+", "--press", "−"}, 0,
     "Corner:BottomRight:0.1200:20,20 shows 12%\nCorner:BottomRight:0.1500:20,20 shows 15%\n"
     "Corner:BottomRight:0.1000:20,20 shows 10%\n"},
    {{"ui", "rundown-sheet", "5", "5", "--press", "Cancel"}, 0,
     "window 'Rundown sheet' enabled\ntext 'Cue 5 of 5: its picture, from Preview' enabled\n"
     "text 'Each cue is put in Preview in turn. What Preview held comes back after.' enabled\n"
     "button 'Cancel' enabled\nanswer: cancel\n"},
    {{"ui", "rundown-sheet", "2", "3", "--writing", "--press", "Cancel"}, 0,
     "window 'Rundown sheet' enabled\ntext 'Writing the file…' enabled\n"
     "text 'Each cue is put in Preview in turn. What Preview held comes back after.' enabled\n"
     "button 'Cancel' disabled\nanswer: none\n"},
    // Bad input: a message and exit code 1, or the usage and 2.
    {{"ui", "rundown-sheet", "two", "3"}, 1, "takes two counts"},
    {{"app", "--do", "sheet=Rundown 1"}, 1, "KORVANE_SHEET_DIR"},
    {{"geom", "crop", "to-pixels", "0.6", "x", "0", "0", "1920", "1080"}, 2, "a number was expected"},
    {{"geom", "crop", "to-pixels", "0.6"}, 2, "usage: korvane-dev geom"},
    {{"geom", "crop", "from-pixels", "-5", "0", "0", "0", "1920", "1080"}, 2, "a number was expected"},
    {{"geom", "crop", "drag-handle", "Sideways", "0", "0", "0", "0", "1920", "1080", "1"}, 1, "no crop handle"},
    {{"geom", "anchored-box", "Somewhere", "1920", "1080"}, 1, "is no placement"},
    {{"geom", "mask-outline", "Star", "0", "0", "1", "1"}, 1, "is no mask shape"},
    {{"geom", "mask-outline", "Heart", "0", "0", "1", "1", "--spin", "3"}, 2, "usage: korvane-dev geom"},
    {{"ui", "crop-editor", "--source", "1920x1080", "--drag", "middle:1,1"}, 1, "is no drag"},
    {{"ui", "crop-editor", "--source", "1920x1080", "--png", "/tmp/never.png"}, 1, "no display"},
    {{"ui", "placement", "Fullscreen", "--press", "+"}, 1, "no button '+'"},
    {{"ui", "no-such-panel"}, 2, "usage: korvane-dev ui"},
};

// The tests are numbered by their place in the table, so a row put in the middle changes the names
// of those after it. Append rows if a test filter relies on the numbers.
INSTANTIATE_TEST_SUITE_P(CommandLines, GeomAndUi, testing::ValuesIn(lines));

}  // namespace
