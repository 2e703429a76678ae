/*
 * Turns system clock times into fixed text forms and Unix seconds, and reads the UTC form back.
 * Formatting goes through the C calendar structure, while parsing checks the digits by hand and
 * builds the time from chrono calendar types, so the machine's time zone plays no part in it.
 */
#include "time_stamp.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

namespace time_stamp {
namespace {

std::tm utc_parts(Clock::time_point when) {
    std::time_t t = Clock::to_time_t(when);
    std::tm parts{};
    // The _r form fills the caller's own structure instead of a shared static one, so threads can
    // format at the same time.
    gmtime_r(&t, &parts);
    return parts;
}

bool read_number(std::string_view text, int& out) {
    if (text.empty()) return false;
    // from_chars would accept a leading minus sign, so the digits are checked first.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A number too large for int comes back as an error code and is refused.
    return ec == std::errc{} && end == text.data() + text.size();
}

// Splits "a<sep>b<sep>c" into exactly three numbers.
bool read_triple(std::string_view text, char sep, int (&out)[3]) {
    for (int i = 0; i < 3; ++i) {
        // The third part takes all that remains, so "1-2-3-4" leaves "3-4" there, which fails the
        // digit test.
        auto pos = i < 2 ? text.find(sep) : std::string_view::npos;
        if (i < 2 && pos == std::string_view::npos) return false;
        if (!read_number(text.substr(0, pos), out[i])) return false;
        text = pos == std::string_view::npos ? std::string_view{} : text.substr(pos + 1);
    }
    return true;
}

}  // namespace

std::string utc(Clock::time_point when) {
    std::tm p = utc_parts(when);
    // tm_year counts from 1900 and tm_mon from 0, so March 2025 arrives as 125 and 2.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", p.tm_year + 1900, p.tm_mon + 1,
                       p.tm_mday, p.tm_hour, p.tm_min, p.tm_sec);
}

std::string utc_now() { return utc(Clock::now()); }

std::string compact(Clock::time_point when) {
    std::tm p = utc_parts(when);
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday,
                       p.tm_hour, p.tm_min, p.tm_sec);
}

std::string local_clock(Clock::time_point when, bool with_seconds) {
    const std::time_t t = Clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    return with_seconds ? fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec)
                        : fmt::format("{:02}:{:02}", local.tm_hour, local.tm_min);
}

std::int64_t unix_seconds(Clock::time_point when) {
    // The cast drops the fraction toward zero: 1.9 s gives 1, and half a second before the epoch
    // gives 0.
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

std::int64_t unix_now() { return unix_seconds(Clock::now()); }

std::optional<Clock::time_point> parse_utc(std::string_view text) {
    if (text.empty() || text.back() != 'Z') return std::nullopt;
    text.remove_suffix(1);
    auto blank = text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    int date[3], time[3];
    // Both triples must be read before date and time are used, as a failed read leaves entries
    // unset.
    if (!read_triple(text.substr(0, blank), '-', date) ||
        !read_triple(text.substr(blank + 1), ':', time))
        return std::nullopt;
    using namespace std::chrono;
    // read_number lets no sign through, so the casts to unsigned cannot wrap a negative value.
    year_month_day ymd{year{date[0]}, month{static_cast<unsigned>(date[1])},
                       day{static_cast<unsigned>(date[2])}};
    // ok() knows month lengths and leap years, so 30 February is refused. Second 60 is let through
    // for leap seconds and the sum below carries it over: 23:59:60 becomes midnight of the next
    // day.
    if (!ymd.ok() || time[0] > 23 || time[1] > 59 || time[2] > 60) return std::nullopt;
    return sys_days{ymd} + hours{time[0]} + minutes{time[1]} + seconds{time[2]};
}

}  // namespace time_stamp
