#pragma once
// Preflight's "Stream Health" section: the upload test, the measured upload against what the
// show's streams need, the two stream bitrates, and the table of the show's streams.
#include "app/desk_hooks/stream_health_rows.h"
#include "app/onboarding/upload_test.h"
#include "app/ui/tour_anchors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct StreamHealthListView {
    StreamNeeds needs;
    std::vector<StreamHealthRow> rows;
    std::uint32_t video_kbps = 0;            // OBS's landscape bitrate, 0 when not known
    std::optional<std::string> output_mode;  // OBS's output mode, none until read
    bool streaming = false;
    std::uint32_t portrait_kbps = 0;
    bool portrait_streaming = false;
};

struct StreamHealthListAnswer {
    bool test_upload = false;
    AnchorRect test_button;  // the tour area "test_upload"
    std::optional<std::uint32_t> landscape_kbps;
    std::optional<std::uint32_t> portrait_kbps;
};

StreamHealthListAnswer stream_health_list(const StreamHealthListView& view, const UploadTest& test,
                                          const std::string& service_page);

}  // namespace app
