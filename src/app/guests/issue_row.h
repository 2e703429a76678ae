#pragma once
// An amber row of the Guests tab that needs the operator's attention: its actions at the right
// end, then the title, whose hover shows the explanation.
#include <functional>
#include <string>

namespace app {

void issue_row(const std::string& title, const std::string& explanation, const std::function<void()>& actions = {});

}  // namespace app
