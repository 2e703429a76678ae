// settings load|save|startup: settings.json and its credentials, read and written as the
// program does (data folder from HOME / XDG_DATA_HOME, credentials in the user's keyring).
#include "command.h"

#include "json/json.h"
#include "settings/settings_file.h"
#include "settings/startup_changes.h"
#include "vdo_ninja/service_switch.h"

#include <cstdio>

namespace {

// Every notice goes to stderr, which leaves stdout to the settings themselves. The return value
// counts only the notices marked as errors: is_error adds 1 or 0, so three notices with one error
// among them return 1. run_settings turns any count above zero into exit code 1.
int print_notices() {
    int errors = 0;
    for (const auto& notice : settings::user_settings_file().take_notices()) {
        std::fprintf(stderr, "%s: %s\n", notice.is_error ? "status (error)" : "status", notice.text.c_str());
        errors += notice.is_error;
    }
    return errors;
}

// For the credentials only their presence is printed here, not their value. credential.field is a
// pointer to a member of AppSettings, so one loop covers the whole table. A credential that is
// present but empty counts as "not set".
void print_settings(const settings::AppSettings& s) {
    std::printf("%s\n", settings::write_app_settings(s).c_str());
    for (const auto& credential : settings::credential_fields) {
        const auto& value = s.*credential.field;
        std::printf("%s: %s\n", credential.account, value && !value->empty() ? "set (kept in the keyring)" : "not set");
    }
}

// "key=value": the value is JSON when it reads as JSON, else it is taken as a string.
korvane::Result<void> apply_set(settings::AppSettings& s, const std::string& assignment) {
    // The split is at the first '=', so a value may hold more of them: "a=b=c" gives the key "a"
    // and the value "b=c".
    auto equals = assignment.find('=');
    if (equals == std::string::npos) return korvane::fail("--set wants KEY=VALUE, got " + assignment);
    std::string key = assignment.substr(0, equals);
    std::string text = assignment.substr(equals + 1);
    auto value = json::parse(text);
    // The text true becomes a boolean and 12 a number, while hello is no JSON and stays a string.
    // To store the string 12, pass it with its JSON quotes, as "12".
    return settings::set_field(s, key, value ? *value : nlohmann::json(text));
}

// The mode is checked before anything is loaded, so an unknown one returns 2 without touching the
// settings. load and show do the same thing, and save without --set writes the loaded settings
// back.
int run_settings(const std::vector<std::string>& args) {
    std::string mode = args.empty() ? "" : args[0];
    if (mode != "load" && mode != "show" && mode != "save" && mode != "set" && mode != "startup") return 2;
    auto path = settings::AppSettings::path();
    std::fprintf(stderr, "settings file: %s\n", path ? path->c_str() : "(none: no data folder)");
    settings::AppSettings s = settings::AppSettings::load();

    if (mode == "load" || mode == "show") {
        print_settings(s);
        return print_notices() ? 1 : 0;
    }
    // This branch doesn't reach s.save() below; apply_startup_changes gets both the loaded
    // settings and the settings file.
    if (mode == "startup") {
        auto changes =
            settings::apply_startup_changes(s, settings::user_settings_file(), vdo_ninja::plain_vdo_ninja_requested());
        settings::log_startup_changes(changes);
        std::printf("room password dropped: %s\nguest service moved to Korvane: %s\nmedia folder dropped: %s\n",
                    changes.room_password_dropped ? "yes" : "no", changes.guest_service_moved ? "yes" : "no",
                    changes.media_folder_dropped ? "yes" : "no");
        return print_notices() ? 1 : 0;
    }

    std::vector<std::string> assignments;
    if (mode == "set") {
        // The comma operator prints the usage and then yields 2 as the exit code.
        if (args.size() != 3) return std::fprintf(stderr, "usage: korvane-dev settings set KEY VALUE\n"), 2;
        // Joining the two lets set share apply_set with save. The split is made again at the first
        // '=', so KEY itself must not contain one.
        assignments.push_back(args[1] + "=" + args[2]);
    } else {
        for (std::size_t i = 1; i < args.size(); ++i) {
            // A --set at the very end has no value to take and is refused. The ++i below steps
            // over the value so that it isn't read as an option.
            if (args[i] != "--set" || i + 1 >= args.size())
                return std::fprintf(stderr, "usage: korvane-dev settings save [--set KEY=VALUE]...\n"), 2;
            assignments.push_back(args[++i]);
        }
    }
    // The assignments change s in memory, in the order given. The first one that fails returns
    // before save(), so the earlier ones aren't written either.
    for (const auto& assignment : assignments) {
        if (auto done = apply_set(s, assignment); !done)
            return std::fprintf(stderr, "%s\n", done.error().c_str()), 1;
    }
    s.save();
    // The notices are taken after save() so that an error raised by it can set the exit code. The
    // count printed next is the number of assignments, 0 for a plain save.
    int errors = print_notices();
    std::printf("saved %zu change(s)\n", assignments.size());
    return errors ? 1 : 0;
}

DevCommand settings_command("settings",
                            "settings load | save [--set KEY=VALUE]... | set KEY VALUE | startup   settings.json "
                            "and its credentials",
                            run_settings);

}  // namespace
