#pragma once
// What the menu bar asks of the Tools desk: the menu's requests forgotten as the bar starts, and
// the menu drawn.

namespace app {

class ToolsPort {
public:
    virtual ~ToolsPort() = default;
    virtual void forget_tools_requests() = 0;
    virtual void tools_menu() = 0;
};

}  // namespace app
