#pragma once
// The Global Filters: one filter edit applied to every listed source, one source after another.
// A failure on one source is reported (as an OBS error and on the Global Filters panel) and the
// next source is tried; success says nothing and nothing is read back.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace obs {

struct GlobalFilter {
    std::string kind;
    std::string name;
    nlohmann::json settings = nlohmann::json::object();
    bool enabled = true;
};

// The task bodies.
boost::asio::awaitable<void> add_global_filters(ClientRef client, UiEventSender events, std::vector<std::string> sources,
                                                std::vector<GlobalFilter> filters);
boost::asio::awaitable<void> remove_global_filter(ClientRef client, UiEventSender events,
                                                  std::vector<std::string> sources, std::string filter);
boost::asio::awaitable<void> set_global_filter_enabled(ClientRef client, UiEventSender events,
                                                       std::vector<std::string> sources, std::string filter,
                                                       bool enabled);
boost::asio::awaitable<void> set_global_filter_settings(ClientRef client, UiEventSender events,
                                                        std::vector<std::string> sources, std::string filter,
                                                        nlohmann::json settings);

// The commands; silent without a connection.
void add_filter(ObsHandle& obs, std::vector<std::string> sources, std::vector<GlobalFilter> filters);
void remove_filter(ObsHandle& obs, std::vector<std::string> sources, std::string filter);
void set_filter_enabled(ObsHandle& obs, std::vector<std::string> sources, std::string filter, bool enabled);
void set_filter_settings(ObsHandle& obs, std::vector<std::string> sources, std::string filter,
                         nlohmann::json settings);

}  // namespace obs
