/*
 * Appends a direction arrow to a header label when its column is current.
 */
#include "library/sort_columns.h"

namespace library {

std::string sort_header_text(std::string_view label, bool current, bool descending) {
    std::string text(label);
    if (current) text += descending ? " ▼" : " ▲";
    return text;
}

}  // namespace library
