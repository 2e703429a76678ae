#pragma once
// The operator's text for a connection or identification that failed.
#include "obsws/error.h"

#include <string>

namespace obs {

std::string connect_error_text(const obsws::Error& error);

}  // namespace obs
