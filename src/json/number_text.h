#pragma once
// How numbers are written: integers in plain decimal; floats with the fewest digits that read
// back to the same value at their own precision, always with a fractional part ("20.0"), in
// exponent form ("1e+16", "1.5e-7") when the leading digit's decimal exponent is below -5 or
// above 15 (64-bit) or below -6 or above 12 (32-bit); a value that is not finite as null.
#include <cstdint>
#include <string>

namespace json {

void append_u64(std::string& out, std::uint64_t value);
void append_i64(std::string& out, std::int64_t value);
void append_f64(std::string& out, double value);
void append_f32(std::string& out, float value);

}  // namespace json
