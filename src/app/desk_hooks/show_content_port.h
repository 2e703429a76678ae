#pragma once
// What the main windows ask of the Show Content desk: its window opened, and drawn while open.

namespace app {

class ShowContentPort {
public:
    virtual ~ShowContentPort() = default;
    virtual void open_show_content() = 0;
    // `paths_masked`: folder paths show shortened.
    virtual void show_content_window(bool paths_masked) = 0;
};

}  // namespace app
