#pragma once
// The plugin's identity and its logger: one line into OBS's log behind the identity's prefix.
#include <string_view>

namespace core {

struct Identity {
    const char* vendor_name;
    const char* log_prefix;
};

// Stores the identity when none is stored yet; later calls are ignored.
void set_identity(Identity identity);
// The stored identity, or the default ("obs-plugin", "[obs-plugin]") before one is set.
Identity identity();

// One line into OBS's log at the info level, as "<prefix> <message>". The message is never
// used as a format; a message holding a NUL byte is logged as "[unprintable log line]".
// Writes nothing when OBS's logger is absent.
void log_line(std::string_view message);

}  // namespace core
