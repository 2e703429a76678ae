/*
 * Reads the settings file into one AppSettings value, writes it back whole, and moves credentials
 * between those settings and a credential store. Loading runs in two halves, the file first and
 * then the store, and must come before saving, because it sets up what this run knows of each
 * credential. Saving compares each credential with that record and hands over only the
 * differences, either directly or through a background worker. An unusable file is renamed out of
 * the way before anything is written at its path. Failures go to the log and to a mutex-guarded
 * list of notices, which the worker also fills.
 */
#include "settings/settings_file.h"

#include "base/time_stamp.h"
#include "diagnostics/log.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "show_records/text_limits.h"

#include <fmt/format.h>

#include <cstdio>

namespace settings {
namespace fs = std::filesystem;
namespace {

// Gives the operator's wording for an account, such as "OBS password" for "obs_password"; an
// account outside the table is shown under its own name.
std::string credential_label(std::string_view account) {
    for (const auto& credential : credential_fields)
        if (account == credential.account) return credential.label;
    return std::string(account);
}

// A reason as a sentence of its own, ending with a full stop.
std::string sentence(std::string text) {
    // Empty text stays empty, so no lone full stop appears in a message.
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
    return text;
}

// "settings.json.unreadable-20250307-140509", or with "-2", "-3" … when that name is taken.
fs::path aside_name(const fs::path& file) {
    std::string base = file.filename().string() + ".unreadable-" + time_stamp::compact(time_stamp::Clock::now());
    fs::path candidate = file.parent_path() / base;
    std::error_code ec;
    // symlink_status looks at the link itself, so even a dangling link counts as a taken name. A
    // free name matters because a POSIX rename silently replaces an existing target.
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n)
        candidate = file.parent_path() / (base + "-" + std::to_string(n));
    return candidate;
}

}  // namespace

// The store is held by reference, and readers and queued writes refer to it too, so it has to
// outlive them all.
SettingsFile::SettingsFile(std::optional<fs::path> file, credentials::CredentialStore& store)
    : file_(std::move(file)), store_(store) {}

// Runs both halves on the calling thread, so it waits for as long as the store takes to answer.
AppSettings SettingsFile::load() {
    AppSettings settings = load_without_credentials();
    take_credentials(credential_reader()(), settings);
    return settings;
}

AppSettings SettingsFile::load_without_credentials() {
    credentials_.clear();
    unread_credentials_.clear();
    keep_unreadable_ = false;
    credentials_read_ = false;
    // With no file path the list of unread accounts stays empty, so a reader made now asks the
    // store nothing.
    if (!file_) return AppSettings::record_default();

    // What saves killed in an earlier run left behind goes at start.
    files::remove_stale_temporaries(*file_);
    AppSettings settings = read_file();
    // The credentials live apart from the file, so they are looked for even when the file is new
    // or was kept aside. An older file kept one in clear text: it is used, and the next save
    // moves it to the store.
    for (const auto& credential : credential_fields) {
        // Each account starts as not known. A value found in the file is not queued for reading
        // and stays not known, which is why the next save sees a difference and writes it to the
        // store.
        credentials_[credential.account] = {};
        if (!(settings.*credential.field)) unread_credentials_.push_back(credential.account);
    }
    return settings;
}

std::function<CredentialReads()> SettingsFile::credential_reader() const {
    // The reader captures a copy of the account list and the store, not this object, so it can run
    // on another thread without touching the members used here.
    return [&store = store_, accounts = unread_credentials_] {
        CredentialReads reads;
        for (const auto& account : accounts) reads.push_back({account, store.get(account)});
        return reads;
    };
}

std::vector<OptionalText AppSettings::*> SettingsFile::take_credentials(const CredentialReads& reads,
                                                                         AppSettings& settings) {
    std::vector<OptionalText AppSettings::*> filled;
    for (const auto& read : reads)
        for (const auto& credential : credential_fields) {
            if (read.account != credential.account) continue;
            // Noted before the read is applied, so that the result lists only fields filled from
            // the store and leaves out those set in the meantime.
            const bool was_set = (settings.*credential.field).has_value();
            take_credential(read, settings.*credential.field);
            if (!was_set && settings.*credential.field) filled.push_back(credential.field);
        }
    // Cleared even when some reads failed: those accounts stay not known, and a reader made after
    // this asks for nothing until the next load.
    unread_credentials_.clear();
    credentials_read_ = true;
    return filled;
}

AppSettings SettingsFile::read_file() {
    std::error_code ec;
    // Checked before reading, to tell a file that is missing (plain defaults) from one that is
    // there but can't be read (set aside first).
    bool exists = fs::exists(fs::symlink_status(*file_, ec));
    auto bytes = files::read(*file_);
    if (!bytes) {
        if (exists) set_aside("it can't be read");
        return AppSettings::record_default();
    }
    if (!files::is_utf8(*bytes)) {
        set_aside("it isn't UTF-8 text");
        return AppSettings::record_default();
    }
    // Counts the texts shortened while parsing. The settings are still used then, and the notice
    // is queued as information, not as an error.
    std::size_t texts_cut = 0;
    auto read = read_app_settings(*bytes, &texts_cut);
    if (!read) {
        set_aside(read.error());
        return AppSettings::record_default();
    }
    if (texts_cut > 0) {
        const auto note = show::texts_cut_note("the settings");
        diagnostics::log("Settings: " + note);
        notice(note, false);
    }
    return std::move(*read);
}

void SettingsFile::take_credential(const CredentialRead& read, std::optional<std::string>& field) {
    StoredCredential& stored = credentials_[read.account];
    const auto& found = read.found;
    if (!found) {
        // Resetting to not known keeps a later save with an empty field from deleting an item that
        // was never read.
        stored = {};
        diagnostics::log(fmt::format("Settings: couldn't read the {} from the keyring: {}",
                                     credential_label(read.account), found.error()));
        // Each failed account is logged, but the operator gets one notice per run, so a silent
        // keyring doesn't raise one for every credential.
        if (!keyring_reported_) {
            keyring_reported_ = true;
            notice(fmt::format("{} Saved passwords couldn't be read; the {} is not set for this session.",
                               sentence(found.error()), credential_label(read.account)));
        }
        return;
    }
    // Records the store's answer even when the field already has another value; the next save
    // compares against it.
    stored = {true, *found};
    // Set while the keyring was read (typed, or made): that value stands, and its own save
    // already went to the store.
    if (!field) field = *found;
}

void SettingsFile::save(const AppSettings& settings) {
    if (!file_) return;
    // The file couldn't be moved at load, so each save tries again and writes nothing until the
    // move succeeds. The notice appears once per run of failures, because save_failing_ holds
    // until a write works.
    if (keep_unreadable_ && !set_aside(unreadable_reason_)) {
        if (!save_failing_) {
            save_failing_ = true;
            notice(fmt::format("Settings weren't saved: {} couldn't be moved aside, and Korvane won't overwrite it.",
                               paths::display(*file_)));
        }
        return;
    }
    files::make_private_dirs(file_->parent_path());
    // Credentials are handed over before the file is replaced, so they go to the store even when
    // writing the file then fails.
    for (const auto& credential : credential_fields) save_credential(credential.account, settings.*credential.field);

    auto written = files::replace(*file_, write_app_settings(settings));
    if (!written) {
        if (!save_failing_) {
            save_failing_ = true;
            diagnostics::log(fmt::format("Settings: couldn't write {} ({}); changes stay in memory and are "
                                         "written with the next save",
                                         paths::display(*file_), written.error()));
            notice(fmt::format("Settings couldn't be saved ({}). Your changes apply for this session.",
                               written.error()));
        }
        return;
    }
    if (save_failing_) {
        save_failing_ = false;
        diagnostics::log("Settings: saved again after earlier failures");
    }
}

void SettingsFile::save_credential(const char* account, const std::optional<std::string>& field) {
    StoredCredential& stored = credentials_[account];
    std::optional<std::string> wanted;
    // An empty text counts as no credential: clearing a field whose stored value is "abc" leaves
    // wanted empty and leads to a remove, not to storing "".
    if (field && !field->empty()) wanted = field;
    if (stored.known && stored.value == wanted) return;
    // The store couldn't be read at load: never delete an item this run has not seen.
    if (!stored.known && !wanted) return;

    // Updated before the write is done, so another save with the same value, while this one is
    // still queued, hands over nothing.
    stored = {true, wanted};
    // The account and value are copied and the notices are shared, since the worker may run this
    // after save has returned. It must not use this object's other members, which belong to the
    // caller's thread.
    auto write = [&store = store_, notices = notices_, account = std::string(account), wanted] {
        auto done = wanted ? store.set(account, *wanted) : store.remove(account);
        if (done) return;
        diagnostics::log(fmt::format("Settings: couldn't {} the {} in the keyring: {}", wanted ? "store" : "delete",
                                     credential_label(account), done.error()));
        if (wanted)
            notices->add(fmt::format("{} The {} is kept for this session only; Korvane never writes it to a file.",
                                     sentence(done.error()), credential_label(account)));
        else
            notices->add(fmt::format("{} The {} could not be removed from the keyring.", sentence(done.error()),
                                     credential_label(account)));
    };
    if (credential_writes_) credential_writes_->run(std::move(write));
    else write();
}

void SettingsFile::write_credentials_in_background() {
    // A second call keeps the worker already there, along with its queued writes.
    if (!credential_writes_) credential_writes_ = std::make_unique<SerialWorker>();
}

bool SettingsFile::settle_credentials(std::chrono::steady_clock::time_point deadline) {
    // Without a worker each write finished inside save, so there is nothing to wait for and the
    // answer is true.
    return !credential_writes_ || credential_writes_->settle(deadline);
}

// Takes the reason by value because save passes unreadable_reason_ itself, which is then assigned
// to. Returns true once the path is free for a new file.
bool SettingsFile::set_aside(std::string reason) {
    unreadable_reason_ = std::move(reason);
    const std::string& reason_text = unreadable_reason_;
    fs::path aside = aside_name(*file_);
    if (std::rename(file_->c_str(), aside.c_str()) != 0) {
        // The flag is still false only on the first failure after a load, so the retries made by
        // later saves don't repeat this line.
        if (!keep_unreadable_)
            diagnostics::log(fmt::format("Settings: {} couldn't be read ({}) nor moved aside; it won't be overwritten",
                                         paths::display(*file_), reason_text));
        keep_unreadable_ = true;
        return false;
    }
    keep_unreadable_ = false;
    diagnostics::log(fmt::format("Settings: {} couldn't be read ({}); kept it as {} and started with the "
                                 "default settings",
                                 paths::display(*file_), reason_text, paths::display(aside)));
    notice(fmt::format("Your settings couldn't be read ({}), so Korvane started with its defaults. The old file is "
                       "kept as {}.",
                       reason_text, paths::display(aside.filename())));
    return true;
}

void SettingsFile::Notices::add(std::string text, bool is_error) {
    std::lock_guard lock(mutex);
    list.push_back({std::move(text), is_error});
}

void SettingsFile::notice(std::string text, bool is_error) { notices_->add(std::move(text), is_error); }

std::vector<Notice> SettingsFile::take_notices() {
    std::lock_guard lock(notices_->mutex);
    // Takes the whole list and leaves an empty one under a single lock, so a notice added by the
    // worker lands either in this batch or in the next.
    return std::exchange(notices_->list, {});
}

SettingsFile& user_settings_file() {
    // Built on the first call, which also fixes the path for the run. It reads nothing by itself;
    // the caller still has to load.
    static SettingsFile file(AppSettings::path(), credentials::system_store());
    return file;
}

}  // namespace settings
