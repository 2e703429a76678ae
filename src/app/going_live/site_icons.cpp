// The sites' icons in the window: a fetch thread per destination when its page is opened, the
// outcomes taken in by Preflight's streaming section each frame, and the icon files loaded
// into textures there. Failures are only logged: a site without an icon keeps its dot.
#include "app/going_live/going_live_desk.h"
#include "settings/app_settings.h"

#include "ui/texture_host.h"
#include "app/ui/image_decoding.h"
#include "destinations/site_icon.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

#include <thread>

void app::GoingLiveDesk::start_site_icon_fetch(const korvane::Uuid& id, const std::string& page_url) {
    std::error_code ec;
    if (std::filesystem::exists(site_icon::icon_path(id), ec) || live_.site_icon_fetches.contains(id)) return;
    live_.site_icon_fetches.insert(id);
    std::thread([results = live_.site_icon_results, id, page_url] {
        auto fetched = site_icon::fetch(page_url, id);
        std::optional<std::string> failure;
        if (!fetched) failure = fetched.error();
        std::lock_guard hold(results->lock);
        results->finished.emplace_back(id, std::move(failure));
    }).detach();
}

void app::GoingLiveDesk::collect_site_icons() {
    std::vector<std::pair<korvane::Uuid, std::optional<std::string>>> finished;
    {
        std::lock_guard hold(live_.site_icon_results->lock);
        finished.swap(live_.site_icon_results->finished);
    }
    auto& host = hooks_->texture_host();
    auto drop = [&](const korvane::Uuid& id) {
        auto entry = live_.site_icons.find(id);
        if (entry == live_.site_icons.end()) return;
        if (entry->second) host.release(*entry->second);
        live_.site_icons.erase(entry);
    };
    // A finished fetch's destination is read again below.
    for (const auto& [id, failure] : finished) {
        live_.site_icon_fetches.erase(id);
        drop(id);
        if (failure) diagnostics::log(fmt::format("A site's icon couldn't be fetched: {}", *failure));
    }
    for (const auto& d : settings().destinations) {
        if (live_.site_icons.contains(d.id)) continue;
        // A missing or unreadable file costs one try until the next outcome or forgetting.
        std::optional<void*> texture;
        if (auto picture = app::decode_image_scaled(site_icon::icon_path(d.id), site_icon::stored_side,
                                                    site_icon::stored_side))
            if (void* made = host.create(fmt::format("site-icon-{}", d.id.to_string()), picture->width,
                                                   picture->height, picture->rgba.data()))
                texture = made;
        live_.site_icons[d.id] = texture;
    }
}

void app::GoingLiveDesk::forget_site_icon(const korvane::Uuid& id) {
    std::error_code ignored;
    std::filesystem::remove(site_icon::icon_path(id), ignored);
    auto entry = live_.site_icons.find(id);
    if (entry == live_.site_icons.end()) return;
    auto* host = hooks_->texture_host_if_made();
    if (entry->second && host) host->release(*entry->second);
    live_.site_icons.erase(entry);
}

void* app::GoingLiveDesk::site_icon(const korvane::Uuid& id) const {
    const auto entry = live_.site_icons.find(id);
    return entry != live_.site_icons.end() && entry->second ? *entry->second : nullptr;
}

void app::GoingLiveDesk::release_site_icons() {
    if (auto* host = hooks_->texture_host_if_made())
        for (auto& [id, icon] : live_.site_icons)
            if (icon) host->release(*icon);
    live_.site_icons.clear();
}
