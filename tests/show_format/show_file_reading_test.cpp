// Opening reads a show file's document straight from its text. That road either refuses a file
// (and the generic road reads it, with its own messages) or gives exactly what the generic road
// gives: the record and the document read through the document's generic value.
#include "show_format/show_file_reading.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string whole_show() {
    return test_support::read_file(fs::path(test_support::test_data_dir()) / "show_document" / "fixtures" /
                                   "whole_show.json");
}

std::string outcome(const show_format::ShowFormat& record, const std::optional<show::ProjectFile>& document) {
    auto without = record;
    without.content.reset();
    return json::to_compact(without) + " | " + (document ? json::to_compact(*document) : "no document");
}

// The generic road, as opening always read a file.
std::string generic_road(std::string_view text) {
    auto record = show_format::from_json(text);
    if (!record) return "ERR " + record.error();
    std::optional<show::ProjectFile> document;
    if (record->content) {
        auto read = show::ProjectFile::from_value(*record->content);
        if (!read) return "ERR content " + read.error();
        document = std::move(*read);
    }
    return outcome(*record, document);
}

std::string direct_road(std::string_view text) {
    auto read = show_format::read_with_document(text);
    return read ? outcome(read->record, read->document) : "refused";
}

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ShowFileReading, TheDirectRoadGivesWhatTheGenericRoadGivesOrRefuses) {
    const std::string show = whole_show();
    struct Case {
        std::string text;
        bool read_directly;  // the direct road must read it itself (else it may leave it to the other)
    };
    const Case cases[] = {
        {R"({"name": "Demo", "content": )" + show + "}", true},
        {R"({"content": )" + show + R"(, "name": "Demo", "room_password": "pw", "color": 3})", true},
        {R"({"name": "Demo"})", true},
        {R"({"name": "Demo", "content": null})", true},
        {R"({"name": "Demo", "content": {"version": 1, "layers": [], "later": {"a": [1, 2.5, "x"]}}})", true},
        {R"({"name": "Demo", "other": [1, {"b": null}], "content": {"layers": []}})", true},
        // What the generic value refuses, however deep in the document: the direct road too.
        {R"({"name": "Demo", "content": {"layers": [], "later": 1e400}})", false},
        {R"({"name": "Demo", "content": {"layers": [], "later": )" + nested(130) + "}}", false},
        {R"({"name": "Demo", "content": {"layers": [], "later": "\ud800"}})", false},
        {R"({"name": "Demo", "content": 5})", false},
        {R"({"name": "Demo", "content": {"layers": [{"name": 3}]}})", false},
        {R"({"name": "Demo", "content": {"version": 1}})", false},
        {R"({"name": "Demo", "name": "Again"})", false},
        {R"({"name": "Demo"} x)", false},
        // What the generic road reads and the direct road leaves to it.
        {R"({"name": "Demo", "content": {"version": 1, "version": 2, "layers": []}})", false},
        {R"(["Demo", null, "Right", null, null, null, null, null, null, null, null, {"layers": []}])", false},
        {R"({"name": "Demo", "outer": 1e400})", false},
    };
    for (const auto& c : cases) {
        const auto generic = generic_road(c.text);
        const auto direct = direct_road(c.text);
        if (direct != "refused") {
            EXPECT_EQ(direct, generic) << c.text.substr(0, 200);
        }
        if (c.read_directly) {
            EXPECT_NE(direct, "refused") << c.text.substr(0, 200);
        }
        if (generic.starts_with("ERR")) {
            EXPECT_EQ(direct, "refused") << c.text.substr(0, 200);
        }
    }
}

// A show file saved by an editor that starts UTF-8 with a byte-order mark opens on both roads.
TEST(ShowFileReading, AByteOrderMarkBeforeTheShowIsNoFault) {
    test_support::TempDir dir;
    const auto file = dir / "Demo.json";
    test_support::write_file(file, "\xEF\xBB\xBF" R"({"name": "Demo", "content": )" + whole_show() + "}\n");
    auto record = show_format::load(file);
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->name, "Demo");
    auto read = show_format::load_with_document(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->record.name, "Demo");
    ASSERT_TRUE(read->document);
    EXPECT_FALSE(read->document->layers.empty());
    EXPECT_EQ(direct_road(test_support::read_file(file)), generic_road(test_support::read_file(file)));
}

}  // namespace
