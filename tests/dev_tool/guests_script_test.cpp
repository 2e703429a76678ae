// korvane-dev guests: the real App, headless, runs a guest-room script against a fake guest
// service on 127.0.0.1. The first run makes the room; the second starts it and admits a guest
// whom the waiting room lists. The room's director keys are kept in the (test session's) keyring.
#include "platform/credentials.h"
#include "support/build_paths.h"
#include "support/fake_guest_service.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <regex>

using namespace test_support;

namespace {

// Runs the program's guests command on a JSON script, with the fake service as its site, and
// returns what it printed. The tests write a script, run it and read the status lines, and some
// then read the settings file and the keyring. State passes between runs only through the isolated
// home and the keyring: a first run makes the room and its keys, the test reads the keys to
// register answers on the fake, and a second run uses them. So the fake's answers must be
// registered between the two runs.
ProgramRun guests_script(const std::filesystem::path& script, const std::string& site) {
    return run_program({built_program("korvane-dev"), "guests", script.string()},
                       {{"KORVANE_GUESTS_SITE", site}, {"KORVANE_GUEST_SERVICE", std::nullopt}});
}

// The guest is listed on the waiting room's page only, so reaching place one proves that the admit
// moved them from one room to the other.
TEST(GuestsScript, MakesTheRoomThenAdmitsAWaitingGuestIntoPlaceOne) {
    IsolatedHome home;
    FakeGuestService fake;
    const auto script = home.path() / "script.json";
    write_file(script, R"([{"room_base": "My Show!!"}, {"new_show_room": true}])");
    auto run = guests_script(script, fake.site());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    // The date in the room name is in UTC, so local time would give the wrong day for part of each
    // day.
    gmtime_r(&t, &utc);
    char mmdd[8];
    // tm_mon counts from 0, hence the + 1: 7 April gives "0407".
    std::snprintf(mmdd, sizeof mmdd, "%02d%02d", utc.tm_mon + 1, utc.tm_mday);
    std::smatch room;
    // A match holds iterators into the string it searched. The room name is still needed after run
    // is assigned again, so the search works on a copy that lives to the end of the test.
    const std::string out = run.out;
    // From the base "My Show!!" the space becomes an underscore and the exclamation marks are
    // dropped; the date and six hex digits follow.
    ASSERT_TRUE(std::regex_search(out, room, std::regex(std::string("room: (My_Show_") + mmdd + "_[0-9a-f]{6})\n")))
        << out;
    EXPECT_NE(out.find("status: New show room: " + room[1].str() + ".\n"), std::string::npos) << out;

    const auto settings_path = home.path() / ".local/share/korvane/settings.json";
    auto settings = nlohmann::json::parse(read_file(settings_path));
    ASSERT_EQ(settings["vdo_ninja_room"], room[1].str());
    EXPECT_TRUE(settings["vdo_ninja_api_id"].is_null()) << "director keys never reach the file";
    auto& keyring = credentials::system_store();
    // A missing entry becomes an empty string, which the length checks below then report. Those
    // are assertions, because the keys become part of the paths given to the fake.
    const std::string key = keyring.get("vdo_ninja_api_id").value().value_or("");
    const std::string waiting = keyring.get("vdo_ninja_waiting_api_id").value().value_or("");
    ASSERT_EQ(key.size(), 12u);
    ASSERT_EQ(waiting.size(), 12u);
    fake.answer("/" + waiting + "/getGuestList/null/null", {200, R"({"a": {"streamID": "ga1", "label": "Guest A"}})"});
    // The show's own page answers with an empty list, so the room starts with nobody in it.
    fake.answer("/" + key + "/getGuestList/null/null", {200, "{}"});
    // The admit is a forward sent with the waiting room's key, naming the guest's stream and the
    // show's room as the target.
    const std::string forward = "/" + waiting + "/forward/ga1/" + room[1].str();
    fake.answer(forward, {200, "true"});

    // The first wait gives the poller time to fetch the waiting list, since the admit needs the
    // guest to be listed. The second leaves time for the forward to be answered and the guest
    // placed before the script ends.
    write_file(script, R"([{"start_room": true}, {"wait_ms": 4000}, {"admit": "ga1"}, {"wait_ms": 1500}])");
    run = guests_script(script, fake.site());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("status: Admitting Guest A to the show…\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("status: Guest A is in Live guests, place 1.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("lineup: ga1\n"), std::string::npos) << run.out;
    const auto targets = fake.targets();
    // The recorded targets carry the "/api" prefix, while the paths given to answer() leave it
    // out.
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/api" + forward), targets.end());
    settings = nlohmann::json::parse(read_file(settings_path));
    // The lineup is saved together with the room it belongs to, and both are checked.
    EXPECT_EQ(settings["live_lineup"], nlohmann::json::array({"ga1"}));
    EXPECT_EQ(settings["live_lineup_room"], room[1].str());
}

// Presses the New Show item by its label instead of using the script's own step, then stops a room
// that has two guests. The order at the end matters: guests are hung up through the director
// pages, so the pages may go only after the calls are done.
TEST(GuestsScript, TheGuestsTabsNewShowMakesTheRoomAndTheStopHangsUpBeforeThePagesGo) {
    IsolatedHome home;
    FakeGuestService fake;
    const auto script = home.path() / "script.json";
    write_file(script, R"([{"room_base": "Friday"}, {"press": "🎬 New Show"}, {"wait_ms": 500}])");
    auto run = guests_script(script, fake.site());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::smatch room;
    const std::string out = run.out;
    ASSERT_TRUE(std::regex_search(out, room, std::regex("room: (Friday_[0-9]{4}_[0-9a-f]{6})\n"))) << out;
    EXPECT_NE(out.find("status: New show room: " + room[1].str() + ".\n"), std::string::npos) << out;

    auto& keyring = credentials::system_store();
    const std::string key = keyring.get("vdo_ninja_api_id").value().value_or("");
    const std::string waiting = keyring.get("vdo_ninja_waiting_api_id").value().value_or("");
    const std::string two = R"({"a": {"streamID": "g1", "label": "Ann"}, "b": {"streamID": "g2", "label": "Bo"}})";
    fake.answer("/" + key + "/getGuestList/null/null", {200, two});
    fake.answer("/" + waiting + "/getGuestList/null/null", {200, "{}"});
    // Each hangup answer is held back for 400 ms. A stop that didn't wait for the replies would
    // remove the pages first and fail the order check. The waiting page answers "null" for both
    // guests, so they are counted once each: 2, not 4.
    for (const char* id : {"g1", "g2"}) {
        fake.answer("/" + key + "/hangup/" + id + "/null", {200, "true", std::chrono::milliseconds(400)});
        fake.answer("/" + waiting + "/hangup/" + id + "/null", {200, "null", std::chrono::milliseconds(400)});
    }
    write_file(script, R"([{"start_room": true}, {"wait_ms": 4000}, {"stop_room": true}, {"wait_ms": 2000}])");
    run = guests_script(script, fake.site());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto stopped = run.out.find("status: Stopped the guest room: 2 guests hung up.\n");
    const auto removed = run.out.find("removed: __korvane_director\nremoved: __korvane_waiting_director\n");
    // Both positions are asserted before they are compared. npos is the largest value, so a
    // missing "removed" line would otherwise pass as being later.
    ASSERT_NE(stopped, std::string::npos) << run.out;
    ASSERT_NE(removed, std::string::npos) << run.out;
    EXPECT_LT(stopped, removed);

    // A label that matches nothing ends the run with exit 1 and names the label.
    write_file(script, R"([{"press": "Nothing like it"}])");
    run = guests_script(script, fake.site());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("no item \"Nothing like it\" to press"), std::string::npos) << run.err;
}

// Covers text that isn't JSON, JSON that isn't a list, an unknown step and known steps with values
// of the wrong type. No fake service is started, because these scripts are refused for their
// content.
TEST(GuestsScript, BadScriptsAreRefusedWithAMessage) {
    IsolatedHome home;
    const auto script = home.path() / "script.json";
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"not json", "is not JSON"},
        {R"({"admit": "x"})", "the script is not a list of steps"},
        {R"([{"fly": true}])", "step 1: unknown step \"fly\""},
        {R"([{"admit": 3}])", "step 1: \"admit\" has a value of the wrong kind"},
        {R"([{"rename": ["x"]}])", "\"rename\" has a value of the wrong kind"},
        {R"([{"build_mode": "yes"}])", "\"build_mode\" has a value of the wrong kind"},
    };
    for (const auto& c : cases) {
        write_file(script, c.text);
        const auto run = guests_script(script, "http://127.0.0.1:9");
        EXPECT_EQ(run.exit_code, 1) << c.text;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // No script at all is a usage error with exit 2; a script that can't be found is a failure
    // with exit 1.
    EXPECT_EQ(run_program({built_program("korvane-dev"), "guests"}).exit_code, 2);
    EXPECT_EQ(guests_script(home.path() / "missing.json", "http://127.0.0.1:9").exit_code, 1);
}

}  // namespace

namespace {

// The value of one mailto: header (subject, body), decoded.
std::string mail_part(const std::string& mailto, const std::string& name) {
    // The first "name=" in the text is taken, wherever it stands, so a part must not have its name
    // repeated earlier. A part that is missing gives an empty string.
    const auto at = mailto.find(name + "=");
    if (at == std::string::npos) return {};
    const auto end = mailto.find('&', at);
    // The value starts after the name and its "=". In "mailto:?subject=Hi%20Bo&body=x" the name is
    // at 8 and the & at 23, so the value starts at 16 and has 23 - 8 - 7 - 1 = 7 characters. For
    // the last part there is no &, and npos as the length takes the rest.
    const std::string raw = mailto.substr(at + name.size() + 1, end == std::string::npos ? end : end - at - name.size() - 1);
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // An escape needs two characters after the %; with fewer left, the % is copied as it is.
        // Two characters that aren't hex make std::stoi throw, which fails the test.
        if (raw[i] == '%' && i + 2 < raw.size()) {
            // Each escape gives one byte, so "%20" is 32, a space, and a character of several
            // UTF-8 bytes is put together over several rounds.
            out += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += raw[i];
        }
    }
    return out;
}

std::string line_starting(const std::string& out, const std::string& start) {
    // Searching with the newline in front keeps a match in the middle of a line from counting. The
    // very first line has no newline before it, so it is tried on its own, but only when no later
    // line fits. The result has no newline, and is empty when nothing fits.
    const auto at = out.find("\n" + start);
    if (at == std::string::npos) return out.starts_with(start) ? out.substr(0, out.find('\n')) : std::string();
    return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

}  // namespace

// Invites a guest whose name is full of path characters, then mails, saves and copies from the
// invite window. The name is the point: it must not reach the suggested file name as a path.
TEST(GuestsScript, TheInviteWindowMailsSavesAndCopiesAGuestsCode) {
    IsolatedHome home;
    FakeGuestService fake;
    const auto script = home.path() / "script.json";
    write_file(script, R"([{"room_base": "Friday Live"}, {"new_show_room": true}, {"invite": "../a/b:c"},
                           {"invite": "public", "action": "email"}])");
    auto run = guests_script(script, fake.site());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto mail = line_starting(run.out, "opened: mailto:");
    ASSERT_FALSE(mail.empty()) << run.out;
    // The search starts at 8 to pass over "opened: ", whose own space would otherwise be found.
    EXPECT_EQ(mail.find(' ', 8), std::string::npos) << "one argument, every space encoded: " << mail;
    EXPECT_EQ(mail_part(mail, "subject"), "Join Friday Live as a guest");
    // The public invite leads to the waiting room, not straight into the show.
    EXPECT_NE(mail_part(mail, "body").find("_waiting"), std::string::npos) << mail;

    // The guest invited by name is the selected one; the list is kept for the session only.
    write_file(script, R"([{"room_base": "Friday Live"}, {"new_show_room": true}, {"invite": "../a/b:c"},
                           {"invite": "selected", "action": "save_as"}, {"invite": "selected", "action": "email"},
                           {"invite": "selected", "action": "copy"}, {"invite": "nobody", "action": "copy"}])");
    run = guests_script(script, fake.site());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto saved = line_starting(run.out, "save as: ");
    ASSERT_FALSE(saved.empty()) << run.out;
    // Only the start and the ending are fixed, since the middle comes from the guest's name. The
    // two checks after this make sure no slash and no ".." from "../a/b:c" is left in it.
    EXPECT_TRUE(saved.starts_with("save as: Invite - ") && saved.ends_with(".png")) << saved;
    EXPECT_EQ(saved.find('/'), std::string::npos) << saved;
    EXPECT_EQ(saved.find(".."), std::string::npos) << saved;
    // An invited guest's mail has a different subject from the public invite's, so this also shows
    // that "selected" found the guest.
    EXPECT_EQ(mail_part(line_starting(run.out, "opened: "), "subject"), "Your link to join Friday Live");
    EXPECT_NE(run.out.find("status: Copied the QR code. Paste it into a message.\n"), std::string::npos) << run.out;
    std::smatch bytes;
    ASSERT_TRUE(std::regex_search(run.out, bytes, std::regex("clipboard: image/png ([0-9]+) bytes"))) << run.out;
    // The exact size depends on the image encoder, so the check only rules out an empty or trivial
    // picture.
    EXPECT_GT(std::stoul(bytes[1]), 1000u);
    // A guest the room doesn't list has no invite window.
    EXPECT_NE(run.out.find("no invite window for nobody\n"), std::string::npos) << run.out;
}

// Draws the invite window on a virtual display, saves the picture and decodes it. This covers the
// drawing itself, which the headless runs can't show.
TEST(GuestsScript, TheInviteWindowsCodeReadsBackFromTheScreen) {
    IsolatedHome home;
    FakeGuestService fake;
    // The display has to live until the program has ended, so it belongs to the test and not to
    // the call that uses it.
    Xvfb xvfb;
    const auto script = home.path() / "script.json";
    write_file(script, R"([{"room_base": "Friday Live"}, {"new_show_room": true}, {"invite": "Ann Lee"},
                           {"invite": "selected", "action": "copy"}])");
    const auto png = home.path() / "invite.png";
    auto run = run_program({built_program("korvane-dev"), "guests", script.string(), "--png", png.string()},
                           {{"KORVANE_GUESTS_SITE", fake.site()},
                            {"KORVANE_GUEST_SERVICE", std::nullopt},
                            {"DISPLAY", xvfb.display()}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The window's QR texture, as drawn, is the guest's own link.
    const auto read = run_program({"zbarimg", "--raw", "-q", png.string()});
    // The & on both sides shows that the label is a complete parameter, with its space encoded.
    EXPECT_NE(read.out.find("&label=Ann%20Lee&"), std::string::npos) << read.out << read.err;
    EXPECT_NE(read.out.find("&push="), std::string::npos) << read.out;
}

// The failing step comes while a window and its renderer exist, so this checks the way out through
// an error: it must end with the message and exit 1, not with a crash during cleanup.
TEST(GuestsScript, AnItemMissingWhileAPictureIsAskedForEndsWithItsMessage) {
    IsolatedHome home;
    FakeGuestService fake;
    Xvfb xvfb;
    const auto script = home.path() / "script.json";
    write_file(script, R"([{"build_mode": true}, {"press": "Nothing like it"}])");
    const auto png = home.path() / "missing.png";
    auto run = run_program({built_program("korvane-dev"), "guests", script.string(), "--png", png.string()},
                           {{"KORVANE_GUESTS_SITE", fake.site()},
                            {"KORVANE_GUEST_SERVICE", std::nullopt},
                            {"DISPLAY", xvfb.display()}});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_NE(run.err.find("no item \"Nothing like it\" to press"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("panicked"), std::string::npos) << "the renderer goes before its context: " << run.err;
}

// Goes through the card's actions for a guest who was invited but hasn't arrived. The first run
// exists only to make the room, so that both keys are in the keyring before the fake needs them.
TEST(GuestsScript, TheGuestCardCopiesShowsAndRemovesAnInvitedGuestAndSaysWhenThereIsNoCard) {
    IsolatedHome home;
    FakeGuestService fake;
    const auto script = home.path() / "script.json";
    write_file(script, R"([{"room_base": "Friday Live"}, {"new_show_room": true}])");
    ASSERT_EQ(guests_script(script, fake.site()).exit_code, 0);
    // The card is drawn while the room's two pages answer.
    auto& keyring = credentials::system_store();
    for (const char* key : {"vdo_ninja_api_id", "vdo_ninja_waiting_api_id"})
        fake.answer("/" + keyring.get(key).value().value_or("") + "/getGuestList/null/null", {200, "{}"});
    // Removal comes after the other actions on "selected", because it takes that guest off the
    // list. The last step names someone who was never on it. Neither an action the card lacks nor
    // a missing guest stops the script: both are printed and the run still exits with 0.
    write_file(script, R"([{"start_room": true}, {"wait_ms": 4000}, {"invite": "Ann Lee"},
                           {"card_action": ["selected", "copy_invite"]}, {"card_action": ["selected", "qr_code"]},
                           {"card_action": ["selected", "back_into_lineup"]},
                           {"card_action": ["selected", "remove"]}, {"card_action": ["nobody", "remove"]}])");
    auto run = guests_script(script, fake.site());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The copied text is printed on its own line, so the label is looked for there and not in the
    // whole output, where another line could hold it.
    const auto copied = line_starting(run.out, "clipboard: text ");
    EXPECT_NE(copied.find("&label=Ann%20Lee&"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("status: Copied Ann Lee's invite link.\n"), std::string::npos) << run.out;
    // A guest not here is invited again, not put back into Live guests.
    EXPECT_NE(run.out.find("no Back into Live guests on the card of "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("no 🗑 Remove from the list on the card of nobody\n"), std::string::npos) << run.out;
    // Nothing after the colon means the lineup is empty: inviting someone doesn't place them.
    EXPECT_NE(run.out.find("lineup: \n"), std::string::npos) << run.out;
    // Removed from the list: the settings keep no guest.
    const auto settings = nlohmann::json::parse(read_file(home.path() / ".local/share/korvane/settings.json"));
    // The default array makes a missing entry pass in the same way as an empty one.
    EXPECT_TRUE(settings.value("vdo_ninja_guests", nlohmann::json::array()).empty()) << settings.dump();
}

// Tiles are counted from 1, so 0 is refused while the script is checked. Tile 1 passes that check
// and fails later, when there is nothing to press. Both exit with 1, so the messages are what
// tells the two cases apart.
TEST(GuestsScript, ATileStepNeedsATileOfOneToFour) {
    IsolatedHome home;
    FakeGuestService fake;
    const auto script = home.path() / "script.json";
    write_file(script, R"([{"tile": [0, "listen"]}])");
    auto run = guests_script(script, fake.site());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("\"tile\" has a value of the wrong kind"), std::string::npos) << run.err;
    write_file(script, R"([{"tile": [1, "listen"]}])");
    run = guests_script(script, fake.site());
    ASSERT_EQ(run.exit_code, 1) << "no Live guests row, no tile to press";
    EXPECT_NE(run.err.find("no item"), std::string::npos) << run.err;
}
