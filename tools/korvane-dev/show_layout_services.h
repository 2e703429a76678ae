#pragma once
// The show services of a korvane-dev run: a layout made the show's reaches the Build desk, as in
// the App, once the desk exists.
#include "app/build/rows_header_requests.h"
#include "app/show/show_model.h"

struct ShowLayoutServices : app::ShowServices {
    app::BuildDesk* build = nullptr;
    void set_show_layout(std::size_t layout) override {
        if (build) build->restructure_for_show_layout(layout);
    }
};
