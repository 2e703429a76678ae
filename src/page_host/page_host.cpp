#include "page_host/page_host.h"

#include "page_host/browser_command.h"
#include "page_host/devtools.h"
#include "page_host/page_address.h"
#include "platform/files.h"
#include "process/child_process.h"
#include "process/process_group.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <functional>
#include <thread>
#include <utility>

namespace page_host {
namespace fs = std::filesystem;
namespace {

// A private folder: made when missing, and only ever the owner's.
korvane::Result<void> private_folder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return korvane::fail("can't make " + folder.string() + ": " + error.message());
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) return korvane::fail("can't make " + folder.string() + " private: " + error.message());
    return {};
}

// The file a "file://" address names (its escapes undone), none for another address.
std::optional<fs::path> file_of(const std::string& address) {
    constexpr std::string_view scheme = "file://";
    if (address.size() < scheme.size() || !std::equal(scheme.begin(), scheme.end(), address.begin(),
                                                      [](char a, char b) { return a == std::tolower(b); }))
        return std::nullopt;
    auto path = address.substr(scheme.size());
    path = path.substr(0, path.find_first_of("?#"));
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && std::isxdigit(static_cast<unsigned char>(path[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
            out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return fs::path(out);
}

constexpr const char* folder_prefix = "page";
constexpr int browser_starts = 2;  // a browser that ends before its window shows gets one more
constexpr const char* class_prefix = "korvane-page";

bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Made by a Korvane that is gone (killed, or crashed) and so never removed it.
bool left_behind(const std::string& name, const std::string& prefix) {
    auto maker = maker_of(name, prefix);
    return maker && *maker != ::getpid() && !process_exists(*maker);
}

// The browser's own folders: what it would write into the user's settings, caches and temporary
// folder (crash dumps, singleton sockets) stays with the page and goes with it. `make` makes each
// folder as the browser's user may write it.
korvane::Result<void> page_environment(const fs::path& folder, const fs::path& temp, process::SpawnOptions& options,
                                       const std::function<korvane::Result<void>(const fs::path&)>& make) {
    const std::pair<const char*, fs::path> folders[] = {{"XDG_CONFIG_HOME", folder / "config"},
                                                        {"XDG_CACHE_HOME", folder / "cache"},
                                                        {"BREAKPAD_DUMP_LOCATION", folder / "crash-dumps"},
                                                        {"TMPDIR", temp}};
    for (const auto& [variable, path] : folders) {
        if (auto made = make(path); !made) return made;
        options.env[variable] = path.string();
    }
    options.env["HOME"] = folder.string();
    return {};
}

// The pages' temporary folders go in the machine's: their names are the pages' own.
fs::path temp_root() {
    std::error_code error;
    auto root = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : root;
}

}  // namespace

std::optional<pid_t> maker_of(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix + "-")) return std::nullopt;
    const char* begin = name.data() + prefix.size() + 1;
    const char* end = name.data() + name.size();
    pid_t pid = 0;
    auto [at, error] = std::from_chars(begin, end, pid);
    if (error != std::errc{} || at == begin || at == end || *at != '-' || pid <= 0) return std::nullopt;
    return pid;
}

PageHost::PageHost(std::optional<fs::path> profiles, std::chrono::milliseconds window_wait, const char* user)
    : profiles_(std::move(profiles)),
      user_(running_as_root() ? find_page_user(user) : std::nullopt),
      window_wait_(window_wait) {
    sweep_left_behind();
}

void PageHost::sweep_left_behind() const {
    std::error_code error;
    if (profiles_)
        for (const auto& entry : fs::directory_iterator(*profiles_, error)) {
            std::error_code ignored;
            if (left_behind(entry.path().filename().string(), folder_prefix)) fs::remove_all(entry.path(), ignored);
        }
    // In the machine's temporary folder, only this user's.
    for (const auto& entry : fs::directory_iterator(temp_root(), error)) {
        struct stat owner {};
        std::error_code ignored;
        if (left_behind(entry.path().filename().string(), class_prefix) &&
            ::lstat(entry.path().c_str(), &owner) == 0 && owner.st_uid == ::geteuid())
            fs::remove_all(entry.path(), ignored);
    }
    remove_page_sinks_if([](const std::string& name) { return left_behind(name, class_prefix); });
}

PageHost::~PageHost() {
    close_all();
    if (sound_door_) close_sound_door(*sound_door_);
    std::error_code ignored;
    if (user_home_) fs::remove_all(*user_home_, ignored);
}

bool PageHost::held_to_loopback() const { return running_as_root() && !user_; }

korvane::Result<void> PageHost::show(Page& page, const std::string& address) {
    auto file = file_of(address);
    if (!file) return navigate_page(*page.devtools, address);
    // The browser reads a copy of its own, whole before it is read: the file itself may be
    // rewritten or removed meanwhile, and the pages' user may not read Korvane's own folders.
    auto text = files::read(*file);
    if (!text) return korvane::fail("web page \"" + address + "\" not loaded: its file can't be read");
    const auto copy = page.profile / fmt::format("shown-{}{}", ++page.copies, file->extension().string());
    if (auto written = files::replace(copy, *text); !written)
        return korvane::fail("web page \"" + address + "\" not loaded: " + written.error());
    if (user_ && ::chown(copy.c_str(), user_->uid, user_->gid) != 0)
        return korvane::fail("web page \"" + address + "\" not loaded: its copy can't be given to the pages' user");
    auto went = navigate_page(*page.devtools, "file://" + copy.string());
    if (!went) return went;
    // The copy before last is shown no more (the last may still be while the new one loads).
    std::error_code ignored;
    if (page.copies > 1)
        fs::remove(page.profile / fmt::format("shown-{}{}", page.copies - 2, file->extension().string()), ignored);
    return {};
}

korvane::Result<void> PageHost::load_again(Page& page) {
    if (file_of(page.wanted.address)) return show(page, page.wanted.address);
    return reload_page(*page.devtools);
}

korvane::Result<PageHost::Page> PageHost::launch(const PageWanted& wanted, std::uint64_t number,
                                                 std::optional<PageSink> sink, std::optional<PageDisplay> display) {
    const bool root = running_as_root();
    const bool own_user = root && user_;
    // What is handed on is the caller's no more: it goes with the page, or here when none starts.
    auto given_up = [&sink, &display](std::string why) {
        if (sink) remove_page_sink(*sink);
        if (display) stop_page_display(*display);
        return korvane::fail(std::move(why));
    };
    if (auto refusal = page_address_refusal(wanted.address, held_to_loopback())) return given_up(*refusal);
    if (own_user && !user_home_) {
        auto made = make_pages_home(*user_);
        if (!made) return given_up(made.error());
        user_home_ = *made;
    }
    if (!own_user && !profiles_) return given_up("no data folder for the web pages' browser profiles");
    if (!own_user)
        if (auto made = private_folder(*profiles_); !made) return given_up(made.error());
    Page page;
    page.wanted = wanted;
    page.profile = (own_user ? *user_home_ : *profiles_) / fmt::format("{}-{}-{}", folder_prefix, ::getpid(), number);
    std::error_code ignored;
    fs::remove_all(page.profile, ignored);
    // The pages' user owns everything its browser writes: profile, HOME (and XDG folders), runtime folder.
    for (const char* part : {"", "profile", "home", "run"}) {
        auto made = own_user ? give_folder(page.profile / part, *user_) : private_folder(page.profile / part);
        if (!made) {
            end(page);
            return given_up(made.error());
        }
    }
    page.devtools = std::make_shared<DevTools>();
    if (!page.devtools->ready()) {
        end(page);
        return given_up("can't make the pipe to the page's browser");
    }

    // A display kept from the page's last browser keeps its number, so OBS's capture of it holds.
    if (display && display_runs(*display)) {
        page.display = *std::exchange(display, std::nullopt);
    } else {
        if (display) stop_page_display(*display);
        display.reset();
        // Its browser's user may reach it too; no other local user may.
        std::vector<uid_t> users;
        if (own_user) users.push_back(user_->uid);
        auto started = start_page_display(wanted.width, wanted.height, {}, next_display_, users);
        if (!started) {
            end(page);
            return given_up(started.error());
        }
        page.display = *started;
        next_display_ = started->number + 1;
    }

    BrowserLaunch browser;
    browser.window_class = fmt::format("{}-{}-{}", class_prefix, ::getpid(), number);
    browser.width = wanted.width;
    browser.height = wanted.height;
    browser.profile = page.profile / "profile";
    browser.sandbox = !root || own_user;  // Chromium's sandbox refuses to run as root
    browser.loopback_only = held_to_loopback();
    process::SpawnOptions options;
    options.argv = browser_command(browser);
    // The pages' own user writes in its own folder, whose path is short enough for Chromium's
    // singleton socket; elsewhere the data folder's may not be, so the temporary folder is apart.
    page.temp = own_user ? page.profile / "tmp" : temp_root() / browser.window_class;
    const auto make = [&](const fs::path& folder) {
        return own_user ? give_folder(folder, *user_) : private_folder(folder);
    };
    if (auto made = page_environment(own_user ? page.profile / "home" : page.profile, page.temp, options, make); !made) {
        end(page);
        return given_up(made.error());
    }
    // The page's sound into a sink of its own (kept across a restart, so OBS's capture of it
    // holds); without a sound server the page still shows.
    std::optional<std::string> no_sound;
    if (!sink) {
        auto made = make_page_sink(browser.window_class);
        if (made) sink = *made;
        else no_sound = made.error();
    }
    if (sink) {
        page.sink = sink;
        options.env["PULSE_SINK"] = sink->name;
        if (!sink->server.empty()) options.env["PULSE_SERVER"] = sink->server;
    }
    if (own_user) {
        const auto home = page.profile / "home";
        options.run_as = process::RunAs{user_->uid, user_->gid};
        options.working_dir = home;
        options.env["HOME"] = home.string();
        options.env["XDG_CONFIG_HOME"] = (home / ".config").string();
        options.env["XDG_CACHE_HOME"] = (home / ".cache").string();
        options.env["XDG_DATA_HOME"] = (home / ".local/share").string();
        options.env["XDG_RUNTIME_DIR"] = (page.profile / "run").string();
        // Root's own session bus and X authority are not the pages' user's to use.
        options.env["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;
        options.env["XAUTHORITY"] = std::nullopt;
        // Its sound reaches the server through a socket of its own in the pages' folder.
        if (page.sink && !sound_door_) {
            if (auto door = open_sound_door(*user_home_ / "sound")) sound_door_ = *door;
            else no_sound = door.error();
        }
        if (sound_door_) options.env["PULSE_SERVER"] = sound_door_->address;
    }
    options.env["DISPLAY"] = page.display.name;
    options.parent_death_signal = SIGTERM;
    options.quiet = true;
    options.stdin_null = true;
    // A browser that ends by itself before its window shows is started once more, as a page
    // that stops later is: a start starved of processor time may not last; a broken browser
    // ends again.
    for (int start = 1;; ++start) {
        const auto started = start_browser(page, options, browser.window_class);
        if (started.shown) break;
        if (!started.ended || start >= browser_starts) {
            end(page);
            return korvane::fail(started.why);
        }
        process::stop_group(page.pid, SIGTERM, std::chrono::seconds(3));
        page.pid = -1;
        page.devtools = std::make_shared<DevTools>();
        if (!page.devtools->ready()) {
            end(page);
            return korvane::fail("can't make the pipe to the page's browser");
        }
    }
    page.window.display = page.display.name;
    page.window.window_class = browser.window_class;
    if (page.sink) page.window.sound = page.sink->monitor();
    page.window.no_sound = no_sound;
    // The page's address goes to it only now, over the pipe: never on a command line.
    if (auto shown = show(page, wanted.address); !shown) {
        end(page);
        return korvane::fail(shown.error());
    }
    return page;
}

PageHost::BrowserStart PageHost::start_browser(Page& page, process::SpawnOptions& options,
                                               const std::string& window_class) const {
    options.fds_at = {{3, page.devtools->browser_end()}, {4, page.devtools->browser_end()}};
    auto pid = process::spawn(options);
    page.devtools->browser_started(window_wait_);
    if (!pid) return {.why = "can't start the browser (" + std::string(browser_program) + "): " + pid.error()};
    page.pid = *pid;
    const auto until = std::chrono::steady_clock::now() + window_wait_;
    while (true) {
        if (auto window = find_page_window(page.display.name, window_class)) {
            page.window.id = *window;
            return {.shown = true};
        }
        // How it ended says why, where it wrote nothing anyone reads (a crash, a refused display).
        if (const auto status = process::wait_for(page.pid, std::chrono::milliseconds(0)))
            return {.ended = true,
                    .why = fmt::format("the browser ended before it showed the page ({})", process::ended_how(*status))};
        if (std::chrono::steady_clock::now() >= until) return {.why = "the browser showed no window for the page"};
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void PageHost::end(Page& page) {
    if (page.pid > 0) {
        // The browser's helpers (zygote, renderers, GPU) share its process group; they are gone
        // before its profile folder is removed.
        process::stop_group(page.pid, SIGTERM, std::chrono::seconds(3));
        page.pid = -1;
    }
    stop_page_display(page.display);
    // Chromium's crash handler runs in a session of its own and writes into the profile.
    if (!page.profile.empty()) process::stop_naming(page.profile.string() + "/");
    if (page.sink) remove_page_sink(*page.sink);
    page.sink.reset();
    std::error_code ignored;
    if (!page.profile.empty()) fs::remove_all(page.profile, ignored);
    if (!page.temp.empty()) fs::remove_all(page.temp, ignored);
}

korvane::Result<PageWindow> PageHost::open(const PageWanted& wanted) {
    std::lock_guard lock(mutex_);
    std::optional<PageSink> sink;
    std::optional<PageDisplay> display;
    if (auto it = pages_.find(wanted.key); it != pages_.end()) {
        auto& page = it->second;
        if (auto refusal = page_address_refusal(wanted.address, held_to_loopback())) {
            // The page it showed must not stay on air in its place.
            end(page);
            pages_.erase(it);
            return korvane::fail(*refusal);
        }
        const bool same_size = page.wanted.width == wanted.width && page.wanted.height == wanted.height;
        if (same_size && process::is_running(page.pid)) {
            page.wanted.label = wanted.label;
            if (page.wanted.address != wanted.address) {
                if (show(page, wanted.address)) {
                    page.wanted.address = wanted.address;
                    return page.window;
                }
            } else if (!wanted.reload || load_again(page)) {
                return page.window;
            }
        }
        // A browser of its own again; the page's sink (and, at its size, its display) goes on to
        // it, so OBS's capture of it holds.
        sink = std::exchange(page.sink, std::nullopt);
        if (same_size) display = std::exchange(page.display, PageDisplay{});
        end(page);
        pages_.erase(it);
    }
    auto page = launch(wanted, ++launches_, std::move(sink), std::move(display));
    if (!page) return korvane::fail(page.error());
    auto window = page->window;
    pages_.emplace(wanted.key, std::move(*page));
    return window;
}

korvane::Result<void> PageHost::go_to(const std::string& key, const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = pages_.find(key);
    if (it == pages_.end()) return korvane::fail("no page runs for it");
    auto& page = it->second;
    if (auto refusal = page_address_refusal(address, held_to_loopback())) {
        end(page);
        pages_.erase(it);
        return korvane::fail(*refusal);
    }
    auto went = show(page, address);
    if (!went) return korvane::fail(went.error());
    page.wanted.address = address;
    return {};
}

korvane::Result<void> PageHost::run_until_true(const std::string& key, const std::string& script,
                                               std::chrono::milliseconds limit) {
    std::shared_ptr<DevTools> devtools;
    {
        std::lock_guard lock(mutex_);
        auto it = pages_.find(key);
        if (it == pages_.end()) return korvane::fail("no page runs for it");
        devtools = it->second.devtools;
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string last = "the page did not take the script in time";
    while (std::chrono::steady_clock::now() < until) {
        auto said = page_says_true(*devtools, script);
        if (said && *said) return {};
        if (!said) last = said.error();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return korvane::fail(last);
}

void PageHost::rename(const std::string& from, const std::string& to) {
    std::lock_guard lock(mutex_);
    if (from == to || !pages_.contains(from)) return;
    if (auto there = pages_.find(to); there != pages_.end()) {
        end(there->second);
        pages_.erase(there);
    }
    auto page = pages_.extract(from);
    page.key() = to;
    page.mapped().wanted.key = to;
    pages_.insert(std::move(page));
}

void PageHost::close(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = pages_.find(key);
    if (it == pages_.end()) return;
    end(it->second);
    pages_.erase(it);
}

void PageHost::close_all() {
    std::lock_guard lock(mutex_);
    for (auto& [key, page] : pages_) end(page);
    pages_.clear();
}

PageCheck PageHost::check() {
    std::lock_guard lock(mutex_);
    PageCheck out;
    const auto now = std::chrono::steady_clock::now();
    for (auto it = pages_.begin(); it != pages_.end();) {
        auto& page = it->second;
        if (process::is_running(page.pid)) {
            ++it;
            continue;
        }
        const auto label = page.wanted.label;
        std::erase_if(page.restarts, [now](auto at) { return now - at >= std::chrono::minutes(1); });
        const bool again = page.restarts.size() < restarts_per_minute;
        auto sink = again ? std::exchange(page.sink, std::nullopt) : std::nullopt;
        auto display = again ? std::optional(std::exchange(page.display, PageDisplay{})) : std::nullopt;
        end(page);
        if (again) {
            auto fresh = launch(page.wanted, ++launches_, std::move(sink), std::move(display));
            if (fresh) {
                fresh->restarts = std::move(page.restarts);
                fresh->restarts.push_back(now);
                out.status.push_back(fmt::format("Web page '{}' stopped by itself and was started again.", label));
                out.restarted.emplace_back(it->first, fresh->window);
                page = std::move(*fresh);
                ++it;
                continue;
            }
            out.status.push_back(fmt::format("Web page '{}' stopped by itself and could not be started again: {}",
                                             label, fresh.error()));
        } else {
            out.status.push_back(fmt::format(
                "Web page '{}' stopped by itself {} times within a minute and was not started again.", label,
                page.restarts.size() + 1));
        }
        out.gone.push_back(it->first);
        it = pages_.erase(it);
    }
    return out;
}

std::vector<std::string> PageHost::send_event(const std::string& name, const std::string& detail_json) {
    std::vector<std::pair<std::string, std::shared_ptr<DevTools>>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, page] : pages_) targets.emplace_back(page.wanted.label, page.devtools);
    }
    std::vector<std::string> failures;
    const auto script = page_event_script(name, detail_json);
    for (const auto& [label, devtools] : targets)
        if (auto ran = run_in_page(*devtools, script); !ran)
            failures.push_back(fmt::format("web page '{}' missed \"{}\": {}", label, name, ran.error()));
    return failures;
}

bool PageHost::has_pages() const {
    std::lock_guard lock(mutex_);
    return !pages_.empty();
}

bool PageHost::has_page(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return pages_.contains(key);
}

std::vector<pid_t> PageHost::process_ids() const {
    std::lock_guard lock(mutex_);
    std::vector<pid_t> out;
    for (const auto& [key, page] : pages_) out.push_back(page.pid);
    return out;
}

}  // namespace page_host
