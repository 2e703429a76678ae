// The sheet writer of this build. The sheet's page layout is not built yet, so the writer
// writes no file and answers with the reason, which the frame shows as an error.
#include "app/cues/rundown_sheet_job.h"

namespace app {

namespace {

class SheetWriterNotBuilt final : public SheetWriter {
public:
    SheetWriteResult write(const SheetData&, const std::filesystem::path&) override {
        return std::string("Rundown sheets can't be written yet: the PDF writer is not built.");
    }
};

}  // namespace

std::shared_ptr<SheetWriter> sheet_writer_not_built() { return std::make_shared<SheetWriterNotBuilt>(); }

}  // namespace app
