#pragma once
// Entering Build ends every edit made to a layout group for air.
#include "app/staging/staging_desk.h"

namespace app {

// A group that holds its edited geometry without showing it on Program gets its as-built copy
// back; a group whose edit is on air keeps it. Every copy is then forgotten and the rows an
// edit left out come back, so Build edits the groups as they stand.
void end_group_edits_for_build(ShowModel& model, StagingDesk& desk);

}  // namespace app
