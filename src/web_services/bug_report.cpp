/*
 * Turns a problem report into one JSON POST, and the reply into texts for the user. gather fills a
 * BugReport that carries its own result channel, spawn_send moves it with the origin into a
 * detached thread, and send_report there builds the body, posts it and sends the outcome back. The
 * thread borrows nothing from the caller, which may go on at once.
 */
#include "bug_report.h"

#include "base/build_info.h"
#include "diagnostics/log.h"
#include "diagnostics/redact.h"
#include "http_client.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <system_error>
#include <thread>

namespace bug_report {
using nlohmann::json;

BugReport gather(std::string source, std::string extra_context, const std::string& typed_description,
                 std::optional<std::string> contact_email, Sender<SendResult> result) {
    BugReport report;
    report.source = std::move(source);
    // Text of only white space leaves the description unset, which request_body writes as null;
    // other text is kept untrimmed.
    if (typed_description.find_first_not_of(" \t\r\n\v\f") != std::string::npos) report.description = typed_description;
    report.contact_email = std::move(contact_email);
    report.extra_context = std::move(extra_context);
    // The panic fields stay empty for other sources, even when an earlier crash is on record; the
    // crash report files are attached either way.
    if (report.source == "crash") {
        if (auto crash = diagnostics::latest_crash()) {
            report.panic_message = crash->message;
            report.panic_location = crash->location;
        }
    }
    report.log_tail = diagnostics::recent_log(log_tail_lines);
    report.crash_reports = diagnostics::crash_reports(crash_reports_sent);
    report.result = std::move(result);
    return report;
}

std::string request_body(const BugReport& report) {
    auto optional_text = [](const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); };
    json crash_reports = json::array();
    for (const auto& entry : report.crash_reports)
        crash_reports.push_back({{"body", entry.text}, {"filename", entry.file_name}});
    json body = json::object();
    body["app_version"] = build_info::version;
    body["arch"] = build_info::arch;
    body["contact_email"] = optional_text(report.contact_email);
    body["crash_reports"] = std::move(crash_reports);
    body["description"] = optional_text(report.description);
    body["extra_context"] = diagnostics::redact(report.extra_context);
    body["features"] = {{"ndi_monitoring", build_info::ndi_monitoring}};
    body["log_tail"] = report.log_tail;
    body["os"] = build_info::os_name;
    body["panic_location"] = optional_text(report.panic_location);
    body["panic_message"] = optional_text(report.panic_message);
    body["source"] = report.source;
    // With the replace handler, bytes that aren't valid UTF-8, say in a log line, become U+FFFD;
    // the default handler would throw and the report would not go.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

SendResult reply_result(long status, std::string_view body) {
    if (status < 200 || status > 299) return not_delivered;
    SendResult result{.delivered = true};
    // A body that doesn't parse gives a discarded value instead of an exception and so fails the
    // object test: status 200 with the text OK is delivered without an identifier, and so is a
    // reply whose report_id is a number.
    json value = json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (!value.is_object()) return result;
    auto id = value.find("report_id");
    if (id != value.end() && id->is_string()) result.report_id = id->get<std::string>();
    return result;
}

void send_report(BugReport report, const std::string& origin, std::chrono::milliseconds limit) {
    // An empty origin, no client or a failed post all leave this value, so the one send at the end
    // covers them.
    SendResult result = not_delivered;
    try {
        auto client = http_client::Client::create(limit);
        if (client && !origin.empty()) {
            if (auto reply = client->post_json(origin + "/bug-report", request_body(report)))
                result = reply_result(reply->status, reply->body);
        }
    } catch (const std::exception&) {
        result = not_delivered;  // e.g. out of memory while building the body: the report did not go
    }
    report.result.send(std::move(result));
}

bool spawn_send(BugReport report, std::string origin) {
    // The sender is copied before the report moves into the closure; if the thread can't start,
    // the report is already gone and this copy still answers.
    Sender<SendResult> result = report.result;
    try {
        std::thread([report = std::move(report), origin = std::move(origin)]() mutable {
            send_report(std::move(report), origin);
        }).detach();
        return true;
    } catch (const std::system_error&) {
        result.send(not_delivered);  // the dialog then says the report did not get through
        return false;
    }
}

OutcomeTexts outcome_texts(const SendResult& result, std::string_view support_email) {
    if (result.report_id) return {fmt::format("Bug report submitted: {}", *result.report_id), false, "Sent — thank you."};
    if (result.delivered) return {"Bug report submitted.", false, "Sent — thank you."};
    return {"Bug report submission failed.", true,
            fmt::format("Couldn't reach Korvane. Use “Save Report & Open Logs Folder” below and email the file to {}.",
                        support_email)};
}

}  // namespace bug_report
