#pragma once
// The panels of "korvane-dev ui" that live in files of their own.
#include "base/result.h"
#include "show_records/source_kinds.h"

#include <nlohmann/json.hpp>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class App;

namespace app {
class ShowModel;
}

// A shot fixture's text as a JSON object, or why it isn't one.
korvane::Result<nlohmann::json> fixture_object(const std::string& text);
// The kind of shot a fixture names ("Video", "Camera", …).
std::optional<show::SourceType> source_kind_named(const std::string& name);

int ui_box_editor(const std::vector<std::string>& args);
int ui_portrait_editor(const std::vector<std::string>& args);
int ui_cue_build_panel(const std::vector<std::string>& args);
int ui_shot_editor(const std::vector<std::string>& args);
int ui_properties_tab(const std::vector<std::string>& args);
int ui_rows_panel(const std::vector<std::string>& args);
int ui_structure(const std::vector<std::string>& args);
int ui_hardware(const std::vector<std::string>& args);
int ui_show_content(const std::vector<std::string>& args);
int ui_new_group(const std::vector<std::string>& args);
int ui_guest_card(const std::vector<std::string>& args);
int ui_guest_is_in(const std::vector<std::string>& args);
int ui_rundown_sheet(const std::vector<std::string>& args);
int ui_live_audio_sources(const std::vector<std::string>& args);
int ui_audio_out(const std::vector<std::string>& args);
int ui_level_show(const std::vector<std::string>& args);
int ui_settings(const std::vector<std::string>& args);
// The App, with no background services, its Settings window open (ui_settings.cpp).
std::unique_ptr<App> settings_window_app();
int ui_deck_keys(const std::vector<std::string>& args);
int ui_pick_list(const std::vector<std::string>& args);
int ui_ptz_panel(const std::vector<std::string>& args);
int ui_settings_midi(const std::vector<std::string>& args);
int ui_textures(const std::vector<std::string>& args);
int ui_widgets(const std::vector<std::string>& args);
int ui_status_bar(const std::vector<std::string>& args);
int ui_destinations(const std::vector<std::string>& args);
int ui_stream_monitor(const std::vector<std::string>& args);
int ui_stream_health_report(const std::vector<std::string>& args);
int ui_stream_health_list(const std::vector<std::string>& args);
int ui_machine_load(const std::vector<std::string>& args);
int ui_kind_picker(const std::vector<std::string>& args);
int ui_trim_rows(const std::vector<std::string>& args);
int ui_preflight_video(const std::vector<std::string>& args);
int ui_build_prompt(const std::vector<std::string>& args);
int ui_trim_bar(const std::vector<std::string>& args);
int ui_slideshow_editor(const std::vector<std::string>& args);
// --shot ROW,SHOT naming a slideshow shot of the show: its place, else 2 for a malformed value or 1
// (said on standard error) for a place with no slideshow (ui_slideshow_editor.cpp).
std::expected<std::pair<std::size_t, std::size_t>, int> slideshow_shot_arg(const app::ShowModel& model,
                                                                          const std::string& text);
int ui_stage_preview(const std::vector<std::string>& args);
int ui_slideshow_preview(const std::vector<std::string>& args);
