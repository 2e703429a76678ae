#pragma once
// Every show record of this module, for code that reads or writes them by type name.
#include "show_records/banner_look.h"
#include "show_records/geometry.h"
#include "show_records/level.h"
#include "show_records/scroll_settings.h"
#include "show_records/slide_show.h"
#include "show_records/source_kinds.h"
#include "show_records/text_style.h"
