#pragma once
// Sending a problem report to the maker's support service: one JSON POST on its own short-lived
// thread, whose one answer (whether the service took it, with its report identifier when it gave
// one) arrives on a channel that the frame drains. Nothing is retried or kept.
#include "base/channel.h"
#include "diagnostics/crash_reports.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bug_report {

inline constexpr std::chrono::seconds time_limit{20};
inline constexpr std::size_t log_tail_lines = 400;
inline constexpr std::size_t crash_reports_sent = 3;

// Whether the report got through, and the identifier the service gave it, if any.
struct SendResult {
    bool delivered = false;
    std::optional<std::string> report_id;
    bool operator==(const SendResult&) const = default;
};
inline const SendResult not_delivered{};

struct BugReport {
    std::string source;  // "manual_app" or "crash"
    std::optional<std::string> description;
    std::optional<std::string> contact_email;
    std::string extra_context;
    std::optional<std::string> panic_message;
    std::optional<std::string> panic_location;
    std::string log_tail;
    std::vector<diagnostics::CrashReportEntry> crash_reports;
    Sender<SendResult> result;
};

// What the dialog's "Send Report" gathers: the description when it has more than white space,
// the address when the operator chose to include it, the newest crash's message and location
// for a report started from the crash notice, the recent log and the newest crash reports.
BugReport gather(std::string source, std::string extra_context, const std::string& typed_description,
                 std::optional<std::string> contact_email, Sender<SendResult> result);

// The JSON body, keys in ascending byte order. The diagnostics text is redacted like the log.
std::string request_body(const BugReport& report);
// What a reply says: any 2xx took the report; its identifier is the JSON body's text
// "report_id", when it has one.
SendResult reply_result(long status, std::string_view body);

// The thread body: posts to origin + "/bug-report" and sends exactly one result.
void send_report(BugReport report, const std::string& origin, std::chrono::milliseconds limit = time_limit);
// Starts the thread and returns at once; false when no thread could be started.
bool spawn_send(BugReport report, std::string origin);

// What the frame shows for a result: the status line (an error or not) and the dialog's text.
struct OutcomeTexts {
    std::string status_line;
    bool is_error = false;
    std::string dialog_status;
};
OutcomeTexts outcome_texts(const SendResult& result, std::string_view support_email);
inline constexpr std::string_view sending_text = "Sending…";

}  // namespace bug_report
