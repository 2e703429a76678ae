#pragma once
// The files the set-up card looks at again and again while it stands (OBS's WebSocket settings in
// its global.ini, the installed companion plugin's version) and the port the next start of OBS
// would take, read on a worker of their own: the card asks every 750 ms, and the frame must not
// wait on the disk. The first look is made by the caller, so it is there at once; later answers
// come from the worker, and one made before a change the caller made itself is dropped.
#include "base/background_reader.h"
#include "base/result.h"
#include "private_obs/websocket_config.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace private_obs {

struct SetupFiles {
    korvane::Result<std::optional<WebsocketAccess>> websocket = std::optional<WebsocketAccess>();
    std::optional<std::string> plugin_version;  // of the installed bundle, none when unreadable
    bool plugin_present = false;                // its folder is in the plugins folder
    std::optional<std::uint16_t> free_port;
};

// A look at them now, with the plugins folder given (blank when unknown).
SetupFiles look_at_setup_files(const std::filesystem::path& plugins_folder);

class SetupFilesWatch {
public:
    explicit SetupFilesWatch(std::filesystem::path plugins_folder);

    // The last look taken in, and a new one asked for.
    const SetupFiles& latest();
    // Looked at again now, on the caller's thread: after the caller changed them itself.
    const SetupFiles& look_now();

private:
    struct Answer {
        std::uint64_t asked_at = 0;
        SetupFiles files;
    };
    std::filesystem::path plugins_folder_;
    std::uint64_t asks_ = 0;
    std::uint64_t looked_now_at_ = 0;  // answers to asks before it are older than the caller's look
    std::optional<SetupFiles> latest_;
    BackgroundReader<std::uint64_t, Answer> worker_;
};

}  // namespace private_obs
