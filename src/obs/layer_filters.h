#pragma once
// One layer's filter stack: add, remove, switch and change a filter on the layer's source, each
// followed by a fresh read of the source's filters, so the editor shows OBS's stack as it stands
// whatever the edit's outcome. Failures go only to that editor (FilterEditorNote), bound to the
// caller's request number.
#include "obs/obs_handle.h"
#include "obs/ui_event.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace obs {

// The task bodies.
boost::asio::awaitable<void> add_layer_filter_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                                   std::string source, ui_event::FilterInfo filter);
boost::asio::awaitable<void> remove_layer_filter_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                                      std::string source, std::string filter);
boost::asio::awaitable<void> set_layer_filter_enabled_task(ClientRef client, UiEventSender events,
                                                           std::uint64_t request, std::string source,
                                                           std::string filter, bool enabled);
boost::asio::awaitable<void> set_layer_filter_settings_task(ClientRef client, UiEventSender events,
                                                            std::uint64_t request, std::string source,
                                                            std::string filter, nlohmann::json settings);

// The commands; silent without a connection.
void add_layer_filter(ObsHandle& obs, std::uint64_t request, std::string source, ui_event::FilterInfo filter);
void remove_layer_filter(ObsHandle& obs, std::uint64_t request, std::string source, std::string filter);
void set_layer_filter_enabled(ObsHandle& obs, std::uint64_t request, std::string source, std::string filter,
                              bool enabled);
void set_layer_filter_settings(ObsHandle& obs, std::uint64_t request, std::string source, std::string filter,
                               nlohmann::json settings);
void refresh_audio_filters(ObsHandle& obs, std::uint64_t request, std::string source);
// Brings OBS to the front, then opens its filters dialog for the input ("open filters: {}").
void open_input_filters(ObsHandle& obs, std::string input);

}  // namespace obs
