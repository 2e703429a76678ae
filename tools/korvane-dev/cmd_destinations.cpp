// destinations add|key|list|selected: the stream destinations in settings.json, their keys in the
// user's keyring and the sites selected for the show, as the program keeps them. A key is never
// printed.
#include "command.h"

#include "destinations/key_store.h"
#include "destinations/platforms.h"
#include "destinations/rules.h"
#include "json/json.h"
#include "settings/settings_file.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

// Lists, adds and keys the stream destinations kept in the user's settings. One function picks the
// subcommand, and each subcommand loads the settings through the same loader and gives up with
// code 1 when that reports an error, so nothing is saved over settings that did not load. Keys
// take another path: they go to the system key store under the destination's id and shape, and the
// settings are only read to check that id. Wrong usage returns 2, a failure 1 and success 0.
constexpr const char* destinations_usage =
    "usage: korvane-dev destinations add PLATFORM [--name NAME] [--server URL] [--landscape] [--portrait]\n"
    "       korvane-dev destinations key ID landscape|portrait [KEY]   (the key from standard input without KEY)\n"
    "       korvane-dev destinations list\n"
    "       korvane-dev destinations selected\n";

// The settings as the program reads them; false (with the notices printed) when the file could
// not be used: it was kept aside, and nothing is written over it here.
bool load_destination_settings(settings::AppSettings& out) {
    // The load has to come before the notices are taken, since the loop below reports what that
    // load ran into.
    out = settings::AppSettings::load();
    bool fine = true;
    for (const auto& notice : settings::user_settings_file().take_notices()) {
        std::fprintf(stderr, "%s\n", notice.text.c_str());
        // One error makes the result false for good, but the loop goes on so that the remaining
        // notices are still printed. A notice that is no error leaves the settings usable.
        fine = fine && !notice.is_error;
    }
    return fine;
}

// Compares without regard to case, so "youtube" finds "YouTube". The position in the name table is
// cast straight to the enum, so the table must keep the order of the enum's values.
std::optional<show::StreamPlatform> platform_named(const std::string& name) {
    const auto& names = json::Enum<show::StreamPlatform>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string lower_name(names[i]), lower_given(name);
        std::transform(lower_name.begin(), lower_name.end(), lower_name.begin(), ::tolower);
        std::transform(lower_given.begin(), lower_given.end(), lower_given.begin(), ::tolower);
        if (lower_name == lower_given) return static_cast<show::StreamPlatform>(i);
    }
    return std::nullopt;
}

// args[0] is the word "add", so the platform is at 1 and the options start at 2. All of them are
// parsed before the settings are loaded, so a bad argument leaves the settings as they were.
int add_destination(const std::vector<std::string>& args) {
    if (args.size() < 2) return std::fputs(destinations_usage, stderr), 2;
    auto platform = platform_named(args[1]);
    if (!platform) {
        std::fprintf(stderr, "destinations add: no platform '%s' (YouTube, Twitch, Facebook, Kick, Custom)\n", args[1].c_str());
        return 1;
    }
    auto d = destinations::new_destination(*platform);
    bool shapes_given = false, landscape = false, portrait = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        // An option that takes a value needs one more argument after it: a trailing "--name"
        // matches no branch and ends as a bad argument. The increment skips the value, so it is
        // not read as an option itself.
        if (args[i] == "--name" && i + 1 < args.size()) d.name = args[++i];
        else if (args[i] == "--server" && i + 1 < args.size()) d.server = args[++i];
        else if (args[i] == "--landscape") shapes_given = landscape = true;
        else if (args[i] == "--portrait") shapes_given = portrait = true;
        else return std::fprintf(stderr, "destinations add: bad argument '%s'\n%s", args[i].c_str(), destinations_usage), 2;
    }
    // Naming one shape sets both flags: "--portrait" alone gives portrait on and landscape off.
    // With neither option the shapes from new_destination stay.
    if (shapes_given) d.landscape = landscape, d.portrait = portrait;
    settings::AppSettings s;
    if (!load_destination_settings(s)) return 1;
    s.destinations.push_back(d);
    s.save();
    // Whether the save worked is learned only from the notices, so the id is printed just when
    // none of them is an error.
    for (const auto& notice : settings::user_settings_file().take_notices()) {
        std::fprintf(stderr, "%s\n", notice.text.c_str());
        if (notice.is_error) return 1;
    }
    std::printf("added %s\n", d.id.to_string().c_str());
    return 0;
}

int save_destination_key(const std::vector<std::string>& args) {
    if (args.size() < 3 || args.size() > 4 || (args[2] != "landscape" && args[2] != "portrait"))
        return std::fputs(destinations_usage, stderr), 2;
    auto id = korvane::Uuid::parse(args[1]);
    if (!id) return std::fprintf(stderr, "destinations key: '%s' is not a destination id\n", args[1].c_str()), 1;
    settings::AppSettings s;
    if (!load_destination_settings(s)) return 1;
    // Stops a key from being stored under an id that no destination has.
    if (std::none_of(s.destinations.begin(), s.destinations.end(), [&](const show::Destination& d) { return d.id == *id; }))
        return std::fprintf(stderr, "destinations key: no destination %s\n", id->to_string().c_str()), 1;
    std::string key;
    // getline takes one line and drops its newline, so a key piped in with a line end is passed on
    // without it.
    if (args.size() == 4) key = args[3];
    else std::getline(std::cin, key);  // keeps the key out of the process list
    auto shape = args[2] == "portrait" ? show::StreamShape::Portrait : show::StreamShape::Landscape;
    auto saved = destinations::system_key_store().save_key(*id, shape, key);
    if (!saved) return std::fprintf(stderr, "%s\n", saved.error().c_str()), 1;
    std::puts("saved");
    return 0;
}

int list_destinations() {
    settings::AppSettings s;
    if (!load_destination_settings(s)) return 1;
    auto& keys = destinations::system_key_store();
    for (const auto& d : s.destinations) {
        // The check asks for keys by name through this callback. A lookup that fails and one that
        // finds nothing both count as no key, so a keyring error shows as set-up=no instead of
        // ending the list.
        bool set_up = destinations::is_set_up(d, [&](const std::string& name) {
            auto found = keys.read_key(s.stream_keys_in_keychain, name);
            return found && *found;
        });
        // The platform's value is the index into the name table, the reverse of platform_named.
        // The server printed is what ingest_server returns for the destination, not the stored
        // field.
        std::printf("%s \"%s\" %s server=%s landscape=%d portrait=%d set-up=%s\n", d.id.to_string().c_str(), d.name.c_str(),
                    std::string(json::Enum<show::StreamPlatform>::names[static_cast<std::size_t>(d.platform)]).c_str(),
                    destinations::ingest_server(d).c_str(), d.landscape ? 1 : 0, d.portrait ? 1 : 0, set_up ? "yes" : "no");
    }
    return 0;
}

// The show's selection as the App starts with it, in the order the sites were selected.
int list_selected() {
    settings::AppSettings s;
    if (!load_destination_settings(s)) return 1;
    for (const auto& id : s.last_destinations) {
        auto d = std::find_if(s.destinations.begin(), s.destinations.end(), [&](const show::Destination& x) { return x.id == id; });
        // A selected id whose destination is no longer in the list is passed over without a
        // message.
        if (d == s.destinations.end()) continue;
        std::printf("%s \"%s\"\n", d->id.to_string().c_str(), d->name.c_str());
    }
    return 0;
}

// "add" and "key" check their own argument counts. "list" and "selected" take none, so "list x"
// falls through to the usage text and 2.
int run_destinations(const std::vector<std::string>& args) {
    if (args.empty()) return std::fputs(destinations_usage, stderr), 2;
    if (args[0] == "add") return add_destination(args);
    if (args[0] == "key") return save_destination_key(args);
    if (args[0] == "list" && args.size() == 1) return list_destinations();
    if (args[0] == "selected" && args.size() == 1) return list_selected();
    return std::fputs(destinations_usage, stderr), 2;
}

DevCommand destinations_command("destinations",
                                "destinations add PLATFORM [--name NAME] [--server URL] [--landscape] [--portrait] |\n"
                                "                              key ID landscape|portrait [KEY] | list | selected   "
                                "stream destinations, their keys (keyring) and the show's selection",
                                run_destinations);

}  // namespace
