#pragma once
// The two places that offer the video tools download (the Settings window's Basic tab and the
// "Video tools needed" window) start the same one download and show its failure the same way.
#include "app/settings_window/settings_window_state.h"
#include "app/settings_window/video_tools_prompt.h"

#include <string>


namespace app {

class DeskContext;

// Clears the last failure and starts the pinned ffmpeg download into its folder.
void start_video_tools_download(SettingsWindowState& state);
// What the prompt's buttons asked: the download, the manual install page in the browser, or the
// download folder made and opened in the file manager.
void carry_out_video_tools_ask(DeskContext& context, SettingsWindowState& state, const ui::VideoToolsPromptAsk& ask);
// "Download failed: {}" in red, then "Open manual install page" and "Show me where to put it".
void video_tools_failure(DeskContext& context, SettingsWindowState& state, const std::string& failure);

}  // namespace app
