// The selected guest's card: which action buttons each state offers, enabled or with the reason
// it is refused.
#include "app/guests/guest_card.h"

#include <gtest/gtest.h>

namespace {

using app::CardAction;
using guests_table::GuestRowStatus;

// Flattens the buttons into text, so that one comparison checks their order, wording and whether
// each is enabled.
std::vector<std::string> labels(const app::GuestCardFacts& facts) {
    std::vector<std::string> out;
    for (const auto& b : app::guest_card_buttons(facts)) out.push_back(b.label + (b.enabled ? "" : " (off)"));
    return out;
}

// A baseline in which the room is ready and nothing else is set; each test then changes just the
// facts it is about.
app::GuestCardFacts facts(GuestRowStatus status) {
    app::GuestCardFacts f;
    f.status = status;
    f.room_named = true;
    f.waiting_room_set_up = true;
    return f;
}

TEST(GuestCard, EachStateOffersItsOwnRows) {
    using V = std::vector<std::string>;
    auto waiting = facts(GuestRowStatus::Waiting);
    EXPECT_EQ(labels(waiting), (V{"✅ Admit", "⛔ Kick…"}));

    auto in_room = facts(GuestRowStatus::InRoom);
    // The usage text becomes a last row of its own, after the buttons.
    in_room.usage = "Layer 3, live";
    EXPECT_EQ(labels(in_room), (V{"Back into Live guests", "🗑 Remove from the list", "⛔ Kick…", "Layer 3, live"}));
    // Having a place in the lineup swaps the first button from going back in to coming out.
    in_room.lineup_place = 1;
    in_room.in_preview = true;
    in_room.on_air = true;
    EXPECT_EQ(labels(in_room), (V{"Out of the lineup", "⏏ Off at the next TAKE", "🗑 Remove from the list", "⛔ Kick…",
                                  "Layer 3, live"}))
        << "on air and in Preview at once: off at the next TAKE";
    in_room.on_air = false;
    EXPECT_EQ(labels(in_room)[1], "⏏ Out of Preview");

    auto not_here = facts(GuestRowStatus::NotHere);
    EXPECT_EQ(labels(not_here), (V{"📋 Copy invite link", "▦ QR code", "🗑 Remove from the list", "⛔ Kick…"}));
    // The invite rows disappear altogether here, unlike a refused button, which stays and gives
    // its reason.
    not_here.room_named = false;
    EXPECT_EQ(labels(not_here), (V{"🗑 Remove from the list", "⛔ Kick…"})) << "no room: no invite";
}

TEST(GuestCard, FullPlacesAndAMissingRoomRefuseWithTheirReason) {
    auto waiting = facts(GuestRowStatus::Waiting);
    // Four is the full count, so the button is still offered but turned off.
    waiting.places_taken = 4;
    auto admit = app::guest_card_buttons(waiting).front();
    EXPECT_FALSE(admit.enabled);
    EXPECT_EQ(admit.hover, "Live guests' places are all taken: free one (Out of the lineup) to admit another");
    EXPECT_EQ(admit.hover.size(), 80u);
    // The places are still full here, so this shows that the missing room's reason comes first
    // when both apply.
    waiting.waiting_room_set_up = false;
    EXPECT_EQ(app::guest_card_buttons(waiting).front().hover, "Set up the room in Guest setup first");

    auto in_room = facts(GuestRowStatus::InRoom);
    // The same full count refuses this button too, but with a shorter text than the one for
    // admitting.
    in_room.places_taken = 4;
    const auto back = app::guest_card_buttons(in_room).front();
    EXPECT_EQ(back.action, CardAction::BackIntoLineup);
    EXPECT_FALSE(back.enabled);
    EXPECT_EQ(back.hover, "Live guests' places are all taken: free it first");
}

}  // namespace
