// The sheet writer of this build: the sheet's data laid out and saved as a PDF.
#include "app/desk_hooks/rundown_sheet_job.h"

#include "rundown_sheet/render_pdf.h"

namespace app {

namespace {

// A still with no JPEG data counts as no picture, the same as a still that was never taken.
std::optional<rundown_sheet::SheetPicture> picture_of(const std::optional<SheetStill>& still) {
    if (!still || still->jpeg.empty()) return std::nullopt;
    return rundown_sheet::SheetPicture{still->jpeg, still->width, still->height};
}

// Holds no state between calls, so each write depends only on its arguments.
class PdfSheetWriter final : public SheetWriter {
public:
    // A failure's error is passed on to the caller; a success reports only how many characters
    // were dropped.
    SheetWriteResult write(const SheetData& data, const std::filesystem::path& path) override {
        auto written = rundown_sheet::write_sheet(sheet_input(data), path);
        if (!written) return korvane::fail(written.error());
        return SheetWritten{written->dropped_characters};
    }
};

}  // namespace

// Maps the show's data to the PDF renderer's input, one cue per row in the same order. A field
// added to either side has to be carried across here to reach the sheet.
rundown_sheet::SheetInput sheet_input(const SheetData& data) {
    rundown_sheet::SheetInput input;
    input.show_title = data.show_title;
    input.rundown_name = data.rundown;
    input.date_text = data.date;
    input.canvas_width = data.canvas_width;
    input.canvas_height = data.canvas_height;
    for (const auto& row : data.rows) {
        rundown_sheet::SheetCue cue;
        cue.title = row.name;
        cue.picture_rows = row.picture_rows;
        cue.sound_rows = row.sound_rows;
        cue.notes = row.notes;
        cue.picture = picture_of(row.still.landscape);
        cue.portrait_picture = picture_of(row.still.portrait);
        // The flag tells a planned length of 0 from none, since both leave `planned_secs` at 0.
        cue.has_length = row.planned_secs.has_value();
        cue.planned_secs = row.planned_secs.value_or(0);
        cue.number = row.number;
        cue.live_guests = row.live_guests;
        input.cues.push_back(std::move(cue));
    }
    return input;
}

std::shared_ptr<SheetWriter> pdf_sheet_writer() { return std::make_shared<PdfSheetWriter>(); }

}  // namespace app
