#pragma once
// The Pre-show window's part about the open show's own checks: the chip that sums them up and
// opens or closes the box, the box with the rows (only the issues while it is closed), and the
// levelling button while the sound isn't levelled.
#include "app/ui/preflight_chip.h"
#include "app/desk_hooks/preshow_checks_asked.h"
#include "app/desk_hooks/status_checks.h"

#include <cstddef>
#include <vector>

namespace app {

// Problems first (the number shown counts only them), then warnings, else ready.
ChipFace preshow_chip_face(std::size_t issues, std::size_t problems, std::size_t passed);
// The chip of the show's own rows and the machine's issue rows together: a show is not ready while
// the header light says the machine isn't, and the chip counts what the box lists.
ChipFace preshow_verdict(const std::vector<StatusCheck>& show_rows, const std::vector<StatusCheck>& machine_issues);
// The rows in warning or problem, in their order.
std::vector<StatusCheck> issue_rows(const std::vector<StatusCheck>& rows);

// `machine_issues`: the Quick Status rows in warning or problem while OBS is connected (the ones
// the header light counts), listed under the show's own.
PreshowChecksAsked preshow_checks_section(const std::vector<StatusCheck>& rows,
                                          const std::vector<StatusCheck>& machine_issues, bool expanded);

}  // namespace app
