// The Bulk Media model: facet counts that leave their own facet out, the sort order with missing
// and not-a-number keys (a strict weak order, checked with std::sort), and the state's rebuild
// and selection rules.
#include "bulk_media/bulk_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

namespace bmw = bulk_media_window;
using media::MediaKind;

// The ".x" is in the file name alone, not in the display name or the path, which lets a search
// test tell which field matched. Width and height of 0 stand for no size, and the entry is left
// unmeasured unless a test says otherwise.
bmw::BulkEntry entry(std::string name, MediaKind kind, std::uint32_t w = 0, std::uint32_t h = 0) {
    bmw::BulkEntry e;
    e.display_name = name;
    e.file_name = name + ".x";
    e.path = "/bulk/" + name;
    e.kind = kind;
    e.width = w;
    e.height = h;
    e.purpose = kind == MediaKind::Audio ? "Music" : "B-roll";
    return e;
}

// Seven entries with known shapes: v1, v2 and p1 are 16:9, v3 is 9:16, p2 is a Banner at 4000/1000
// = 4, and a1 and t1 have no size. Tests use the positions (0 is v1, 1 is v2, 3 is p1, 5 is a1),
// so a new entry belongs at the end, and the expected counts change with it.
std::vector<bmw::BulkEntry> archive() {
    std::vector<bmw::BulkEntry> all{entry("v1", MediaKind::Video, 1920, 1080), entry("v2", MediaKind::Video, 1280, 720),
                                    entry("v3", MediaKind::Video, 1080, 1920), entry("p1", MediaKind::Picture, 1920, 1080),
                                    entry("p2", MediaKind::Picture, 4000, 1000), entry("a1", MediaKind::Audio),
                                    entry("t1", MediaKind::Text)};
    // a1 is measured with sound and v1, below, measured without. The other five stay unmeasured,
    // which the sound facet must not take for silence.
    all[5].measured = true;
    all[5].audio = library::AudioInfo{2, "aac", 48000};
    all[0].measured = true;
    return all;
}

// Looks a value up in a facet's list of value and count pairs.
template <class Pairs, class Key>
std::uint64_t count_of(const Pairs& list, const Key& key) {
    for (const auto& [k, n] : list)
        if (k == key) return n;
    // No count in these tests comes near 999, so a value missing from the list can't pass for one
    // that is listed with a count of 0.
    return 999;
}

TEST(BulkFacets, EachFacetLeavesItsOwnChoiceOutAndNarrowsTheOthers) {
    const auto all = archive();
    bmw::BulkFilter none;
    const auto base = bmw::make_facets(all, none);
    EXPECT_EQ(count_of(base.kinds, MediaKind::Video), 3u);
    EXPECT_EQ(count_of(base.shapes, std::string("16:9")), 3u);
    EXPECT_EQ(count_of(base.shapes, std::string("Banner")), 1u);
    // Four sizes from five sized files, as v1 and p1 share 1920×1080. The areas are 4,000,000,
    // then 2,073,600 twice, then 921,600 for v2.
    ASSERT_EQ(base.resolutions.size(), 4u);
    // Larger area first; equal areas (1080×1920, 1920×1080) the smaller width first.
    EXPECT_EQ(base.resolutions[0].width, 4000u);
    EXPECT_EQ(base.resolutions[1].width, 1080u);
    EXPECT_EQ(base.resolutions[2].width, 1920u);
    EXPECT_EQ(base.resolutions[2].count, 2u);
    EXPECT_EQ(base.with_sound, 1u);
    EXPECT_EQ(base.silent, 1u) << "v1 is a measured video without sound";

    bmw::BulkFilter shaped;
    shaped.shapes = {"16:9"};
    const auto f = bmw::make_facets(all, shaped);
    // The Shape facet's own counts don't move …
    EXPECT_EQ(count_of(f.shapes, std::string("16:9")), 3u);
    EXPECT_EQ(count_of(f.shapes, std::string("9:16")), 1u);
    EXPECT_EQ(count_of(f.shapes, std::string("Banner")), 1u);
    // … while the other facets narrow to the 16:9 files, keeping their values at 0.
    EXPECT_EQ(count_of(f.kinds, MediaKind::Video), 2u);
    EXPECT_EQ(count_of(f.kinds, MediaKind::Picture), 1u);
    // a1 and t1 have no shape, so a shape choice leaves none of them. They must still be listed: a
    // dropped row would give 999 here.
    EXPECT_EQ(count_of(f.kinds, MediaKind::Audio), 0u);
    EXPECT_EQ(count_of(f.kinds, MediaKind::Text), 0u);
    EXPECT_EQ(count_of(f.purposes, std::string("Music")), 0u);
    // v1, v2 and p1 pass the shape choice, and none of them is marked as being in the show.
    EXPECT_EQ(f.not_in_show, 3u);

    // With both choices set, each facet ignores its own and obeys the other. Kind counts see the
    // shape alone, so p1 still counts as a picture; Shape counts see the kind alone, so v3 stays
    // at 9:16 while the picture p2 falls out of Banner.
    bmw::BulkFilter video_and_wide = shaped;
    video_and_wide.kinds = {MediaKind::Video};
    const auto g = bmw::make_facets(all, video_and_wide);
    EXPECT_EQ(count_of(g.kinds, MediaKind::Picture), 1u) << "the Kind count leaves the kind choice out";
    EXPECT_EQ(count_of(g.shapes, std::string("9:16")), 1u) << "the Shape count keeps the kind choice";
    EXPECT_EQ(count_of(g.shapes, std::string("Banner")), 0u);
    // FacetSkip::None applies every choice, as the table does for its rows: v1 and v2 are left.
    // Each true adds 1.
    std::size_t passing = 0;
    for (const auto& e : all) passing += bmw::filter_passes(e, video_and_wide, bmw::FacetSkip::None);
    EXPECT_EQ(passing, 2u);
}

TEST(BulkFacets, SearchPurposeOrderAndUnmeasuredSound) {
    auto all = archive();
    all.push_back(entry("Trailer 4K", MediaKind::Video, 3840, 2160));
    all.back().purpose = "Aerials";
    all[1].purpose = "Background";
    bmw::BulkFilter f;
    // Lower case against "Trailer 4K": the search ignores case.
    f.search = "4k";
    EXPECT_TRUE(bmw::filter_passes(all.back(), f, bmw::FacetSkip::None));
    f.search = ".X";  // only the file name has it
    EXPECT_TRUE(bmw::filter_passes(all[0], f, bmw::FacetSkip::None));
    const auto facets = bmw::make_facets(all, {});
    std::vector<std::string> order;
    for (const auto& [purpose, count] : facets.purposes) order.push_back(purpose);
    // This order is neither alphabetical, nor by count, nor by first appearance: B-roll has the
    // most files and comes first in the list, yet Background leads, and Aerials closes although it
    // is first in the alphabet.
    EXPECT_EQ(order, (std::vector<std::string>{"Background", "B-roll", "Music", "Aerials"}));
    bmw::BulkFilter silent;
    silent.sound = bmw::SoundChoice::Silent;
    // v2 was never measured, so nothing is known about its sound and the Silent choice leaves it
    // out; v1 was measured and has none.
    EXPECT_FALSE(bmw::filter_passes(all[1], silent, bmw::FacetSkip::None)) << "an unmeasured video is neither";
    EXPECT_TRUE(bmw::filter_passes(all[0], silent, bmw::FacetSkip::None));
}

// Takes the entries by value, so the shuffle leaves the caller's list alone. Shuffling by seed
// makes sure that the order comes from entry_before and not from the way the entries were listed.
std::vector<std::string> sorted_names(std::vector<bmw::BulkEntry> entries, bmw::TableSort sort, unsigned seed) {
    std::shuffle(entries.begin(), entries.end(), std::mt19937(seed));
    // std::sort isn't stable and needs a strict weak order: ties must be settled inside
    // entry_before, and an inconsistent answer there would be undefined behaviour, not just a
    // wrong order.
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return bmw::entry_before(a, b, sort); });
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.display_name);
    return names;
}

TEST(BulkSort, MissingAndNotANumberLengthsSortLastInBothDirections) {
    std::vector<bmw::BulkEntry> entries;
    // Every comparison with not-a-number is false, so a plain "less than" would call it equal to 5
    // and to 20 at once and break the sort's rules. Both nan entries and the missing length
    // therefore count as missing, tie with each other and fall back to the name.
    const std::pair<const char*, std::optional<double>> lengths[] = {
        {"b", 20.0}, {"a", 5.0}, {"nan", std::nan("")}, {"none", std::nullopt}, {"c", 20.0}, {"d", 1.0}, {"nan2", std::nan("")}};
    for (const auto& [name, length] : lengths) {
        auto e = entry(name, MediaKind::Video);
        e.duration = length;
        entries.push_back(e);
    }
    for (unsigned seed = 0; seed < 20; ++seed) {
        // The first field of the sort is its reversed flag. Several seeds are tried because a
        // broken order can come out right from one starting order and wrong from another.
        EXPECT_EQ(sorted_names(entries, {false, bmw::BulkColumn::Length}, seed),
                  (std::vector<std::string>{"d", "a", "b", "c", "nan", "nan2", "none"}));
        // Descending reverses the lengths only: equal ones keep name order, missing ones stay last.
        EXPECT_EQ(sorted_names(entries, {true, bmw::BulkColumn::Length}, seed),
                  (std::vector<std::string>{"b", "c", "a", "d", "nan", "nan2", "none"}));
    }
}

TEST(BulkSort, ColumnsKeysAndTieBreaks) {
    auto big = entry("big", MediaKind::Video, 7680, 4320), mid = entry("mid", MediaKind::Video, 3840, 2160),
         hd = entry("hd", MediaKind::Video, 1920, 1080), song = entry("song", MediaKind::Audio), words = entry("words", MediaKind::Text);
    const std::vector<bmw::BulkEntry> all{song, hd, words, big, mid};
    // Resolution compares by size. Song and words have none, so they stay last in both directions,
    // in name order between themselves.
    EXPECT_EQ(sorted_names(all, {true, bmw::BulkColumn::Resolution}, 1),
              (std::vector<std::string>{"big", "mid", "hd", "song", "words"}));
    EXPECT_EQ(sorted_names(all, {false, bmw::BulkColumn::Resolution}, 2),
              (std::vector<std::string>{"hd", "mid", "big", "song", "words"}));
    // The kinds sort by their labels, Audio before Text before Video, not by number: kind_counts
    // takes 0 for video and 3 for text.
    EXPECT_EQ(sorted_names(all, {false, bmw::BulkColumn::Kind}, 3),
              (std::vector<std::string>{"song", "words", "big", "hd", "mid"}));
    // Same name in two folders: path order whichever way.
    auto a = entry("Intro", MediaKind::Video), b = entry("Intro", MediaKind::Video);
    // Path is the last key, after equal names, and isn't reversed with the column. Without it
    // neither entry would come before the other, and their order could change from one sort to the
    // next.
    a.path = "/bulk/A/Intro.mov";
    b.path = "/bulk/B/Intro.mov";
    for (bool reversed : {false, true}) {
        EXPECT_TRUE(bmw::entry_before(a, b, {reversed, bmw::BulkColumn::Name}));
        EXPECT_FALSE(bmw::entry_before(b, a, {reversed, bmw::BulkColumn::Name}));
    }
    // Sound texts, unmeasured files last.
    auto s = [](const char* name, std::optional<std::uint16_t> channels, bool measured) {
        // No channels with measured true means a file known to have no sound; with measured false
        // it means that nobody has looked yet.
        auto e = entry(name, MediaKind::Audio);
        e.measured = measured;
        if (channels) e.audio = library::AudioInfo{*channels, "aac", 44100};
        return e;
    };
    const std::vector<bmw::BulkEntry> sounds{s("stereo", 2, true), s("mono", 1, true), s("four", 4, true), s("six", 6, true),
                                             s("none", std::nullopt, true), s("later", std::nullopt, false)};
    // The order follows the text shown and not the channel count: four and six channels come
    // before mono, and the file known to have no sound falls between mono and stereo. "later" is
    // last because it has no text to compare yet.
    EXPECT_EQ(sorted_names(sounds, {false, bmw::BulkColumn::Sound}, 4),
              (std::vector<std::string>{"four", "six", "mono", "none", "stereo", "later"}));
    bmw::TableSort sort{false, bmw::BulkColumn::Name};
    // A click on another column moves the sort there, and Size starts reversed, largest first. A
    // second click on the same column flips the direction.
    sort.click(bmw::BulkColumn::Size);
    EXPECT_EQ(sort, (bmw::TableSort{true, bmw::BulkColumn::Size}));
    sort.click(bmw::BulkColumn::Size);
    EXPECT_FALSE(sort.reversed);
}

// The table cache: rebuilt only when a stamp, the folder or the names changed.
TEST(BulkMediaWindowState, TheTableIsRebuiltOnlyWhenItsInputsChanged) {
    const std::filesystem::path folder = "/bulk";
    const std::map<std::string, std::string> names{{"v1.mp4", "Opening"}};
    // Five counters of which just equality matters: the loop below raises each by one in turn, and
    // every single change must be noticed.
    const bmw::TableStamps stamps{4, 7, 2, 9, 3};
    auto w = bmw::BulkMediaWindow::fresh();
    EXPECT_TRUE(w.table_is_stale(stamps, {folder, names})) << "a fresh state has no table";
    w.rebuild_table(archive(), {folder, names}, stamps);
    EXPECT_FALSE(w.table_is_stale(stamps, {folder, names}));
    // Compared as std::filesystem::path these two differ, as "/bulk/./" has an extra "." and an
    // empty last element. table_is_stale has to see past both, or the table would be rebuilt for a
    // mere spelling.
    EXPECT_FALSE(w.table_is_stale(stamps, {"/bulk/./", names})) << "the same folder, spelled with the same components";
    const std::map<std::string, std::string> renamed{{"v1.mp4", "Intro"}};
    // The names are compared by content: same key, same number of entries, another value.
    EXPECT_TRUE(w.table_is_stale(stamps, {folder, renamed})) << "only the names changed";
    EXPECT_TRUE(w.table_is_stale(stamps, {"/elsewhere", names}));
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        auto moved = stamps;
        ++moved[i];
        EXPECT_TRUE(w.table_is_stale(moved, {folder, names})) << "stamp " << i;
    }
    // Makes the table stale although no input moved. The entries are kept, so the window still has
    // rows to draw until rebuild_table replaces them.
    w.forget_table();
    EXPECT_TRUE(w.table_is_stale(stamps, {folder, names})) << "a rescan forgot the table";
    EXPECT_TRUE(w.cached_names.empty());
    EXPECT_EQ(w.entries.size(), archive().size()) << "the old rows stay until the rebuild";
}

TEST(BulkMediaWindowState, RebuildsDropGoneTicksAndSelectionCommitsATypedName) {
    const std::filesystem::path folder = "/bulk";
    const std::map<std::string, std::string> names;
    bmw::BulkMediaWindow w;
    w.rebuild_table(archive(), {folder, names}, {});
    EXPECT_EQ(w.generation, 1u);
    // Ticks are kept by path. No entry has the path "/bulk/gone", and that tick must have left by
    // the end of the test, while v1's survives a rebuild.
    w.ticked = {"/bulk/v1", "/bulk/gone"};
    w.refresh_model();
    EXPECT_EQ(w.visible.size(), 7u);
    // The return value tells whether the visible rows were worked out again, so calling it on
    // every frame costs little when nothing changed.
    EXPECT_FALSE(w.refresh_model()) << "nothing changed: no work";
    w.filter.kinds = {MediaKind::Audio};
    EXPECT_TRUE(w.refresh_model());
    EXPECT_EQ(w.visible.size(), 1u);

    w.select(std::filesystem::path("/bulk/v1"));
    // A name being typed for v1, not yet confirmed. It becomes an action when the selection moves
    // to another file.
    w.rename = {std::filesystem::path("/bulk/v1"), "  Opening  "};
    w.confirm_trash = std::filesystem::path("/bulk/v1");
    // Doubled slashes make no difference between paths, so this is v1 again: the typed name stays
    // pending.
    w.select(std::filesystem::path("/bulk//v1"));  // the same file: nothing is committed
    EXPECT_TRUE(w.actions.empty());
    // Moving to p1 queues the typed name as a Rename with its outer spaces trimmed, and withdraws
    // the question about trashing v1, so that a later yes can't fall on a file it wasn't asked
    // for.
    w.select(std::filesystem::path("/bulk/p1"));
    ASSERT_EQ(w.actions.size(), 1u);
    const auto* renamed = std::get_if<bmw::bulk_action::Rename>(&w.actions[0]);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, "Opening");
    EXPECT_FALSE(w.confirm_trash);

    auto fewer = archive();
    // Position 3 in archive() is p1, the selected file. The rebuild must clear a selection whose
    // path is gone but keep the tick on v1, which is still there.
    fewer.erase(fewer.begin() + 3);  // p1 leaves the folder
    w.rebuild_table(fewer, {folder, names}, {});
    EXPECT_EQ(w.ticked, (std::set<std::string>{"/bulk/v1"}));
    EXPECT_FALSE(w.selected) << "the selected file left";
}

}  // namespace
