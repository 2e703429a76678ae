#pragma once
// The form that sends a bug report to the maker's service, shared by Settings › Diagnostics and the
// crash notice: opened by "📤 Send Diagnostics to Support", closed by "Send Report" or "Cancel".
// The description is the note typed in Settings › Diagnostics.
#include <optional>
#include <string>

namespace app {

struct BugReportForm {
    bool open = false;
    bool email_on = false;
    std::string email;
    std::string description;
};

// What "Send Report" hands on: the description only when it isn't blank, the address only while
// its box is ticked.
struct BugReportFields {
    std::optional<std::string> description;
    std::optional<std::string> contact_email;
};
BugReportFields bug_report_fields(const BugReportForm& form);

}  // namespace app
