// What an edit of a shot OBS already holds must send: only a box, crop or zoom change (or a
// title's words) may skip the whole settings push, and every other change, however small, takes
// it. And the shots' turns: a shot's updates run one at a time, in order, the newest waiting one
// standing in for the older ones of the same scene sides.
#include "obs/shots/edit_scope.h"
#include "obs/shots/shot_ledger.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using show::SourceType;

obs::ObsShot shot_of(SourceType type) {
    obs::ObsShot shot;
    shot.id[0] = 7;
    shot.name = "test video";
    shot.source_type = type;
    shot.source_ref = type == SourceType::Title ? "Good evening" : "/media/clip.mp4";
    shot.input_name = "shot-07 test video";
    shot.item_a = 11;
    shot.item_b = 12;
    shot.placement = show::Placement::Custom{0.3f, 0.25f, 0.4f, 0.4f};
    return shot;
}

struct Case {
    const char* what;
    SourceType type;
    std::function<void(obs::ObsShot&)> edit;
    obs::EditScope scope;
};

constexpr obs::EditScope look{false, true, false};
constexpr obs::EditScope words{false, false, true};
constexpr obs::EditScope everything{true, true, true};

TEST(EditScope, OnlyTheBoxCropZoomAndWordsSkipTheWholePush) {
    const Case cases[] = {
        {"a size click", SourceType::Video, [](auto& s) { s.placement = show::Placement::Custom{0.3f, 0.25f, 0.45f, 0.45f}; }, look},
        {"a crop", SourceType::Video, [](auto& s) { s.crop.left = 64; }, look},
        {"crop fractions", SourceType::Image, [](auto& s) { s.crop_fractions = show::CropFraction{0.1f, 0, 0, 0}; }, look},
        {"a zoom in one scene", SourceType::Video, [](auto& s) { s.zoom[1].factor = 1.5f; }, look},
        {"new items (the shot was built again)", SourceType::Video, [](auto& s) { s.item_a = 21, s.item_b = 22; }, {}},
        {"a title's words", SourceType::Title, [](auto& s) { s.source_ref = "Welcome back"; }, words},
        {"a title's style", SourceType::Title, [](auto& s) { s.title_style.font_size += 10; }, words},
        {"a title's words and box", SourceType::Title,
         [](auto& s) { s.source_ref = "Hi"; s.placement = show::Placement::Fullscreen{}; }, {false, true, true}},
        {"a lower third's words", SourceType::LowerThird, [](auto& s) { s.lower_third_text = "Grace Hopper"; }, words},
        {"another file", SourceType::Video, [](auto& s) { s.source_ref = "/media/other.mp4"; }, everything},
        {"a video's 'words' field is its file", SourceType::Video, [](auto& s) { s.lower_third_text = "x"; }, everything},
        {"a new name (the input is renamed)", SourceType::Video, [](auto& s) { s.name = "Opening"; }, everything},
        {"its volume", SourceType::Video, [](auto& s) { s.volume = 0.5f; }, everything},
        {"its opacity", SourceType::Video, [](auto& s) { s.opacity = 0.5f; }, everything},
        {"looping", SourceType::Video, [](auto& s) { s.looping = !s.looping; }, everything},
        {"a mask picture made for the new box", SourceType::Image,
         [](auto& s) { s.placement = show::Placement::Fullscreen{}; s.mask_picture = "/cache/mask.png"; }, everything},
        {"its fill mode", SourceType::Image, [](auto& s) { s.fill_mode = show::FillMode{show::FillMode::BlurredCopy{}}; },
         everything},
        {"its kind", SourceType::Video, [](auto& s) { s.source_type = SourceType::Image; }, everything},
        {"nothing", SourceType::Video, [](auto&) {}, {}},
    };
    for (const auto& c : cases) {
        const auto sent = shot_of(c.type);
        auto now = sent;
        c.edit(now);
        EXPECT_EQ(obs::edit_scope(sent, now), c.scope) << c.what;
    }
}

obs::ShotUpdate update_of(float width, std::vector<std::uint8_t> sides = {0, 1}) {
    obs::ShotUpdate update;
    update.shot = shot_of(SourceType::Video);
    update.shot.placement = show::Placement::Custom{0.3f, 0.25f, width, width};
    update.sides = std::move(sides);
    return update;
}

float width_of(const obs::ShotUpdate& update) {
    return std::get<show::Placement::Custom>(update.shot.placement.value).w_pct;
}

TEST(ShotLedger, AShotsUpdatesTakeTurnsAndTheNewestWaitingOneStandsForTheOlder) {
    obs::ShotLedger ledger;
    auto first = ledger.take_turn(update_of(0.1f));
    ASSERT_TRUE(first) << "nothing runs for the shot: the first update runs at once";
    EXPECT_FALSE(ledger.take_turn(update_of(0.2f)));
    EXPECT_FALSE(ledger.take_turn(update_of(0.3f)));   // stands for 0.2: same sides
    EXPECT_FALSE(ledger.take_turn(update_of(0.4f, {1})));  // Preview only: waits in its own place
    EXPECT_FALSE(ledger.take_turn(update_of(0.5f)));

    auto next = ledger.next(first->shot.id);
    ASSERT_TRUE(next);
    EXPECT_FLOAT_EQ(width_of(*next), 0.3f);
    next = ledger.next(first->shot.id);
    ASSERT_TRUE(next);
    EXPECT_FLOAT_EQ(width_of(*next), 0.4f);
    next = ledger.next(first->shot.id);
    ASSERT_TRUE(next);
    EXPECT_FLOAT_EQ(width_of(*next), 0.5f);
    EXPECT_FALSE(ledger.next(first->shot.id)) << "the turn is given back";
    EXPECT_TRUE(ledger.take_turn(update_of(0.6f))) << "and the next update runs at once";

    // A task that ended early gives the turn back: the shot's updates are not held for ever.
    EXPECT_FALSE(ledger.take_turn(update_of(0.7f)));
    ledger.release(first->shot.id);
    EXPECT_TRUE(ledger.take_turn(update_of(0.8f)));
}

TEST(ShotLedger, WhatOneConnectionHeldSaysNothingAboutTheNext) {
    obs::ShotLedger ledger;
    const auto shot = shot_of(SourceType::Video);
    ledger.record(1, shot);
    ledger.note_source_size(1, shot.id, std::pair{640.0f, 360.0f});
    ASSERT_TRUE(ledger.sent(1, shot.id));
    EXPECT_TRUE(ledger.sent(1, shot.id)->look_known);
    EXPECT_FALSE(ledger.sent(2, shot.id));
    EXPECT_FALSE(ledger.source_size(2, shot.id));

    ledger.look_unknown(shot.id);
    EXPECT_FALSE(ledger.sent(1, shot.id)->look_known);

    // Another file may have another size; the same file keeps it.
    ledger.record(1, shot);
    EXPECT_TRUE(ledger.source_size(1, shot.id));
    auto other = shot;
    other.source_ref = "/media/other.mp4";
    ledger.record(1, other);
    EXPECT_FALSE(ledger.source_size(1, shot.id));
    // An answer of no size (a video that showed no picture yet) is kept as such, and goes with its file too.
    ledger.note_source_size(1, shot.id, std::nullopt);
    ASSERT_TRUE(ledger.source_size(1, shot.id));
    EXPECT_FALSE(*ledger.source_size(1, shot.id));
    ledger.record(1, shot);
    EXPECT_FALSE(ledger.source_size(1, shot.id));

    ledger.record(2, shot);  // a new connection forgets the old one's shots
    EXPECT_FALSE(ledger.sent(1, shot.id));
    ledger.forget_input(shot.input_name);
    EXPECT_FALSE(ledger.sent(2, shot.id));
}

}  // namespace
