#pragma once
// The body of the "Video tools needed" window: what the trim needs, the download button or its
// spinner row, and after a failed download the reason with the two ways to install by hand. It
// only draws and records what was pressed; the frame carries that out.
#include <optional>
#include <string>

namespace app::ui {

struct VideoToolsPromptAsk {
    bool download = false;
    bool open_manual_page = false;
    bool show_folder = false;
};

// "Download failed: {}" in red, then "Open manual install page" and "Show me where to put it".
VideoToolsPromptAsk video_tools_failure_rows(const std::string& failure);

// While `downloading` only the text and the spinner row, whatever failed before.
VideoToolsPromptAsk video_tools_prompt(bool downloading, const std::optional<std::string>& failure);

}  // namespace app::ui
