#pragma once
// Reading from a generic value (nlohmann::json): the first error, without a place.
#include "json/json_error.h"

#include <string>

#include <nlohmann/json.hpp>

namespace json {

class ValueReader {
public:
    bool fail(std::string message) {
        if (!failed_) {
            failed_ = true;
            error_.message = std::move(message);
        }
        return false;
    }
    bool invalid_type(const nlohmann::json& value, std::string_view expected) {
        return fail(json::invalid_type(found_in(value), expected));
    }
    const Error& error() const { return error_; }

    // How an "invalid type" message names a value.
    static std::string found_in(const nlohmann::json& value);

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace json
