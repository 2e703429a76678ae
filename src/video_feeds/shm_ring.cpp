// The companion plugin's frame ring source, compiled into the application as well: writer and
// reader can never disagree about the format.
#include "../../plugin-core/shm_ring.cpp"
