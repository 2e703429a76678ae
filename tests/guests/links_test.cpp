// Guest links: what guests, director pages and OBS's browser sources are handed, and the
// reading of those links back, on both services.
#include "vdo_ninja/links.h"

#include "vdo_ninja/guest_api.h"

#include <gtest/gtest.h>

#include <regex>

using namespace vdo_ninja;

namespace {

// The service in use for one test; the public service returns after it.
struct ServiceInUse {
    // The link functions take no service argument and read the service set here, so a test holds
    // this object for as long as it builds or reads links.
    explicit ServiceInUse(GuestService service) { set_current_service(service); }
    ~ServiceInUse() {
        // All three settings go back, including an own site or an origin that the test set itself
        // after construction. Without that, a later test would build its links on this test's
        // addresses.
        set_current_service(GuestService::VdoNinja);
        set_own_site(std::nullopt);
        set_guest_service_origin(std::nullopt);
    }
};

TEST(GuestLinks, EscapingTouchesOnlySixCharactersAndDecodesBack) {
    // The six are space, &, #, +, ? and %. Letters beyond ASCII, =, / and : pass through as they
    // are, which the next line checks.
    EXPECT_EQ(url_encode("Choir & Band #1 100% +?"), "Choir%20%26%20Band%20%231%20100%25%20%2B%3F");
    EXPECT_EQ(url_encode("Zoë=/:"), "Zoë=/:");
    // Decoding must undo exactly one round of escaping. "a%20b" is escaped to "a%2520b"; turning
    // %25 back first and then looking for %20 in the result would give "a b" instead of "a%20b".
    for (std::string text : {"a%20b", "%2541 & %", "x+y?z#", "%%26", ""})
        EXPECT_EQ(url_decode_basic(url_encode(text)), text) << text;
    EXPECT_EQ(url_decode_basic("%2f%3f%41"), "%2f%3f%41");  // lower-case hex and other escapes stay
}

TEST(GuestLinks, LinksOnTheOwnServiceCarryTheirPartsInOrder) {
    ServiceInUse own(GuestService::Korvane);
    const Guest guest{"ab", "Choir & Band"};
    // The order of the parts is fixed, since the links are compared as whole strings. Without a
    // password the part is left out, and a last argument of false is what adds forcelandscape.
    EXPECT_EQ(guest_invite_link("Room_1", guest, std::nullopt, false),
              "https://guests.korvane.app/?room=Room_1&push=ab&label=Choir%20%26%20Band&roombitrate=0&forcelandscape");
    // The password is escaped like the label, so "p w" becomes p%20w, and true as the last
    // argument leaves forcelandscape out.
    EXPECT_EQ(guest_invite_link("Room_1", guest, "p w", true),
              "https://guests.korvane.app/?room=Room_1&push=ab&label=Choir%20%26%20Band&roombitrate=0&password=p%20w");
    EXPECT_EQ(director_link("Room_1", "pw", "k1"),
              "https://guests.korvane.app/?room=Room_1&director=Room_1&password=pw&api=k1&endpage=/robots.txt");
    // An empty password counts as none here: no bare "password=" ends up in the link.
    EXPECT_EQ(room_link("Room_1_waiting", ""), "https://guests.korvane.app/?room=Room_1_waiting&roombitrate=0");
    // The kvnbox flag belongs to this service; the same call on the public service ends at cover,
    // as the next test shows.
    EXPECT_EQ(solo_link("Room_1", guest, std::nullopt),
              "https://guests.korvane.app/?room=Room_1&view=ab&solo&cover&kvnbox");
    EXPECT_EQ(api_base(), "https://guests.korvane.app/api");
    EXPECT_EQ(site_host(true), "guests.korvane.app");
}

TEST(GuestLinks, ThePublicServiceUsesTheOwnVdoNinjaSiteForLinksButNotForTheApi) {
    ServiceInUse plain(GuestService::VdoNinja);
    EXPECT_EQ(solo_link("R", {"ab", ""}, std::nullopt), "https://vdo.ninja/?room=R&view=ab&solo&cover");
    set_own_site("  ninja.example.org/live/ ");
    EXPECT_EQ(own_site(), "https://ninja.example.org/live/?");
    EXPECT_EQ(solo_link("R", {"ab", ""}, std::nullopt), "https://ninja.example.org/live/?room=R&view=ab&solo&cover");
    EXPECT_EQ(api_base(), "https://api.vdo.ninja");
    EXPECT_EQ(site_host(false), "ninja.example.org");
}

TEST(GuestLinks, OwnSiteRules) {
    ServiceInUse plain(GuestService::VdoNinja);
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"http://localhost:8080/", "http://localhost:8080/?"},
        {"https://a.b/x?y=1#z", "https://a.b/x/?"},
        {"ftp://a.b", std::nullopt},
        {"a b.org", std::nullopt},
        {"intranet", std::nullopt},
        {"", std::nullopt},
        {"https://vdo.ninja/", std::nullopt},  // the public site is no own site
        {"https://vdo.ninja/sub", "https://vdo.ninja/sub/?"},
    };
    for (const auto& [text, site] : cases) {
        // A valid site is set first, so the refused rows prove that a bad text clears the site and
        // doesn't leave the earlier one in use.
        set_own_site("https://before.example.org");
        set_own_site(text);
        EXPECT_EQ(own_site(), site) << text;
    }
}

TEST(GuestLinks, GuestSiteOverrideRules) {
    // The whole tail of slashes and question marks is trimmed before "/?" is put on, so "/?/"
    // doesn't double up.
    EXPECT_EQ(guest_site_from(" http://127.0.0.1:8123/?/ ")->link_base, "http://127.0.0.1:8123/?");
    EXPECT_EQ(guest_site_from("https://g.test")->api_base, "https://g.test/api");
    // Refused are an unset value, a text that is empty once spaces, slashes and question marks are
    // trimmed, a host without a scheme, a scheme in capitals, and one that starts with a byte
    // outside ASCII. Unlike the own site, nothing is added to make an address valid.
    for (std::optional<std::string_view> refused : {std::optional<std::string_view>{}, {"  /?"}, {"g.test"},
                                                    {"HTTP://g.test"}, {"\xff://x"}})
        EXPECT_FALSE(guest_site_from(refused)) << refused.value_or("(unset)");
}

TEST(GuestLinks, TheSettingsGuestServiceAddressTakesTheBuiltInOnesPlace) {
    ServiceInUse own(GuestService::Korvane);
    // The return value is the refusal's text, so nullopt means the address was taken.
    EXPECT_EQ(set_guest_service_origin(" http://127.0.0.1:8123/? "), std::nullopt);
    const Guest guest{"ab", "Ann"};
    EXPECT_EQ(guest_invite_link("R", guest, std::nullopt, false),
              "http://127.0.0.1:8123/?room=R&push=ab&label=Ann&roombitrate=0&forcelandscape");
    EXPECT_EQ(director_link("R", std::nullopt, "k1"), "http://127.0.0.1:8123/?room=R&director=R&api=k1&endpage=/robots.txt");
    EXPECT_EQ(api_base(), "http://127.0.0.1:8123/api");
    EXPECT_EQ(site_host(true), "127.0.0.1:8123");
    // Reading has to know the replaced address too: a solo link whose start isn't a known service
    // is not recognised, and this one would then be lost right after it was made.
    EXPECT_EQ(parse_solo_link(solo_link("R", guest, std::nullopt)), (std::pair<std::string, std::string>{"R", "ab"}));
    // The texts that name the service name this one.
    EXPECT_EQ(guest_list_error_text({GuestListError::Kind::NoDirector, {}}).rfind("127.0.0.1:8123 has no director", 0), 0u);
    // The public service's API stays its own.
    set_current_service(GuestService::VdoNinja);
    EXPECT_EQ(api_base(), "https://api.vdo.ninja");
    // The rows below expect the built-in address of this service, so it must be in use again
    // before they run.
    set_current_service(GuestService::Korvane);

    // None, blank or no http(s) address: the built-in service; only a wrong address is said.
    for (std::optional<std::string> text : {std::optional<std::string>{}, {""}, {"  "}, {"guests.example.org"},
                                            {"ftp://guests.example.org"}, {"https://"}}) {
        // Every round starts from a valid address, so finding the built-in one afterwards shows
        // that the new text replaced it and didn't merely fail to change anything.
        set_guest_service_origin("https://before.example.org");
        const auto refusal = set_guest_service_origin(text);
        // Unset, empty and all-blank texts fall back silently; a text with any character other
        // than a space is one somebody typed, and it gets a refusal.
        EXPECT_EQ(refusal.has_value(), text && text->find_first_not_of(' ') != std::string::npos)
            << text.value_or("(none)");
        // The refusal has to name the setting, so that the reader knows which entry to correct.
        if (refusal) EXPECT_NE(refusal->find("guest_service_origin"), std::string::npos) << *refusal;
        EXPECT_EQ(api_base(), "https://guests.korvane.app/api") << text.value_or("(none)");
        EXPECT_EQ(site_host(true), "guests.korvane.app");
    }
}

TEST(GuestLinks, SoloLinksReadBack) {
    ServiceInUse plain(GuestService::VdoNinja);
    using Parsed = std::optional<std::pair<std::string, std::string>>;
    // Parts are split at "&" before they are decoded, so view=x%26y reads as "x&y" and not as two
    // parts. Of a repeated key the last one counts, an empty part is skipped, and an empty view is
    // still a result. "#" has no special meaning: what follows it stays in the value, up to the
    // next "&". Links of both services are read, whichever is in use.
    const std::vector<std::pair<std::string, Parsed>> cases = {
        {"https://vdo.ninja/?room=R&view=ab&solo&cover", Parsed({"R", "ab"})},
        {"https://guests.korvane.app/?room=A%20B&view=x%26y&solo&kvnbox", Parsed({"A B", "x&y"})},
        {"https://vdo.ninja/?room=R&room=S&&view=&solo", Parsed({"S", ""})},
        {"https://vdo.ninja/?room=R&view=ab#frag&solo", Parsed({"R", "ab#frag"})},
        {"https://vdo.ninja/?room=R&view=ab", std::nullopt},     // no solo flag
        {"https://vdo.ninja/?view=ab&solo", std::nullopt},       // no room
        {"https://VDO.ninja/?room=R&view=ab&solo", std::nullopt}, // prefixes are case-sensitive
        {"https://elsewhere.org/?room=R&view=ab&solo", std::nullopt},
    };
    for (const auto& [url, parsed] : cases) EXPECT_EQ(parse_solo_link(url), parsed) << url;

    const std::string link = "https://vdo.ninja/?room=R&view=ab&solo";
    EXPECT_EQ(solo_link_matches(link, "R", {"ab"}), SoloLinkMatch::Clear);
    EXPECT_EQ(solo_link_matches(link, "R", {}), SoloLinkMatch::Unlisted);
    EXPECT_EQ(solo_link_matches(link, "Q", {"ab"}), SoloLinkMatch::OtherRoom);
    // An address that is no solo link has no room or guest to compare, so it is clear even with an
    // empty guest list.
    EXPECT_EQ(solo_link_matches("https://x.org/a.png", "R", {}), SoloLinkMatch::Clear);
}

TEST(GuestLinks, ApiIdOfLink) {
    // The id comes back still escaped, unlike the parts of a solo link.
    EXPECT_EQ(api_id_of_link("https://g/?room=R&api=k%201&endpage=/robots.txt"), "k%201");
    // Here the first of two counts, the opposite of the solo link's reading, and the text needs no
    // "?" in front.
    EXPECT_EQ(api_id_of_link("api=first&api=second"), "first");
    // An empty first value ends the search; the later api=k is not used in its place.
    EXPECT_EQ(api_id_of_link("https://g/?room=R&api=&api=k"), std::nullopt);
    EXPECT_EQ(api_id_of_link("https://g/?room=R&xapi=k"), std::nullopt);
}

TEST(GuestLinks, SafeIdsAndPathSegments) {
    // Sixty-four characters is the longest id accepted, and sixty-five is refused below. The
    // vector type is spelled out because a bare list mixing literals and std::string has no type
    // to deduce.
    for (std::string id : std::vector<std::string>{"abc123", "Sunday_Ser_0407_a1b2c3", "a-b", std::string(64, 'x')})
        EXPECT_TRUE(is_safe_id(id)) << id;
    for (std::string id : std::vector<std::string>{"", "a/../b", "a b", "a%2Fb", "ä", std::string(65, 'x'), "a.b"})
        EXPECT_FALSE(is_safe_id(id)) << id;
    // The slash is escaped here, although url_encode leaves it, so the text stays one segment and
    // its ".." can't climb a directory.
    EXPECT_EQ(path_segment("a/../b c%"), "a%2F..%2Fb%20c%25");
}

TEST(GuestLinks, IdsRoomNamesAndDisplayNames) {
    const std::regex hex12("[0-9a-f]{12}");
    const auto first = new_id();
    EXPECT_TRUE(std::regex_match(first, hex12)) << first;
    EXPECT_NE(first, new_id());

    const std::regex sunday("Sunday_Ser_0407_[0-9a-f]{6}");
    // The title's part is ten characters at most with this date: "Sunday_Service" is cut to
    // "Sunday_Ser".
    EXPECT_TRUE(std::regex_match(room_name_for_show("  Sunday Service! ", "0407"), sunday));
    // The letter outside ASCII is dropped, and the run " -- " becomes one underscore.
    EXPECT_TRUE(std::regex_match(room_name_for_show("Über -- Mass", "0407"), std::regex("ber_Mass_0407_[0-9a-f]{6}")));
    EXPECT_TRUE(std::regex_match(room_name_for_show("!!!", "0407"), std::regex("show_0407_[0-9a-f]{6}")));
    // Both this name and "Sunday_Ser_0407_" with its six digits come to 22 characters. The
    // sixteen-character second argument leaves no place for the title, so "show" stands in, and
    // none for the random digits either.
    EXPECT_TRUE(std::regex_match(room_name_for_show("Abc", "0123456789abcdef"),
                                 std::regex("show_0123456789abcdef_")));
    // Cutting "Sunday_Se_Service" after ten characters leaves an underscore at the end; it is
    // removed, so two don't meet before the date.
    EXPECT_TRUE(std::regex_match(room_name_for_show("Sunday Se Service", "0407"),
                                 std::regex("Sunday_Se_0407_[0-9a-f]{6}")));

    // A stored name wins over the label, and the label over a made-up one. A blank label counts as
    // missing, and the made-up name takes at most six characters of the id: "s2abcdefg" gives
    // "Guest s2abcd".
    const std::map<std::string, std::string> names{{"s1", "Stored"}};
    EXPECT_EQ(guest_display_name("s1", "Label", names), "Stored");
    EXPECT_EQ(guest_display_name("s2", "Label", names), "Label");
    EXPECT_EQ(guest_display_name("s2abcdefg", "  ", names), "Guest s2abcd");
    EXPECT_EQ(guest_display_name("s2", "", names), "Guest s2");
}

TEST(GuestLinks, MailInvite) {
    // Both "\n" and "\r\n" become one %0D%0A, so an existing "\r" is not doubled. Unlike in the
    // links, ä is escaped, as its two UTF-8 bytes.
    EXPECT_EQ(mailto_invite("Join us", "Line 1\nLine 2\r\nä~"),
              "mailto:?subject=Join%20us&body=Line%201%0D%0ALine%202%0D%0A%C3%A4~");
    EXPECT_EQ(mail_encode("a\rb"), "a%0Db");
}

}  // namespace
