// The show file's reader and writer: what a file without a key gives, what is written back, the
// credential left out, the content's key order and the errors.
#include "show_format/show_format.h"
#include "support/temp_dir.h"

#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using show_format::ShowFormat;

// The tests compare this text whole or search it for exact pieces, so indentation, key order and
// written nulls all count. The result is unwrapped without a check, so call it only with a record
// that is expected to be writable.
std::string written(const ShowFormat& format) { return format.to_json().value(); }

// Absent values are written as null, the orientation falls back to Right and the cast is an empty
// list. The cast can't be null like the others, because the reader refuses null there.
// room_machine is the one key of the fourteen that is left out while it has no value.
TEST(ShowFormatFile, ANameOnlyFileIsWrittenBackWithEveryKeyButTheMachine) {
    auto format = show_format::from_json(R"({"name": "Demo"})");
    ASSERT_TRUE(format) << format.error();
    EXPECT_EQ(written(*format),
              "{\n"
              "  \"name\": \"Demo\",\n"
              "  \"layout\": null,\n"
              "  \"pip_orientation\": \"Right\",\n"
              "  \"room\": null,\n"
              "  \"room_base\": null,\n"
              "  \"room_password\": null,\n"
              "  \"schedule\": null,\n"
              "  \"recurrence\": null,\n"
              "  \"description\": null,\n"
              "  \"color\": null,\n"
              "  \"content\": null,\n"
              "  \"cast\": [],\n"
              "  \"views\": null\n"
              "}");
}

// Here the optional keys that a name-only file lacks are filled in, among them room_machine,
// more_days and once, which are written only when they hold something.
TEST(ShowFormatFile, FullRecordIsWrittenInDeclarationOrderAndReadsBackTheSame) {
    // The text must already be in the writer's own form or the comparison fails: two spaces a
    // level, one array item a line, content keys in sorted order, the check mark unescaped, and a
    // null password, since the writer gives null whatever the record holds.
    const std::string text = R"({
  "name": "Morning ✓",
  "layout": "Host + 2 Guest PIP",
  "pip_orientation": "Top",
  "room": "studio",
  "room_base": "Studio",
  "room_password": null,
  "room_machine": "m-1",
  "schedule": "free text",
  "recurrence": {
    "weekday": 1,
    "start_minute": 1170,
    "nths": [],
    "more_days": [
      3
    ],
    "once": [
      2026,
      3,
      5
    ]
  },
  "description": "A \"quoted\"\nline",
  "color": 7,
  "content": {
    "a": [
      2,
      1
    ],
    "b": {
      "x": null,
      "y": true
    }
  },
  "cast": [
    {
      "label": "Ann",
      "guest": 2,
      "stream_id": "s1"
    }
  ],
  "views": {
    "active": "portrait",
    "landscape": null,
    "portrait": {
      "base_width": 1080,
      "base_height": 1920,
      "output_width": 1080,
      "output_height": 1920,
      "fps_numerator": 30000,
      "fps_denominator": 1001
    }
  }
})";
    auto format = show_format::from_json(text);
    ASSERT_TRUE(format) << format.error();
    EXPECT_EQ(written(*format), text);
    // Writing is stable, so texts can be compared to see whether a show changed.
    EXPECT_EQ(written(show_format::from_json(written(*format)).value()), text);
}

TEST(ShowFormatFile, UnknownKeysEmptyExtrasAndAnOlderPasswordDisappearWhenWrittenAgain) {
    // The keys come out of order on purpose: the reader goes by name, and only the writer sets an
    // order. The recurrence leaves out nths and gives an empty more_days, to show how each is
    // written back.
    auto format = show_format::from_json(
        R"({"cast": [], "zzz": {"deep": [1]}, "name": "N", "room_password": "secret",
            "recurrence": {"weekday": 2, "more_days": []}, "content": {"z": 1, "a": {"d": 1, "c": 2}}})");
    ASSERT_TRUE(format) << format.error();
    EXPECT_EQ(format->room_password, "secret");  // read, for moving it to the keyring
    auto text = written(*format);
    EXPECT_EQ(text.find("zzz"), std::string::npos);
    // The key itself contains "password" but not "secret", so this search can only hit the value.
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_NE(text.find("\"room_password\": null"), std::string::npos);
    // Two lists without items are treated differently: an empty more_days loses its key, while
    // nths, absent from the input, is written as an empty list.
    EXPECT_EQ(text.find("more_days"), std::string::npos);
    EXPECT_NE(text.find("\"nths\": []"), std::string::npos);
    // Content keys are sorted at each depth: z, a becomes a, z, and inside a the pair d, c becomes
    // c, d. Unknown keys inside the content are kept, unlike zzz beside it.
    EXPECT_NE(text.find("\"content\": {\n    \"a\": {\n      \"c\": 2,\n      \"d\": 1\n    },\n    \"z\": 1\n  }"),
              std::string::npos)
        << text;
}

TEST(ShowFormatFile, BadFilesFailWithTheProblemAndWhereReadingStopped) {
    // Columns count from 1 and name the last character read. In the duplicate case the second key
    // fills columns 15 to 20, so its closing quote gives 20; 256 fills columns 24 to 26, so its
    // last digit gives 26. A missing field is noticed only at the closing brace, and an empty text
    // stops at column 0.
    const std::pair<const char*, const char*> cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {R"({"name": "A"} x)", "trailing characters at line 1 column 15"},
        {"{\n  \"layout\": null\n}", "missing field `name` at line 3 column 1"},
        {R"({"name": "A", "name": "B"})", "duplicate field `name` at line 1 column 20"},
        {R"({"name": "A", "cast": null})", "invalid type: null, expected a sequence at line 1 column 26"},
        {R"({"name": "A", "color": 256})", "invalid value: integer `256`, expected u8 at line 1 column 26"},
        {R"({"name": "A", "recurrence": {"weekday": -1}})",
         "invalid value: integer `-1`, expected u8 at line 1 column 42"},
        {R"({"name": "A", "pip_orientation": "right"})",
         "unknown variant `right`, expected `Right` or `Top` at line 1 column 40"},
        {R"({"name": "A", "recurrence": {"weekday": 1, "once": [2026, 3]}})",
         "invalid length 2, expected a tuple of size 3 at line 1 column 60"},
        {R"({"name": "A", "views": {"active": "landscape", "landscape": {"base_width": 1}}})",
         "missing field `base_height` at line 1 column 77"},
    };
    for (const auto& [text, error] : cases) {
        auto format = show_format::from_json(text);
        ASSERT_FALSE(format) << text;
        EXPECT_EQ(format.error(), error) << text;
    }
}

TEST(ShowFormatFile, TheArrayFormMayLeaveOutTrailingFieldsThatHaveAnAbsentValue) {
    // An older file: name, layout and room, nothing after them.
    auto short_form = show_format::from_json(R"(["Demo", "Solo", "Top", "studio"])");
    // The four items fill name, layout, pip_orientation and room by position, and the ten fields
    // after them take their absent values. Moving a field in the record would therefore change
    // what such a file means.
    ASSERT_TRUE(short_form) << short_form.error();
    EXPECT_EQ(short_form->name, "Demo");
    EXPECT_EQ(short_form->pip_orientation, show::PipOrientation::Top);
    EXPECT_EQ(short_form->room, "studio");
    EXPECT_FALSE(short_form->views);
    EXPECT_TRUE(short_form->cast.empty());
    // Nested records alike: a recurrence of its weekday alone, views of their active picture.
    auto nested = show_format::from_json(
        R"({"name": "A", "recurrence": [1], "views": ["portrait"]})");
    ASSERT_TRUE(nested) << nested.error();
    EXPECT_EQ(nested->recurrence->weekday, 1);
    EXPECT_FALSE(nested->recurrence->once);
    EXPECT_EQ(nested->views->active, show_format::ShowOrientation::Portrait);
    // An array may not end before a field that has no absent value: the name, the weekday, or a
    // size or rate of the video. The message gives the number of items found and the full number
    // of fields, and the column is that of the closing bracket of the array that was too short,
    // even when it is nested.
    const std::pair<const char*, const char*> refused[] = {
        {R"([])", "invalid length 0, expected struct ShowFormat with 14 elements at line 1 column 2"},
        {R"({"name": "A", "recurrence": []})",
         "invalid length 0, expected struct Recurrence with 5 elements at line 1 column 30"},
        {R"({"name": "A", "views": ["landscape", [1920, 1080]]})",
         "invalid length 2, expected struct ShowVideo with 6 elements at line 1 column 49"},
    };
    for (const auto& [text, error] : refused) {
        auto format = show_format::from_json(text);
        ASSERT_FALSE(format) << text;
        EXPECT_EQ(format.error(), error) << text;
    }
}

TEST(ShowFormatFile, SavingReplacesTheFileAsANewOneAndLoadReadsItBack) {
    test_support::TempDir dir;
    auto path = dir.path() / "Demo.json";
    ASSERT_TRUE(files::write_private(path, "old"));
    struct stat before {};
    // The inode number is taken before saving, as the mark of the file that now has this path.
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ShowFormat format;
    format.name = "Demo";
    format.room_password = "never on disk";
    ASSERT_TRUE(show_format::save(format, path));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // Another inode number means the path now names a new file. Writing into the old one would
    // have kept the number.
    EXPECT_NE(before.st_ino, after.st_ino);
    auto loaded = show_format::load(path);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->name, "Demo");
    EXPECT_FALSE(loaded->room_password);
    EXPECT_FALSE(show_format::load(dir.path() / "missing.json"));
    // The byte 0xff can't occur in UTF-8, so this file is refused although its JSON is otherwise
    // well formed.
    ASSERT_TRUE(files::write_private(path, "{\"name\": \"\xff\"}"));
    EXPECT_FALSE(show_format::load(path));
}

TEST(ShowFormatFile, AFailedSaveKeepsTheOldFile) {
    test_support::TempDir dir;
    auto path = dir.path() / "Demo.json";
    ASSERT_TRUE(files::write_private(path, "old"));
    // Mode 0500 lets the folder be listed and entered but takes no new entries. The old file
    // itself stays writable, so a save that wrote straight into it would succeed and fail this
    // test.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    ShowFormat format;
    format.name = "Demo";
    // The result is only kept here and tested after the folder is writable again. A failed
    // assertion leaves the test at once, and the temporary folder could then not be emptied.
    auto saved = show_format::save(format, path);
    ::chmod(dir.path().c_str(), 0700);
    // Permission bits don't hold root back, so the save would succeed there and the expectations
    // below would not apply.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "Permission denied");
    EXPECT_EQ(files::read(path), "old");
}

}  // namespace
