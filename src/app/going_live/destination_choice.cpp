// Choosing a destination in the destinations panel, and the browser that opens site pages.
#include "app/going_live/going_live_desk.h"
#include "settings/app_settings.h"

#include "destinations/platforms.h"
#include "vdo_ninja/app_browser.h"

void app::GoingLiveDesk::select_destination(const app::SiteEntry& entry, bool editable) {
    ++live_.site_selections;
    live_.revealed_key.reset();
    live_.remove_confirm.reset();
    live_.key_edit.reset();
    live_.key_edit_text.clear();
    if (const auto* id = std::get_if<korvane::Uuid>(&entry)) {
        // Whether it is set up depends on its keys: asked for when they haven't been read yet (the
        // keyring answers in a later frame; until then it counts as not set up).
        fill_stream_key_cache();
        live_.selected_destination = *id;
        live_.destination_setup_view = !destination_is_set_up(*id);
        return;
    }
    if (!editable) return;
    auto d = destinations::new_destination(std::get<show::StreamPlatform>(entry));
    live_.selected_destination = d.id;
    live_.destination_setup_view = true;
    live_.key_edit = std::pair(d.id, show::StreamShape::Landscape);
    live_.key_edit_focus = true;
    context_.add_destination(std::move(d));
}

std::optional<std::filesystem::path> app::GoingLiveDesk::open_destination_page() {
    std::error_code ec;
    std::optional<std::filesystem::path> browser;
    if (settings().director_browser && std::filesystem::is_regular_file(*settings().director_browser, ec))
        browser = std::filesystem::path(*settings().director_browser);
    if (!browser)
        for (auto& candidate : vdo_ninja::find_app_browsers())
            if (std::filesystem::exists(candidate, ec)) {
                browser = candidate;
                break;
            }
    if (!browser) return std::nullopt;
    const bool same = settings().director_browser &&
                      std::filesystem::path(*settings().director_browser).lexically_normal() == browser->lexically_normal();
    if (!same) {
        context_.set_director_browser(browser->string());
    }
    return browser;
}
