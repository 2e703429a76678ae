// The device thread on a fake deck: it opens the first deck once, writes each face list in the
// model's reports, reports presses on their way down only, ends when the deck is unplugged and
// never opens it again on its own; the key pictures carry their text in white.
#include "streamdeck/deck_controller.h"
#include "streamdeck/deck_models.h"
#include "streamdeck/fake_hid.h"
#include "streamdeck/key_image.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
namespace e = streamdeck::deck_event;

// The deck is declared before the controller because members are built in that order and the
// controller's factory copies the pointer. Test and device thread then share one fake deck, and
// the controller is destroyed first.
struct Rig {
    std::shared_ptr<streamdeck::FakeDeck> deck;
    streamdeck::StreamDeckController controller;
    explicit Rig(std::uint8_t keys)
        : deck(streamdeck::fake_deck_with_keys(keys)),
          controller([d = deck] { return streamdeck::fake_hid_backend(d); }) {}
    // Waits for one event and gives an empty optional when the time runs out. Tests that expect
    // silence pass a shorter wait, since they always sit through all of it.
    std::optional<streamdeck::DeckEvent> next(std::chrono::milliseconds within = 2s) {
        return controller.next_event(std::chrono::steady_clock::now() + within);
    }
};

TEST(DeviceLoop, ConnectsWritesFacesReportsPressesAndEndsWhenUnplugged) {
    Rig rig(15);
    rig.controller.start();
    auto connected = rig.next();
    ASSERT_TRUE(connected && std::holds_alternative<e::Connected>(*connected));
    EXPECT_EQ(std::get<e::Connected>(*connected).keys, 15);

    rig.controller.send_faces({{14, {140, 30, 30}, "TAKE"}});
    rig.deck->press(14);
    auto pressed = rig.next();
    ASSERT_TRUE(pressed && std::holds_alternative<e::KeyPressed>(*pressed));
    EXPECT_EQ(std::get<e::KeyPressed>(*pressed).key, 14);
    // The face list is written at the thread's next pass, within one read limit.
    std::vector<std::vector<std::uint8_t>> written;
    // The write happens on the device thread, so this polls for up to about a second. Taking the
    // reports also empties the fake's list, which is why the loop ends at the first batch that is
    // not empty.
    for (int i = 0; i < 100 && written.empty(); ++i) {
        written = rig.deck->take_written();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_FALSE(written.empty());
    // Second-generation reports: id 2, command 7, the key, the last-page flag on the last one.
    EXPECT_EQ(written.front().size(), 1024u);
    EXPECT_EQ(written.front()[0], 0x02);
    EXPECT_EQ(written.front()[1], 0x07);
    EXPECT_EQ(written.front()[2], 14);
    EXPECT_EQ(written.back()[3], 1);

    // Two keys in one report: two presses, lower first; holding and releasing give none.
    std::vector<std::uint8_t> held(15, 0);
    // Keys 1 and 3 go down in the same report. The second send repeats the same states, a held
    // key, and the third releases both; a press is a change from 0 to 1 between two reports, so
    // just two events may come out of the three.
    held[3] = held[1] = 1;
    rig.deck->send_states(held);
    rig.deck->send_states(held);
    rig.deck->send_states(std::vector<std::uint8_t>(15, 0));
    auto first = rig.next(), second = rig.next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::get<e::KeyPressed>(*first).key, 1);
    EXPECT_EQ(std::get<e::KeyPressed>(*second).key, 3);
    EXPECT_FALSE(rig.next(400ms)) << "a held key and a release report nothing";

    rig.deck->unplug();
    auto gone = rig.next();
    ASSERT_TRUE(gone && std::holds_alternative<e::Disconnected>(*gone));
    // Gives a reconnect time to happen before the opens are counted.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(rig.deck->opens, 1) << "no reconnect until the operator asks";
    // Nobody called stop(): the thread ended by itself when the deck went away.
    EXPECT_FALSE(rig.controller.running());
}

TEST(DeviceLoop, TheThreeErrorsAndNoDisconnectAfterThem) {
    const struct {
        const char* name;
        std::function<void(streamdeck::FakeDeck&)> setup;
        std::string message;
    } cases[] = {
        {"no HID", [](auto& d) { d.init_error = "no hidraw"; }, "couldn't initialize HID: no hidraw"},
        {"no deck", [](auto& d) { d.plugged = false; }, streamdeck::no_deck_found},
        {"can't open", [](auto& d) { d.open_error = "busy"; }, "connect failed: busy"},
    };
    for (const auto& c : cases) {
        Rig rig(15);
        // The fake is changed before start(), while no device thread is using it yet.
        c.setup(*rig.deck);
        rig.controller.start();
        auto event = rig.next();
        ASSERT_TRUE(event && std::holds_alternative<e::Error>(*event)) << c.name;
        EXPECT_EQ(std::get<e::Error>(*event).message, c.message);
        // No deck was ever connected, so a Disconnected after the error would report the end of
        // something that never began.
        EXPECT_FALSE(rig.next(300ms)) << c.name << ": nothing follows";
    }
}

TEST(DeviceLoop, StopReturnsWithinAboutOneReadAndStartsAgainOnRequest) {
    Rig rig(6);
    rig.controller.start();
    // Waits for the Connected event first, so that stop() meets a thread that is already serving
    // the deck.
    ASSERT_TRUE(rig.next());
    const auto before = std::chrono::steady_clock::now();
    rig.controller.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 400ms);
    // Stopping reports Disconnected just as unplugging does. It has to be taken out here, or the
    // next call would return it in place of the second Connected.
    auto gone = rig.next();
    ASSERT_TRUE(gone && std::holds_alternative<e::Disconnected>(*gone));
    rig.controller.start();
    auto again = rig.next();
    ASSERT_TRUE(again && std::holds_alternative<e::Connected>(*again));
    EXPECT_EQ(std::get<e::Connected>(*again).keys, 6);
    // One open for each start(): the same controller can be started again after a stop.
    EXPECT_EQ(rig.deck->opens, 2);
}

TEST(KeyImage, TextIsWhiteOnTheColourAndLongLinesEndInAnEllipsis) {
    const auto plain = streamdeck::key_picture({0, {70, 70, 90}, ""});
    // Pixels are three bytes, red, green, blue, so i + 2 is blue. With no text the picture must be
    // the plain face colour throughout.
    for (std::size_t i = 0; i < plain.rgb.size(); i += 3) ASSERT_EQ(plain.rgb[i + 2], 90);
    const auto take = streamdeck::key_picture({0, {140, 30, 30}, "TAKE"});
    int whiter = 0;
    for (std::size_t i = 0; i < take.rgb.size(); i += 3) {
        // Blending only moves towards white: never below the face colour.
        ASSERT_GE(take.rgb[i], 140);
        ASSERT_GE(take.rgb[i + 1], 30);
        // Green is the channel to count: the face has 30 there, so a value above 200 can come only
        // from a letter's white.
        whiter += take.rgb[i + 1] > 200;
    }
    EXPECT_GT(whiter, 20) << "the letters are drawn";
    EXPECT_GT(streamdeck::line_width("TAKE", 17), 20);

    const std::string long_line = "A very long cue name for one key";
    const auto fitted = streamdeck::fitted_line(long_line, 17);
    EXPECT_LE(streamdeck::line_width(fitted, 17), 66);
    // The ellipsis is three bytes in UTF-8, so the last three bytes are compared here and cut off
    // below before checking that the rest starts the original line.
    EXPECT_EQ(fitted.substr(fitted.size() - 3), "…");
    EXPECT_EQ(long_line.rfind(fitted.substr(0, fitted.size() - 3), 0), 0u) << "shortened from the end";
    // At this size even one letter is too wide, yet shortening stops there and does not return an
    // empty line or a bare ellipsis.
    EXPECT_EQ(streamdeck::fitted_line("W", 200), "W") << "one character is never shortened";
}

// Runs the same picture through several models, so that both report headers, both image formats
// and the key order of each are checked by one body.
TEST(DeckModels, KeyReportsOfEachGenerationCarryTheWholePicture) {
    for (std::uint16_t product : {0x0060, 0x0063, 0x0080, 0x006c}) {
        const auto model = *streamdeck::model_for_product(product);
        const auto encoded = streamdeck::encoded_key_image(model, streamdeck::key_picture({0, {1, 2, 3}, "1\nCue"}));
        const auto reports = streamdeck::key_image_reports(model, 4, encoded);
        const std::size_t header = model.second_generation ? 8 : 16;
        std::size_t carried = 0;
        // Second-generation reports give their payload length in bytes 4 and 5, low byte first:
        // 0xF8 and 0x03 make 1016, a 1024-byte report less its 8-byte header. For the first
        // generation everything after the 16-byte header is counted, padding included, so the sum
        // may exceed the picture and the check is "at least".
        for (const auto& r : reports) carried += model.second_generation ? (r[4] | (r[5] << 8)) : r.size() - header;
        EXPECT_GE(carried, encoded.size()) << model.name;
        // A BMP file starts with the letters BM and a JPEG with the bytes FF D8, so the first byte
        // tells them apart.
        if (model.format == streamdeck::ImageFormat::Bmp) EXPECT_EQ(encoded[0], 'B') << model.name;
        else EXPECT_EQ(encoded[0], 0xFF) << model.name << ": a JPEG";
        // A key-state report reads back as the states it was made from, in the deck's key order.
        std::vector<std::uint8_t> states(model.keys, 0);
        // One key at the end of a row is enough to notice a mirrored order: if just one of the two
        // directions swapped the row, the press would come back on another key.
        states[0] = 1;
        EXPECT_EQ(streamdeck::key_states(model, streamdeck::key_state_report(model, states)), states) << model.name;
    }
}

}  // namespace
