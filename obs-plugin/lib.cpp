// korvane-companion: the module OBS loads. It exports OBS's module entry points and nothing
// else; OBS's own functions are bound by name at run time, so the plugin links no OBS library.
#include <obs-module.h>

namespace {
obs_module_t* g_module = nullptr;
}

extern "C" {

MODULE_EXPORT void obs_module_set_pointer(obs_module_t* module) { g_module = module; }
MODULE_EXPORT obs_module_t* obs_current_module(void) { return g_module; }
MODULE_EXPORT uint32_t obs_module_ver(void) { return LIBOBS_API_VER; }
MODULE_EXPORT bool obs_module_load(void) { return true; }
MODULE_EXPORT void obs_module_post_load(void) {}
MODULE_EXPORT void obs_module_unload(void) {}
MODULE_EXPORT const char* obs_module_name(void) { return "korvane-companion"; }
MODULE_EXPORT const char* obs_module_description(void) {
    return "Korvane's companion: vendor requests, audio levels and feeds for the Korvane desk";
}

}
