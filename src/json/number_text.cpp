/*
 * Appends numbers to the caller's string, keeping what it already holds. Floats take their
 * shortest digits from std::to_chars in scientific form, which are then laid out again as plain or
 * exponent text between limits that differ for 32 and 64 bits.
 */
#include "json/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace json {
namespace {

// Lays out the shortest digits of `value` (from to_chars) as decimal or exponent text.
template <class F>
void append_float(std::string& out, F value, int lowest_plain_exponent, int highest_plain_exponent) {
    // JSON has no form for infinities or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // -0.0 compares equal to 0, so only the sign bit tells them apart.
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    char buffer[64];
    // F stays float for 32-bit values: 0.1f gives the digit 1, where widening it first would give
    // 0.10000000149011612.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* p = buffer;
    const char* end = result.ptr;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    // "d.ddde±XX" → the digits and the exponent of the leading digit.
    char digits[32];
    int length = 0;
    while (p < end && *p != 'e') {
        if (*p != '.') digits[length++] = *p;
        ++p;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);

    if (exponent < lowest_plain_exponent || exponent > highest_plain_exponent) {
        out += digits[0];
        if (length > 1) {
            out += '.';
            out.append(digits + 1, length - 1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        // Writing the exponent anew drops the zero to_chars pads it with: e-07 becomes e-7.
        append_u64(out, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
    } else if (exponent >= length - 1) {
        // 1200 has digits "12" and exponent 3, so 3 + 1 - 2 = 2 zeros follow: "1200.0".
        out.append(digits, length);
        out.append(static_cast<std::size_t>(exponent + 1 - length), '0');
        out += ".0";
    } else if (exponent >= 0) {
        // 12.5 has digits "125" and exponent 1, so two digits go before the point.
        out.append(digits, exponent + 1);
        out += '.';
        out.append(digits + exponent + 1, length - exponent - 1);
    } else {
        // 0.0015 has digits "15" and exponent -3, so two zeros follow the point.
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, length);
    }
}

}  // namespace

void append_u64(std::string& out, std::uint64_t value) {
    // The longest 64-bit integer takes 20 characters, so to_chars cannot run out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void append_i64(std::string& out, std::int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void append_f64(std::string& out, double value) { append_float(out, value, -5, 15); }

void append_f32(std::string& out, float value) { append_float(out, value, -6, 12); }

}  // namespace json
