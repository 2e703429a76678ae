#pragma once
// The show document named on a korvane-dev command line: a show file (the document under
// "content") or a bare document. Failures are printed on standard error, naming the file; none
// is returned then.
#include "show_records/project_file.h"

#include <optional>
#include <string>

std::optional<show::ProjectFile> read_show_document_arg(const std::string& path);
