#pragma once
// File › Show Content…: the window's state between frames (whether it is open, the add row being
// typed in) and the show model changed by what the operator did in it, after the window.
//
//     app::ShowContentDesk content(context, show);
//     content.open_show_content();
//     content.show_content_window(paths_masked);  // every frame
#include "app/desk_hooks/show_content_port.h"
#include "app/show_content/show_content_page.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace app {

class DeskContext;
class ShowModel;

class ShowContentDesk : public ShowContentPort {
public:
    ShowContentDesk(DeskContext& context, ShowModel& show) : context_(context), show_(show) {}

    void open_show_content() override { show_content_open_ = true; }
    bool show_content_open() const { return show_content_open_; }
    // The window while it is open, its results applied after it; closing it drops the add row.
    // `paths_masked`: the shots' sources show the home folder masked.
    void show_content_window(bool paths_masked) override;
    // The ticks in click order, then the add row opened, the placeholder added, the one removed.
    void apply_show_content_results(const ShowContentResults& results);

private:
    DeskContext& context_;
    ShowModel& show_;
    bool show_content_open_ = false;
    // The open add row: the layer and the label typed so far.
    std::optional<std::pair<std::size_t, std::string>> new_placeholder_;
};

}  // namespace app
