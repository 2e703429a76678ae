#pragma once
// Every show record of this module, for code that reads or writes them by type name.
#include "show/banner_look.h"
#include "show/geometry.h"
#include "show/level.h"
#include "show/scroll_settings.h"
#include "show/slide_show.h"
#include "show/source_kinds.h"
#include "show/text_style.h"
