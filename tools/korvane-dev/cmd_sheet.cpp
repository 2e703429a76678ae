// sheet: a rundown sheet from a JSON input of cues, rows, notes and JPEG files, laid out
// (`layout` prints every element) or rendered into a PDF (`render`).
//
//   {"show_title": "Demo", "rundown_name": "Rundown", "date_text": "5 March 2026",
//    "canvas": [1920, 1080],
//    "cues": [{"title": "Opening", "planned_secs": 90, "notes": "…", "live_guests": false,
//              "picture_rows": [{"label": "Video", "detail": "Intro", "unfilled": false}],
//              "sound_rows": [], "picture": "intro.jpg", "portrait_picture": "intro-9x16.jpg"}]}
//
// Picture paths are taken relative to the input file; "number" defaults to the cue's place.
#include "command.h"
#include "input_file.h"

#include "rundown_sheet/layout.h"
#include "rundown_sheet/render_pdf.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// stbi_info_from_memory finds the size without decoding the pixels, and the file's bytes go into
// the SheetPicture still encoded. Bytes it doesn't recognise become an error that names the file.
// The channel count n isn't used.
korvane::Result<rundown_sheet::SheetPicture> read_picture(const fs::path& file) {
    auto bytes = read_input_file(file.string());
    if (!bytes) return korvane::fail(bytes.error());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()), &w,
                               &h, &n))
        return korvane::fail(fmt::format("{} is no picture", file.string()));
    return rundown_sheet::SheetPicture{{bytes->begin(), bytes->end()}, static_cast<std::uint32_t>(w),
                                       static_cast<std::uint32_t>(h)};
}

// A missing key takes its default, so {} gives an empty row that is not unfilled. A key with a
// value of the wrong type throws, which read_sheet_input catches; any other caller would have to
// catch it too.
std::vector<rundown_sheet::SheetRow> rows_of(const nlohmann::json& list) {
    std::vector<rundown_sheet::SheetRow> rows;
    for (const auto& row : list)
        rows.push_back({row.value("label", ""), row.value("detail", ""), row.value("unfilled", false)});
    return rows;
}

// The JSON becomes a SheetInput in one pass, cue by cue. The first problem, be it in the JSON or
// in a picture, ends the read with an error, so a caller never gets a sheet with only part of its
// cues.
korvane::Result<rundown_sheet::SheetInput> read_sheet_input(const std::string& path) {
    auto text = read_input_text(path);
    if (!text) return korvane::fail(text.error());
    // The parse and the typed reads below all report trouble by throwing a JSON exception. The one
    // handler at the end turns them into a failed Result, so they must stay inside this block.
    try {
        const nlohmann::json doc = nlohmann::json::parse(*text);
        const fs::path base = fs::path(path).parent_path();
        rundown_sheet::SheetInput input;
        input.show_title = doc.value("show_title", "");
        input.rundown_name = doc.value("rundown_name", "");
        input.date_text = doc.value("date_text", "");
        // Without "canvas" the input keeps the size it was created with. When the key is there,
        // at() needs both entries: an array of one throws and fails the whole read.
        if (doc.contains("canvas")) {
            input.canvas_width = doc.at("canvas").at(0).get<float>();
            input.canvas_height = doc.at("canvas").at(1).get<float>();
        }
        std::uint64_t number = 0;
        for (const auto& item : doc.value("cues", nlohmann::json::array())) {
            rundown_sheet::SheetCue cue;
            // The counter is raised even when the cue has its own number, then set to the number
            // used, so later cues count on from it. Three cues of which only the second has a
            // number, 10, come out as 1, 10 and 11.
            cue.number = item.value("number", ++number);
            number = cue.number;
            cue.title = item.value("title", "");
            cue.notes = item.value("notes", "");
            cue.live_guests = item.value("live_guests", false);
            // has_length keeps a cue with no planned length apart from one planned at 0 seconds.
            if (item.contains("planned_secs")) {
                cue.has_length = true;
                cue.planned_secs = item.at("planned_secs").get<std::uint32_t>();
            }
            cue.picture_rows = rows_of(item.value("picture_rows", nlohmann::json::array()));
            cue.sound_rows = rows_of(item.value("sound_rows", nlohmann::json::array()));
            // Each pair ties a JSON key to the address of the cue member it fills, so both
            // pictures share one body. An absent key leaves its member as it was created.
            for (auto [key, slot] : {std::pair{"picture", &cue.picture}, {"portrait_picture", &cue.portrait_picture}}) {
                if (!item.contains(key)) continue;
                // For the input "shows/a.json" the picture "intro.jpg" is read from
                // "shows/intro.jpg". An absolute picture path replaces the base altogether, as the
                // / of fs::path does.
                auto picture = read_picture(base / item.at(key).get<std::string>());
                if (!picture) return korvane::fail(picture.error());
                *slot = std::move(*picture);
            }
            // cue is moved from here and must not be read afterwards; the numbering carries on
            // through the separate counter.
            input.cues.push_back(std::move(cue));
        }
        return input;
    } catch (const nlohmann::json::exception& e) {
        return korvane::fail(fmt::format("{} is no sheet input: {}", path, e.what()));
    }
}

// Each channel is two upper-case hex digits with a leading zero where needed, so 255, 128, 0 gives
// #FF8000.
std::string colour_text(rundown_sheet::Rgb c) { return fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b); }

// One line is printed per element, with the page and the kind first. The kinds are tried in turn,
// and an element that is none of these four prints nothing, so a new kind needs a branch here to
// show up in the layout output.
void print_element(std::size_t page, const rundown_sheet::SheetElement& element) {
    using namespace rundown_sheet;
    if (const auto* t = std::get_if<Text>(&element)) {
        // The text is printed as a JSON string, so a line break in it shows as \n and the element
        // stays on one line.
        fmt::print("page {} text {:.2f} {:.2f} {:g}{} {} {}\n", page, t->x, t->y, t->size, t->bold ? " bold" : "",
                   colour_text(t->colour), nlohmann::json(t->text).dump());
    } else if (const auto* p = std::get_if<Picture>(&element)) {
        fmt::print("page {} picture {:.2f} {:.2f} {:.2f}x{:.2f} cue {}{}\n", page, p->x, p->y, p->width, p->height, p->cue,
                   p->portrait ? " portrait" : "");
    } else if (const auto* b = std::get_if<Box>(&element)) {
        // A "-" stands for a fill or outline the box doesn't have, which keeps the number of
        // columns the same.
        fmt::print("page {} box {:.2f} {:.2f} {:.2f}x{:.2f} fill {} outline {}\n", page, b->x, b->y, b->width, b->height,
                   b->fill ? colour_text(*b->fill) : "-", b->outline ? colour_text(*b->outline) : "-");
    } else if (const auto* r = std::get_if<Rule>(&element)) {
        // Both ends share the one y, so a rule is horizontal and needs only its two x positions.
        fmt::print("page {} rule {:.2f} {:.2f} {:.2f}\n", page, r->x1, r->y, r->x2);
    }
}

int sheet_body(const std::vector<std::string>& args) {
    // The counts are exact: render needs the output path as a third argument and layout refuses
    // one. The size test comes first because the others read args[0].
    if (args.size() < 2 || (args[0] == "render" && args.size() != 3) || (args[0] == "layout" && args.size() != 2) ||
        (args[0] != "render" && args[0] != "layout"))
        return 2;
    auto input = read_sheet_input(args[1]);
    if (!input) {
        std::fprintf(stderr, "sheet: %s\n", input.error().c_str());
        return 1;
    }
    if (args[0] == "layout") {
        const auto pages = rundown_sheet::layout(*input);
        // Pages are indexed from 0 and printed from 1.
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (const auto& element : pages[p]) print_element(p + 1, element);
        return 0;
    }
    const auto written = rundown_sheet::write_sheet(*input, args[2]);
    if (!written) {
        std::fprintf(stderr, "sheet: %s\n", written.error().c_str());
        return 1;
    }
    fmt::print("pages {}\nwrote {}\n", written->pages, args[2]);
    // Dropped characters are reported but don't fail the command: the sheet has been written and
    // the exit code stays 0. The line is left out when the count is 0.
    if (const auto dropped = written->dropped_characters)
        fmt::print("left out {} character{} no font has\n", dropped, dropped == 1 ? "" : "s");
    return 0;
}

DevCommand sheet_command("sheet", "sheet render INPUT.json OUT.pdf | layout INPUT.json", sheet_body);

}  // namespace
