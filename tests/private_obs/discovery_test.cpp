// OBS versions and their verdicts, the renderer setting, added modules and device keys; and the
// profile entries the preparation writes.
#include "private_obs/capture_sources.h"
#include "private_obs/discovery.h"
#include "private_obs/input_kind_candidates.h"
#include "private_obs/install_row.h"
#include "recording_settings/profile_entries.h"

#include "support/temp_dir.h"

#include <sys/stat.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <thread>

using namespace private_obs;

namespace {

// Tells only which alternative the verdict holds. The texts inside it are read separately with
// std::get, which throws when another alternative is held, so a wrong verdict still fails the
// test.
template <class V>
bool is(const ObsVersionVerdict& verdict) {
    return std::holds_alternative<V>(verdict);
}

}  // namespace

// Reading stops at the first character that is neither digit nor dot, so "31.0.0 beta" ends at the
// blank and "30.2.0-rc1" at the hyphen. A release candidate therefore equals its release.
TEST(ObsVersions, ParseTakesTheLeadingDigitsAndDots) {
    EXPECT_EQ(parse_version("31.0.0 beta"), (ObsVersion{31, 0, 0}));
    EXPECT_EQ(parse_version("30.2.0-rc1"), (ObsVersion{30, 2, 0}));
    EXPECT_EQ(parse_version("29.0.2.1-1+b1"), (ObsVersion{29, 0, 2}));
    EXPECT_EQ(parse_version("letters"), (ObsVersion{0, 0, 0}));
    // An empty part counts as 0 but keeps its place, so the 3 stays the patch number instead of
    // moving up to the minor.
    EXPECT_EQ(parse_version("1..3"), (ObsVersion{1, 0, 3}));
    // The first part is more than 32 bits can hold. It reads as 0 instead of wrapping round, and
    // the 1 after it still lands in the minor place.
    EXPECT_EQ(parse_version("99999999999.1"), (ObsVersion{0, 1, 0}));
    // The version is cut from the first digit up to the next blank, with the package suffix kept.
    // Shortening it to three numbers is left to parse_version.
    EXPECT_EQ(version_from_output("OBS Studio - 29.0.2.1-1+b1 (linux)\n"), "29.0.2.1-1+b1");
    EXPECT_FALSE(version_from_output("no digits"));
}

TEST(ObsVersions, VerdictsWithTheMacosBounds) {
    // 30.1.9 and 30.2 stand on either side of the macOS minimum. "30.2" has no patch number and
    // counts as 30.2.0, and macOS 11 is no obstacle to it.
    EXPECT_TRUE(is<verdict::TooOld>(version_compat(macos_bounds, 14, "30.1.9")));
    EXPECT_TRUE(is<verdict::Fine>(version_compat(macos_bounds, 11, "30.2")));
    EXPECT_TRUE(is<verdict::Fine>(version_compat(macos_bounds, 14, "30.2.0-beta")));
    // 32.1.3 is one patch past 32.1.2, the newest OBS that macOS 12 gets, so the OS decides here.
    // The same version is fine on macOS 14 below.
    auto old_os = version_compat(macos_bounds, 12, "32.1.3");
    ASSERT_TRUE(is<verdict::NeedsNewerOs>(old_os));
    EXPECT_EQ(std::get<verdict::NeedsNewerOs>(old_os).os, "macOS 12");
    EXPECT_EQ(std::get<verdict::NeedsNewerOs>(old_os).newest, "32.1.2");
    EXPECT_TRUE(is<verdict::Fine>(version_compat(macos_bounds, 14, "32.1.3")));
    // An unknown OS version is not held against the OBS: 32.1.3 passes, although macOS 12 would
    // have refused it.
    EXPECT_TRUE(is<verdict::Fine>(version_compat(macos_bounds, std::nullopt, "32.1.3")));
    EXPECT_EQ(std::get<verdict::Untested>(version_compat(macos_bounds, 14, "33.1")).newest_tested, "33.0.3");
    // 33.1 on macOS 12 is both beyond the newest tested version and too new for the OS. The OS
    // verdict has to win, because "untested" would suggest that it might run.
    EXPECT_TRUE(is<verdict::NeedsNewerOs>(version_compat(macos_bounds, 12, "33.1")));
    // Without an OBS version the verdict carries advice that depends on the OS: macOS 12 is sent
    // to 32.1.2, the last one it can run, and macOS 15 to the latest.
    EXPECT_EQ(std::get<verdict::NoVersion>(version_compat(macos_bounds, 12, std::nullopt)).suggest, "32.1.2");
    EXPECT_EQ(std::get<verdict::NoVersion>(version_compat(macos_bounds, 15, std::nullopt)).suggest, "the latest version");
    // A text without digits parses to 0.0.0 and so falls below the minimum. NoVersion is kept for
    // the case where there is no text at all.
    EXPECT_TRUE(is<verdict::TooOld>(version_compat(macos_bounds, 14, "letters")));
}

TEST(ObsVersions, DebiansObs29IsFineOnLinux) {
    // The Debian string reads as 29.0.2. The two lines after it fence the Linux range in: 28.1.2
    // lies below it and 30.0.0 above what was tested.
    EXPECT_TRUE(is<verdict::Fine>(version_compat(linux_bounds, 12, "29.0.2.1-1+b1")));
    EXPECT_TRUE(is<verdict::TooOld>(version_compat(linux_bounds, 12, "28.1.2")));
    EXPECT_TRUE(is<verdict::Untested>(version_compat(linux_bounds, 12, "30.0.0")));
    // The 12 has no macOS meaning with these bounds: the advice is the latest version, where the
    // macOS bounds answer 32.1.2 for the same number.
    EXPECT_EQ(std::get<verdict::NoVersion>(version_compat(linux_bounds, 12, std::nullopt)).suggest, "the latest version");
}

TEST(ObsConfig, RendererIsTheFirstNonEmptyRendererLine) {
    // The empty value on the second line does not end the search, and the line starting with # is
    // no setting. Metal is the first line with a value, so the later OpenGL loses.
    EXPECT_EQ(renderer_from_ini("[Video]\nRenderer=\n# Renderer=Direct3D\nRenderer=Metal\nRenderer=OpenGL\n"), "Metal");
    // This text has no section header, so the search does not depend on [Video]. Blanks around key
    // and value are trimmed, and so is the carriage return of a Windows line ending.
    EXPECT_EQ(renderer_from_ini("  Renderer= OpenGL  \r\n"), "OpenGL");
    EXPECT_FALSE(renderer_from_ini("; Renderer=OpenGL\nrenderer=OpenGL\n"));
}

TEST(ObsConfig, DeviceKeysOfInputKinds) {
    EXPECT_EQ(device_key_of_kind("v4l2_input"), "device_id");
    EXPECT_EQ(device_key_of_kind("pulse_input_capture"), "device_id");
    EXPECT_EQ(device_key_of_kind("ndi_source"), "ndi_source_name");
    EXPECT_EQ(device_key_of_kind("dshow_input"), "video_device_id");
    EXPECT_EQ(device_key_of_kind("av_capture_input_v2"), "device");
    // Kinds are compared with their case: this one differs from v4l2_input in nothing else, misses
    // "device_id" and gets "device".
    EXPECT_EQ(device_key_of_kind("V4L2_input"), "device");
}

TEST(RecordingProfile, EntriesAndTheirSentence) {
    using namespace recording_settings;
    // The place in the list does not decide: the Apple id comes first, yet the key is nvenc. A
    // list with nothing but the software encoder obs_x264 gives no key.
    EXPECT_EQ(hardware_encoder_key({"com.apple.videotoolbox.videoencoder.ave.avc", "ffmpeg_nvenc"}), "nvenc");
    EXPECT_FALSE(hardware_encoder_key({"obs_x264"}));
    // The lower-case "simple" is accepted as the simple output mode. With nothing else set, the
    // replay buffer, both encoders and the recording quality are all due to be written.
    auto entries = profile_entries({.output_mode = "simple"}, "apple_h264");
    EXPECT_EQ(entries, (std::vector<ProfileEntry>{{"RecRB", "true"}, {"StreamEncoder", "apple_h264"},
                                                  {"RecEncoder", "apple_h264"}, {"RecQuality", "HQ"}}));
    // The sentence is built from the entries themselves, so it tells what is written: apple_h264
    // becomes "Apple's encoder" and the quality HQ becomes "Indistinguishable quality".
    EXPECT_EQ(hardware_encoder_name(entries),
              "Recording set to Apple's encoder, Indistinguishable quality; stream set to Apple's encoder; replay buffer on");
    // A recording encoder that is already chosen stays, and the quality that would go with a new
    // one is left out too. The missing output mode counts as simple, so the other two entries
    // remain.
    EXPECT_EQ(profile_entries({.rec_encoder = "x264_lowcpu"}, "apple_h264"),
              (std::vector<ProfileEntry>{{"RecRB", "true"}, {"StreamEncoder", "apple_h264"}}));
    // Advanced mode gets no entries, even with a hardware encoder at hand and the replay buffer
    // not set.
    EXPECT_TRUE(profile_entries({.output_mode = "Advanced"}, "nvenc").empty());
    // The replay buffer is on already and there is no hardware encoder to set, so no entry is
    // left. An empty list then gives an empty sentence, as the last expectation shows.
    EXPECT_TRUE(profile_entries({.rec_rb = "true"}, std::nullopt).empty());
    EXPECT_EQ(hardware_encoder_name({{"RecRB", "true"}}), "Replay buffer on");
    EXPECT_EQ(hardware_encoder_name({}), "");
}

// ---- input kinds ---------------------------------------------------------------------------


TEST(InputKinds, LinuxKindsFromDebiansObs) {
    // What Debian's OBS 29 offers under Xvfb.
    std::vector<std::string> offered = {"image_source", "color_source_v3", "slideshow", "alsa_input_capture",
                                        "xshm_input", "jack_output_capture", "pulse_input_capture",
                                        "pulse_output_capture", "v4l2_input", "ffmpeg_source",
                                        "text_ft2_source_v2", "vlc_source"};
    // The candidates' own order decides, not the order of the offer: alsa_input_capture and
    // jack_output_capture are listed before the pulse kinds here, and the pulse kinds are still
    // chosen.
    auto kinds = obs::discover_input_kinds(offered);
    EXPECT_EQ(kinds.at(obs::InputRole::Camera), "v4l2_input");
    EXPECT_EQ(kinds.at(obs::InputRole::DisplayCapture), "xshm_input");
    EXPECT_FALSE(kinds.contains(obs::InputRole::WindowCapture)) << "no Composite extension";
    // The summary names a role without a kind as "unavailable" instead of leaving it out, so a log
    // line shows what this OBS lacks.
    EXPECT_EQ(obs::input_kinds_summary(kinds),
              "camera=v4l2_input, screen capture (display)=xshm_input, screen capture (window)=unavailable, "
              "NDI source=unavailable, title/lower-third=text_ft2_source_v2, microphone input=pulse_input_capture, "
              "system audio capture=pulse_output_capture, solid color=color_source_v3, browser source=unavailable");
}

TEST(InputKinds, FirstOfferedCandidateWins) {
    // color_source is offered before color_source_v2, but the newer kind ranks higher and wins.
    // screen_capture fills the window role, and a kind in another case, as in the last line,
    // matches nothing.
    auto kinds = obs::discover_input_kinds({"av_capture_input", "screen_capture", "color_source", "color_source_v2"});
    EXPECT_EQ(kinds.at(obs::InputRole::Camera), "av_capture_input");
    EXPECT_EQ(kinds.at(obs::InputRole::WindowCapture), "screen_capture");
    EXPECT_EQ(kinds.at(obs::InputRole::SolidColour), "color_source_v2");
    EXPECT_FALSE(obs::discover_input_kinds({"Color_Source_v3"}).contains(obs::InputRole::SolidColour));
}

TEST(InputKinds, PipeWireCapturesOnlyWhereX11OnesAreMissing) {
    // A null display or window means that the role must be missing from the result, not that it
    // has an empty kind.
    struct Case {
        std::vector<std::string> offered;
        const char* display;
        const char* window;
    };
    // With both families offered the X11 kinds win. The single pipewire-screen-capture-source
    // fills both roles, and in the last case the display is found while the window role stays
    // empty, so each role is settled on its own.
    const std::vector<Case> cases{
        {{"xshm_input", "xcomposite_input", "pipewire-desktop-capture-source", "pipewire-window-capture-source"},
         "xshm_input", "xcomposite_input"},
        {{"pipewire-desktop-capture-source", "pipewire-window-capture-source"}, "pipewire-desktop-capture-source",
         "pipewire-window-capture-source"},
        {{"pipewire-screen-capture-source"}, "pipewire-screen-capture-source", "pipewire-screen-capture-source"},
        {{"xshm_input"}, "xshm_input", nullptr},
    };
    for (const auto& c : cases) {
        const auto kinds = obs::discover_input_kinds(c.offered);
        // A missing role is turned into an empty string on both sides, so one comparison covers
        // found and missing. Asking at() for a missing role would throw, and a string cannot be
        // built from a null pointer.
        EXPECT_EQ(kinds.contains(obs::InputRole::DisplayCapture) ? kinds.at(obs::InputRole::DisplayCapture) : "",
                  c.display ? c.display : "");
        EXPECT_EQ(kinds.contains(obs::InputRole::WindowCapture) ? kinds.at(obs::InputRole::WindowCapture) : "",
                  c.window ? c.window : "");
    }
}

// ---- the Settings row of the private OBS -----------------------------------------------------

TEST(InstallRow, ButtonAndLabelFollowTheState) {
    // The platform "system" marks an OBS that the computer brought along, whose file is the
    // program's path. A build of another platform names a download instead.
    Build pinned{.obs = "30.0.0", .platform = "linux-x86_64", .file = "f", .size = 1, .sha256 = "a"};
    Build system{.obs = "29.0.2", .platform = "system", .file = "/usr/bin/obs", .size = 1, .sha256 = "b"};
    auto row = install_row(std::nullopt, false, std::nullopt, InstalledState(NotInstalled{pinned}), false, "/p");
    EXPECT_EQ(row.button, "Install");
    EXPECT_TRUE(row.button_enabled);
    EXPECT_EQ(row.label, "OBS 30.0.0 not installed");

    // Differs holds the installed build first and the wanted one second; swapped, the label would
    // announce 30.0.0 as installed. The true is the live connection: it keeps the Update button
    // visible but disabled, with the reason as its hover text.
    row = install_row(std::nullopt, false, std::nullopt, InstalledState(Differs{system, pinned}), true, "/p");
    EXPECT_EQ(row.button, "Update");
    EXPECT_FALSE(row.button_enabled);
    EXPECT_EQ(row.button_hover, "Disconnect from OBS first.");
    EXPECT_EQ(row.label, "⚠ OBS 29.0.2 installed, 30.0.0 wanted");

    // Nothing is left to do, so the row has no button at all, which is not the same as a disabled
    // one. The hover text is the path given as the last argument.
    row = install_row(std::nullopt, false, std::nullopt, InstalledState(UpToDate{system}), false, "/usr/bin/obs");
    EXPECT_FALSE(row.button);
    EXPECT_EQ(row.label, "✓ OBS 29.0.2 installed");
    EXPECT_EQ(row.label_hover, "/usr/bin/obs");

    // A running install takes precedence over the NotInstalled state. Without a total size there
    // is no percentage to work out, so the label gives the bytes received: 3,000,000 make 3 MB.
    row = install_row(ObsInstallMsg(install_msg::Progress{3'000'000, std::nullopt}), true, std::nullopt,
                      InstalledState(NotInstalled{pinned}), false, "/p");
    EXPECT_EQ(row.label, "Downloading OBS… 3 MB");
    EXPECT_FALSE(row.button_enabled);
    // With a total the label turns to a percentage, 50 of 200 being 25%. The state may still be
    // unknown while an install runs.
    row = install_row(ObsInstallMsg(install_msg::Progress{50, 200}), true, std::nullopt, std::nullopt, false, "/p");
    EXPECT_EQ(row.label, "Downloading OBS… 25%");
    row = install_row(ObsInstallMsg(install_msg::Checking{}), true, std::nullopt, std::nullopt, false, "/p");
    EXPECT_EQ(row.label, "Checking OBS…");

    // The label stays short after a failure, and the full reason moves to the hover text.
    row = install_row(std::nullopt, false, std::string("The download answered 404 Not Found."), std::nullopt, false, "/p");
    EXPECT_EQ(row.label, "⚠ Install failed");
    EXPECT_EQ(row.label_hover, "The download answered 404 Not Found.");

    // Without a build of Korvane's own: the OBS in use, or, when none was found, what to install.
    row = install_row(std::nullopt, false, std::nullopt, InstalledState(NoBuild{}), false, "/p");
    EXPECT_EQ(row.label, "⚠ No Korvane OBS for this computer");
    EXPECT_NE(row.label_hover.find("the obs-studio package"), std::string::npos);
    // The label shows the OBS version, while the hover text gives Debian's full package version.
    // The connection makes no difference here, as there is no button to disable.
    row = install_row(std::nullopt, false, std::nullopt, InstalledState(NoBuild{}), true, "/p",
                      SystemObs{"/usr/bin/obs", "29.0.2", DebianPackage{"obs-studio", "29.0.2+dfsg-1+b1"}});
    EXPECT_FALSE(row.button);
    EXPECT_EQ(row.label, "✓ Debian's OBS 29.0.2");
    EXPECT_EQ(row.label_hover, "Korvane runs OBS Studio from Debian's obs-studio package (29.0.2+dfsg-1+b1), "
                               "/usr/bin/obs. Debian's package manager keeps it up to date; Korvane has no OBS build "
                               "of its own for Linux.");
    // An OBS that told no version and belongs to no package is still accepted: the label drops the
    // number and the hover text falls back to the path.
    row = install_row(std::nullopt, false, std::nullopt, InstalledState(NoBuild{}), false, "/p",
                      SystemObs{"/opt/obs/bin/obs", std::nullopt, std::nullopt});
    EXPECT_EQ(row.label, "✓ OBS");
    EXPECT_EQ(row.label_hover, "Korvane runs the OBS Studio at /opt/obs/bin/obs; it has no OBS build of its own for Linux.");
}

TEST(DebianPackage, FoundInDpkgsOwnRecords) {
    // This machine's: Debian's OBS, which scripts/setup installs.
    const auto obs = debian_package_of("/usr/bin/obs");
    // Asserted because the lines below read through the optional.
    ASSERT_TRUE(obs);
    EXPECT_EQ(obs->name, "obs-studio");
    EXPECT_TRUE(obs->version.starts_with("29.")) << obs->version;
    EXPECT_EQ(debian_package_of("/usr/local/bin/obs"), std::nullopt);

    // A package removed with its configuration left is not installed; a link to a listed file counts.
    test_support::TempDir dpkg;
    test_support::write_file(dpkg / "info/obs-studio.list", "/.\n/usr\n/usr/bin\n/usr/bin/obs\n");
    // The obs-plugins entry comes first and is installed. Its status must not be taken for that of
    // obs-studio, whose own entry says deinstall, although the file list still names the program.
    test_support::write_file(dpkg / "status", "Package: obs-plugins\nStatus: install ok installed\nVersion: 1\n\n"
                                              "Package: obs-studio\nStatus: deinstall ok config-files\nVersion: 28.1\n\n");
    EXPECT_EQ(debian_package_of("/usr/bin/obs", debian_obs_packages, dpkg.path()), std::nullopt);
    // Another field stands between Status and Version, so fields are found by name. The entry ends
    // at the blank line: the Version 9 of zzz must not replace the one found.
    test_support::write_file(dpkg / "status", "Package: obs-studio\nStatus: install ok installed\nArchitecture: amd64\n"
                                              "Version: 29.0.2+dfsg-1+b1\n\nPackage: zzz\nVersion: 9\n");
    EXPECT_EQ(debian_package_of("/usr/bin/obs", debian_obs_packages, dpkg.path()),
              (DebianPackage{"obs-studio", "29.0.2+dfsg-1+b1"}));
    // /usr/bin/obs is a prefix of this path, so a search for part of a line would wrongly find the
    // package. Whole lines have to match.
    EXPECT_EQ(debian_package_of("/usr/bin/obs-ffmpeg-mux", debian_obs_packages, dpkg.path()), std::nullopt);
    // The link's own path is in no list; it is found because the link is followed to /usr/bin/obs
    // first.
    std::filesystem::create_symlink("/usr/bin/obs", dpkg / "obs");
    EXPECT_EQ(debian_package_of(dpkg / "obs", debian_obs_packages, dpkg.path()),
              (DebianPackage{"obs-studio", "29.0.2+dfsg-1+b1"}));
}

TEST(CaptureSources, DesktopFurnitureIsNotOffered) {
    // Case is ignored but the whole name must match: XFCE4-Panel is hidden, while
    // xfce4-panel-extra, which merely starts the same, is offered.
    EXPECT_FALSE(capture_sources::is_user_window(false, std::string("XFCE4-Panel")));
    EXPECT_TRUE(capture_sources::is_user_window(false, std::string("xfce4-panel-extra")));
    // The first argument is the Show all switch, which lets even the shell's own windows through.
    // A window whose owner is unknown counts as the user's.
    EXPECT_TRUE(capture_sources::is_user_window(true, std::string("gnome-shell")));
    EXPECT_TRUE(capture_sources::is_user_window(false, std::nullopt));
    EXPECT_TRUE(capture_sources::is_user_window(false, std::string("Dock"))) << "no such furniture on Linux";
    EXPECT_TRUE(capture_sources::is_user_window(false, std::string("Firefox")));
}

TEST(CaptureSources, DisplaysAndWindowsAsThePickersOfferThem) {
    using capture_sources::CaptureChoice;
    using Json = nlohmann::json;
    // xshm_input's screens, with a placeholder entry that takes no number.
    const auto displays = capture_sources::display_choices(
        {{"Screen 0 (1920x1080 @ 0,0)", 0}, {"", "DUMMY"}, {": HDMI-1", 1}, {":", 2}, {"  ", 3}});
    // Numbers follow the place among real screens, not the value: DUMMY is skipped, so ": HDMI-1"
    // with value 1 becomes Display 2. The names ":" and "  " have nothing left after trimming and
    // get a number alone, 3 and 4.
    ASSERT_TRUE(displays);
    std::vector<std::string> labels;
    for (const auto& choice : *displays) labels.push_back(choice.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Screen 0 (1920x1080 @ 0,0)", "Display 2 — HDMI-1", "Display 3",
                                                "Display 4"}));
    EXPECT_EQ((*displays)[1].value, Json(1));
    // When nothing but the placeholder is left, the answer is an error to show, not an empty list.
    EXPECT_EQ(capture_sources::display_choices({{"x", "DUMMY"}}).error(),
              "Korvane could not read this machine's displays. Use OBS's own picker below.");

    struct Entry {
        std::string name;
        std::optional<std::string> owner;
        std::string title;
    };
    // Blanks and colons around owner and title are trimmed, and a lower-case .exe is cut from the
    // owner while SETUP.EXE stays whole. Empty brackets name no owner, so the full text remains
    // the title.
    for (const auto& e : std::vector<Entry>{{"[firefox] Korvane notes", "firefox", "Korvane notes"},
                                            {" [obs]:: Projector ", "obs", "Projector"},
                                            {"[setup.exe] Install", "setup", "Install"},
                                            {"[SETUP.EXE] Install", "SETUP.EXE", "Install"},
                                            {"Terminal", std::nullopt, "Terminal"},
                                            {"[] Untitled", std::nullopt, "[] Untitled"}})
        EXPECT_EQ(capture_sources::parse_window_entry(e.name), std::pair(e.owner, e.title)) << e.name;

    const std::vector<capture_sources::ListItem> windows{
        {"[firefox] Notes", "w1"}, {"[xfce4-panel] xfce4-panel", "w2"}, {"Terminal", "w3"}, {"[thunar] Home", "w4"},
        {"[firefox] Mail", "w5"}};
    // Of five windows only the panel goes. Terminal has no owner, counts as the user's and stays,
    // which makes four.
    const auto offered = capture_sources::window_choices(windows, false);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->size(), 4u) << "the panel is hidden";
    // Firefox owns two windows but is named once, in the order of first sight. Terminal adds no
    // name, so this list cannot be used to count windows.
    EXPECT_EQ(capture_sources::unique_names(*offered), (std::vector<std::string>{"firefox", "thunar"}));
    EXPECT_EQ(capture_sources::window_choices(windows, true)->size(), 5u);
    // A list emptied by the filter and a list that arrived empty give different messages: only the
    // first can be helped by Show all.
    EXPECT_EQ(capture_sources::window_choices({{"[gnome-shell] Top bar", 1}}, false).error(),
              "Every window here belongs to the system. Turn on Show all, or use OBS's own picker below.");
    EXPECT_EQ(capture_sources::window_choices({}, true).error(),
              "Korvane could not read this machine's window list. Use OBS's own picker below.");

    // "Application:" lists each application once, and one of them cuts the list to its windows.
    const auto all = capture_sources::windows_by_app(windows, false, std::nullopt);
    EXPECT_EQ(all.apps, (std::vector<std::string>{"firefox", "thunar"})) << "the panel is the system's";
    EXPECT_EQ(all.items.size(), 4u);
    // Choosing an application narrows the items but keeps their order and their full entry names,
    // brackets included.
    const auto firefox = capture_sources::windows_by_app(windows, false, std::string("firefox"));
    ASSERT_EQ(firefox.items.size(), 2u);
    EXPECT_EQ(firefox.items[0].name, "[firefox] Notes");
    EXPECT_EQ(firefox.items[1].name, "[firefox] Mail");
    // With Show all the panel joins the applications at the place of its first window, between
    // firefox and thunar.
    EXPECT_EQ(capture_sources::windows_by_app(windows, true, std::nullopt).apps,
              (std::vector<std::string>{"firefox", "xfce4-panel", "thunar"}));
}

TEST(RevealInFinder, OpensTheFolderThroughXdgOpen) {
    test_support::TempDir dir;
    auto bin = dir.path() / "bin";
    test_support::write_file(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/opened.txt\"\n");
    ::chmod((bin / "xdg-open").c_str(), 0755);
    // No file manager answers on the session bus.
    test_support::write_file(bin / "gdbus", "#!/bin/sh\nexit 1\n");
    ::chmod((bin / "gdbus").c_str(), 0755);
    test_support::ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
    test_support::write_file(dir.path() / "folder" / "file.txt", "x");
    // For a file its folder is opened, and for a folder the folder itself, so both calls must
    // leave the same line.
    reveal_in_finder(dir.path() / "folder" / "file.txt");
    reveal_in_finder(dir.path() / "folder");
    // Both openers run as children of their own: wait for both lines, however loaded the machine.
    std::string folder = (dir.path() / "folder").string();
    std::string expected = folder + "\n" + folder + "\n";
    // Waits up to 1000 times 10 ms, about ten seconds, and then compares anyway: a call that never
    // comes fails the test instead of hanging it.
    for (int i = 0; i < 1000 && test_support::read_file(bin / "opened.txt").size() < expected.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test_support::read_file(bin / "opened.txt"), expected);
}

TEST(RevealInFinder, AFileManagerThatAnswersShowsTheFileSelectedAndNothingIsOpened) {
    test_support::TempDir dir;
    auto bin = dir.path() / "bin";
    // Each tool writes to a file named after itself, which shows who was called. This gdbus ends
    // with success, which stands for a file manager that answered.
    for (const char* tool : {"gdbus", "xdg-open"}) {
        test_support::write_file(bin / tool, fmt::format("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/{}.txt\"\n", tool));
        ::chmod((bin / tool).c_str(), 0755);
    }
    test_support::ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
    // A quote and a space in the name never reach the call's text unescaped.
    const auto file = dir.path() / "it's here" / "clip 1.mp4";
    test_support::write_file(file, "x");
    reveal_in_finder(file);
    // The shell creates the output file before printf fills it, so its existence proves only that
    // the call has begun. The next loop waits for the contents.
    for (int i = 0; i < 1000 && !std::filesystem::exists(bin / "gdbus.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string called;
    // The last argument of the call is empty and prints as a bare line break, so two breaks at the
    // end mean that the whole call was recorded.
    for (int i = 0; i < 1000 && !called.ends_with("\n\n"); ++i) {
        called = test_support::read_file(bin / "gdbus.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The quote becomes %27 and the blanks %20, while the slashes stay. A bare quote would end the
    // quoted text in the argument list that the call passes.
    const std::string uri = "file://" + (dir.path() / "it%27s%20here" / "clip%201.mp4").string();
    EXPECT_NE(called.find("org.freedesktop.FileManager1.ShowItems\n['" + uri + "']\n\n"), std::string::npos) << called;
    EXPECT_FALSE(std::filesystem::exists(bin / "xdg-open.txt"));
}
