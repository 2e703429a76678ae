// A complete show with every record kind: it reads and writes back unchanged on both roads, and
// opening it into a live show and saving it again gives the same document.
// Cases name only the fields they are about; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "app/show/show_content.h"
#include "json/json.h"
#include "platform/paths.h"
#include "show_records/destination.h"
#include "show_records/project_file.h"
#include "show_records/travel_pack_manifest.h"
#include "show_format/show_format.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Trailing newlines are dropped because the printed documents end at their closing brace and the
// comparisons are exact.
std::string fixture(const char* name) {
    std::string text = test_support::read_file(fs::path(test_support::test_data_dir()) / "show_document" / "fixtures" / name);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

// Comparing with the fixture as a string pins key order, indentation and number spelling, which
// comparing records would miss. The compact round trip compares records instead, since its spacing
// differs.
TEST(WholeShow, DirectTextReadsAndWritesBackUnchanged) {
    const std::string text = fixture("whole_show.json");
    auto show = show::ProjectFile::from_text(text);
    ASSERT_TRUE(show.has_value()) << show.error();
    EXPECT_EQ(json::to_pretty(*show), text);
    // Compact text is the same document without whitespace.
    auto compact = show::ProjectFile::from_text(show->to_compact_json());
    ASSERT_TRUE(compact.has_value()) << compact.error();
    EXPECT_EQ(*compact, *show);
    EXPECT_EQ(show->layers.size(), 4u);
    EXPECT_EQ(show->layers[1].role, show::LayerRole(show::LayerRole::Guest{1}));
    EXPECT_EQ(show->cue_lists[0].cues[0].background, show::Background::lower(12.0f));
}

// The generic value has a fixture of its own because nlohmann::json keeps object keys sorted and
// holds a float as a double: 0.1f, for one, is held as about 0.10000000149, not 0.1.
TEST(WholeShow, ValueRoadGivesKeysInByteOrderAndWidenedFloats) {
    auto show = show::ProjectFile::from_text(fixture("whole_show.json"));
    ASSERT_TRUE(show.has_value()) << show.error();
    const std::string printed = json::print_pretty(show->to_value());
    EXPECT_EQ(printed, fixture("whole_show.value.json"));
    // A show file's content read back through the value gives the same document.
    auto value = json::parse(printed);
    ASSERT_TRUE(value.has_value()) << value.error();
    auto again = show::ProjectFile::from_value(*value);
    ASSERT_TRUE(again.has_value()) << again.error();
    EXPECT_EQ(*again, *show);
    // The top-level keys in byte order.
    std::vector<std::string> keys;
    // items() refers to the object it walks, so the value is held by name for as long as the loop
    // runs.
    const nlohmann::json content = show->to_value();
    for (const auto& [key, member] : content.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"cue_lists", "destinations", "layers", "layout", "layout_shots",
                                              "portrait_background", "tour", "tour_current_screens", "version"}));
}

TEST(WholeShow, RecoverySnapshotWritesTheDocumentWhereItsWriterStands) {
    auto show = show::ProjectFile::from_text(fixture("whole_show.json"));
    ASSERT_TRUE(show.has_value());
    std::string out;
    json::TextWriter writer(out, true);
    writer.begin_object();
    writer.key("show_path");
    writer.string("/shows/Sunday.json");
    writer.key("content");
    // The writer stands after a key inside an open object, so the show becomes that key's value
    // and takes its indentation from the depth already reached.
    show->to_pretty_json(writer);
    writer.end_object();
    // The document sits one level in: every line of it indented by two more spaces.
    EXPECT_NE(out.find("\n  \"content\": {\n    \"version\": 1,\n    \"layers\": [\n"), std::string::npos);
    json::TextReader reader(out);
    ASSERT_EQ(reader.peek_ws(), '{');
}

TEST(WholeShow, OpeningAndSavingAgainKeepsTheDocument) {
    test_support::IsolatedHome home;
    // The base under which opened shots find their media. Saving is given the same folder, so that
    // full paths can turn back into what the document stores.
    const fs::path media = home.path() / "Media" / "Sunday";
    auto show = show::ProjectFile::from_text(fixture("whole_show.json"));
    ASSERT_TRUE(show.has_value());

    // Opening replaces positions with ids and stored media names with full paths. Both counters
    // must be 0 here: a pick or a medium lost on the way in could not come back on saving.
    auto opened = app::open_project_file(*show, media);
    EXPECT_EQ(opened.dropped_picks, 0u);
    EXPECT_EQ(opened.refused_media, 0u);
    const auto& layers = opened.content.layers;
    EXPECT_EQ(layers[3].shots[0].source_ref, (media / "music" / "intro.mp3").string());
    EXPECT_EQ(layers[2].shots[1].source_ref, (paths::app_cache_dir() / "banners" / "ana.png").string());
    EXPECT_EQ(layers[2].shots[3].slideshow.slides[1].path, (media / "photos" / "2.jpg").string());
    EXPECT_EQ(opened.content.layout_groups[0].parts[0].banner, layers[2].shots[1].id);
    const auto& open_cue = opened.content.rundowns[0].cues[0];
    // The run's target is the id of the third cue, index 2. Using at() makes an absent run throw
    // instead of reading past the end.
    EXPECT_EQ(open_cue.runs.at(0).to_cue, opened.content.rundowns[0].cues[2].id);

    // The one change the conversion makes: a shot without a crop selection takes its crop.
    show::ProjectFile expected = *show;
    expected.layers[0].shots[0].crop_selection = expected.layers[0].shots[0].crop;
    EXPECT_EQ(app::build_project_file(opened.content, media), expected);
}

TEST(WholeShow, UnresolvedPositionsAreCountedNotFatal) {
    auto show = show::ProjectFile::from_text(fixture("whole_show.json"));
    ASSERT_TRUE(show.has_value());
    auto& cues = show->cue_lists[0].cues;
    // Five references are broken in the document before it is opened: two cue items, a song run, a
    // camera move and a layout part. Each must leave the rest of its cue or layout usable.
    cues[0].items.push_back(show::CueItemSpec::of_shot({9, 9}));
    cues[1].items.push_back(show::CueItemSpec::of_group(7));
    cues[0].runs.push_back({{3, 0}, 40, 1.0f});  // a song run to a cue that does not exist
    cues[3].ptz.push_back({{0, 9}, 2});           // a camera move of a shot that does not exist
    show->layout_shots[0].parts[0].shot = show::ShotRef{0, 9};

    // No media folder is given; positions are resolved all the same.
    auto opened = app::open_project_file(*show, std::nullopt);
    // The total is the sum of the cues' own counts, 1 + 1, and covers cue items only. The bad run
    // and the bad camera move are left out without being counted, and the layout part stays in
    // place with no shot.
    EXPECT_EQ(opened.dropped_picks, 2u);
    EXPECT_EQ(opened.content.rundowns[0].cues[0].dropped_picks, 1u);
    EXPECT_EQ(opened.content.rundowns[0].cues[1].dropped_picks, 1u);
    EXPECT_EQ(opened.content.rundowns[0].cues[0].runs.size(), 1u);
    EXPECT_EQ(opened.content.rundowns[0].cues[3].ptz.size(), 1u);
    EXPECT_EQ(opened.content.layout_groups[0].parts[0].shot, std::nullopt);
}

// There are three outcomes. Formats 0 and 1 are accepted, and an absent `missing` reads as an
// empty list. Format 2 is refused with a message that quotes created_by, so that key has to be
// readable even in a newer pack. Anything else gets the one general message.
TEST(TravelPackManifest, ImportChecks) {
    auto ok = show::Manifest::check_for_import(R"({"format":1,"show":"Sunday","created_by":"Korvane 1.1.17"})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->missing.empty());
    EXPECT_TRUE(show::Manifest::check_for_import(R"({"format":0,"show":"S","created_by":"K"})").has_value());
    EXPECT_EQ(show::Manifest::check_for_import(R"({"format":2,"show":"S","created_by":"Korvane 2.0.0"})").error(),
              "This pack was made by a newer Korvane (Korvane 2.0.0). Update Korvane to open it.");
    // Among the refusals are a manifest without created_by, a negative format, which isn't taken
    // for an old one, and a valid object with more text after it: the whole input must be a single
    // manifest.
    for (const char* bad : {"", "{}", R"({"format":1,"show":"S"})", R"({"format":-1,"show":"S","created_by":"K"})",
                            R"({"format":1,"show":"S","created_by":"K"} [])", "PK\x03\x04"})
        EXPECT_EQ(show::Manifest::check_for_import(bad).error(), "That file isn't a Korvane travel pack.") << bad;

    // Written indented, all four keys always.
    show::Manifest manifest{1, "Sunday", "Korvane 1.1.17", {"clips/a.mov"}};
    EXPECT_EQ(json::to_pretty(manifest),
              "{\n  \"format\": 1,\n  \"show\": \"Sunday\",\n  \"created_by\": \"Korvane 1.1.17\",\n  \"missing\": [\n"
              "    \"clips/a.mov\"\n  ]\n}");
}

TEST(TourStep, PointerFollowsTheLastLightThatHasComeOn) {
    // The pointer starts at `area`, and an entry takes over at exactly its own time: 1.99 still
    // gives rows_panel, 2.0 gives a.
    show::Step step{.area = "rows_panel", .then = {{"a", 2.0f}, {"b", 5.0f}}};
    EXPECT_EQ(step.area_at(0.0f), "rows_panel");
    EXPECT_EQ(step.area_at(1.99f), "rows_panel");
    EXPECT_EQ(step.area_at(2.0f), "a");
    EXPECT_EQ(step.area_at(7.0f), "b");
    // Out of order: the later entry wins from its time on; the first is never shown.
    show::Step reversed{.area = "rows_panel", .then = {{"a", 5.0f}, {"b", 2.0f}}};
    EXPECT_EQ(reversed.area_at(1.0f), "rows_panel");
    EXPECT_EQ(reversed.area_at(2.0f), "b");
    // At 6 both lights are on, a since 5 and b since 2. b stands later in the list, so list order
    // decides and not the greater time.
    EXPECT_EQ(reversed.area_at(6.0f), "b");
    EXPECT_EQ(show::until::identify_variant("preset_named"), show::Until::preset_named);
    // A text that names no variant becomes unknown instead of an error, so reading a step doesn't
    // fail on it.
    EXPECT_EQ(show::until::identify_variant("Take"), show::Until::unknown);
    EXPECT_EQ(show::until::name(show::Until::unknown), "unknown");
}

TEST(CueBackground, GainOfEachLevel) {
    EXPECT_FLOAT_EQ(show::Background::full().gain(), 1.0f);
    EXPECT_FLOAT_EQ(show::Background::off().gain(), 0.0f);
    // The amount is in decibels below full: 10^(-6/20) is about 0.501. A negative amount would
    // raise the level, 10^(3/20) being about 1.41, but the gain is held at 1.
    EXPECT_NEAR(show::Background::lower(6.0f).gain(), 0.501f, 0.001f);
    EXPECT_FLOAT_EQ(show::Background::lower(-3.0f).gain(), 1.0f);
}

TEST(Destinations, KeyNamesComeFromTheIdentifier) {
    // The uppercase spelling shows that the key comes from the parsed identifier and not from the
    // text it was given as. The suffix keeps the portrait key apart from the plain one for the
    // same destination.
    auto id = korvane::Uuid::parse("67E55044-10B1-426F-9247-BB680E5FE0C8").value();
    EXPECT_EQ(destinations::key_name(id, false), "67e55044-10b1-426f-9247-bb680e5fe0c8");
    EXPECT_EQ(destinations::key_name(id, true), "67e55044-10b1-426f-9247-bb680e5fe0c8:portrait");
}

namespace {

// usable() is read only after the whole document is written, because a repeated key can turn up as
// late as the last object.
std::string sorted_text(const show::ProjectFile& show, bool* usable = nullptr) {
    std::string out;
    json::SortedTextWriter writer(out);
    json::write(writer, show);
    if (usable) *usable = writer.usable();
    return out;
}

}  // namespace

// Saving writes the document straight to text in the value road's form: for every document the
// text is the one the generic value prints, byte for byte, and the show file the one the record
// holding the value gives.
TEST(WholeShow, TheDirectSortedTextIsTheValueRoadsText) {
    auto whole = show::ProjectFile::from_text(fixture("whole_show.json"));
    ASSERT_TRUE(whole.has_value()) << whole.error();
    using Change = std::function<void(show::ProjectFile&)>;
    const std::pair<const char*, Change> cases[] = {
        {"the whole show", [](show::ProjectFile&) {}},
        {"an empty document", [](show::ProjectFile& s) { s = show::ProjectFile{}; }},
        {"floats of every form", [](show::ProjectFile& s) {
             auto& shot = s.layers[0].shots[0];
             // These values take number printing through different shapes: digits that appear on
             // widening, a small exponent, a negative, and a whole number. 16777217 is 2^24 + 1,
             // which a float can't hold, so the field gets 16777216. The last is the largest
             // finite float.
             shot.volume = 0.1f;
             shot.opacity = 1e-7f;
             shot.auto_advance_seconds = -3.5f;
             shot.time_out = 16777217.0f;
             s.layers[0].group_advance_secs = 3.4028235e38f;
         }},
        {"floats that are not finite", [](show::ProjectFile& s) {
             // JSON has no spelling for NaN or infinity, so what counts is that both roads put the
             // same text in their place.
             s.layers[0].shots[0].volume = std::nanf("");
             s.layers[0].shots[0].opacity = INFINITY;
         }},
        {"texts to escape", [](show::ProjectFile& s) {
             // Covers a short escape, a quote, a character outside ASCII and a control character.
             // Keep \x01 last: a hex escape takes in every hex digit that follows it.
             s.layers[0].name = "tab\t, quote \" and é \x01";
             s.layers[0].shots[0].name = "";
         }},
        {"rows without shots", [](show::ProjectFile& s) { for (auto& layer : s.layers) layer.shots.clear(); }},
    };
    for (const auto& [what, change] : cases) {
        // Each case changes its own copy, so no change reaches the cases after it.
        auto show = *whole;
        change(show);
        bool usable = false;
        EXPECT_EQ(sorted_text(show, &usable), json::print_pretty(show.to_value())) << what;
        EXPECT_TRUE(usable) << what;
        show_format::ShowFormat record;
        record.name = "Demo";
        record.room = "studio";
        record.room_password = "hunter2";
        record.cast.push_back({"Ann", 1, "s1"});
        // The record has no content yet, so the document in this text can only come from `show`.
        // Content is filled in afterwards for the comparison.
        auto direct = show_format::to_json(record, show);
        ASSERT_TRUE(direct) << direct.error();
        record.content = show.to_value();
        EXPECT_EQ(*direct, record.to_json().value()) << what;
        // The room password is set in the record but must stay out of the saved text.
        EXPECT_EQ(direct->find("hunter2"), std::string::npos) << what;
    }
}

TEST(SortedTextWriter, SortsNestedObjectsAtAnyDepthAndRefusesAKeyTwice) {
    // The writer joins a text that is already begun. Two objects are open at this point, hence the
    // 2 passed below, and the test closes them by hand once the writer is done.
    std::string out = "{\n  \"a\": {\n    \"b\": ";
    json::SortedTextWriter writer(out);
    writer.continue_after_key(2);
    writer.begin_object();
    // Keys arrive as z, m and the empty key and must come out in the reverse order. The object
    // inside the array sorts y and x by itself, so sorting in one object must not disturb the one
    // around it.
    writer.key("z");
    writer.begin_array();
    writer.begin_object();
    writer.key("y");
    writer.u64(1);
    writer.key("x");
    writer.value(nlohmann::json{{"q", 1}, {"p", {2, 3}}});
    writer.end_object();
    writer.end_array();
    writer.key("m");
    writer.f32(0.5f);
    writer.key("");
    writer.begin_object();
    writer.end_object();
    writer.end_object();
    out += "\n  }\n}";
    const auto expected = nlohmann::json::parse(R"({"a": {"b": {"z": [{"y": 1, "x": {"q": 1, "p": [2, 3]}}], "m": 0.5, "": {}}}})");
    EXPECT_EQ(out, json::print_pretty(expected));
    EXPECT_TRUE(writer.usable());
    std::string twice;
    json::SortedTextWriter again(twice);
    again.begin_object();
    again.key("b");
    again.u64(1);
    again.key("a");
    again.u64(2);
    // The second b doesn't follow the first directly, so comparing neighbours on arrival would
    // miss it. The repeat is reported through usable(), which a caller has to check before taking
    // the text.
    again.key("b");
    again.u64(3);
    again.end_object();
    EXPECT_FALSE(again.usable());
}
