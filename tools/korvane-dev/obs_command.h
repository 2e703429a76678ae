#pragma once
// korvane-dev obs SUBCOMMAND: the OBS subcommands register themselves here (one file per group,
// each defining a static `ObsSubcommand`), and share the connection options:
//   --host H (default 127.0.0.1), --port P, --password PW (or the environment variable
//   KORVANE_OBS_PASSWORD, which keeps it off the command line). Without a port or a password the
//   subcommands talk to Korvane's own OBS (its WebSocket settings), else to port 4455.
#include "obsws/client.h"
#include "private_obs/input_kind_candidates.h"

#include <boost/asio/thread_pool.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ObsDevOptions {
    obsws::ConnectOptions connect;
    std::vector<std::string> rest;  // the arguments that are not connection options
};

// Reads the connection options out of the arguments; false (after a message) on a bad value.
bool parse_obs_dev_options(const std::vector<std::string>& args, ObsDevOptions& out);

// Connects and identifies on `pool`; prints the operator's text of a failure and answers none.
std::shared_ptr<obsws::Client> connect_for_dev(boost::asio::thread_pool& pool, obsws::ConnectOptions options);

// The input kinds that OBS offers, for each of Korvane's roles, as the connection set-up finds them.
obs::InputKindMap input_kinds_of(obsws::Client& client, boost::asio::thread_pool& pool);

struct ObsSubcommand {
    using Body = std::function<int(const ObsDevOptions& options)>;
    ObsSubcommand(std::string name, std::string usage, Body body);
};
