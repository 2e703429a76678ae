#pragma once
// The frame ring format, reader and writer: one source shared with the companion plugin, which
// writes the rings that the application reads.
#include "../../plugin-core/shm_ring.h"
