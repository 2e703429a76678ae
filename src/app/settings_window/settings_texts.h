/*
 * Holds the Settings window's wording as compile-time strings, so the drawing code names a
 * constant instead of repeating a sentence. Some are labels or paragraphs, while others are a
 * format string, web addresses and a model ID, so an edit here can change behaviour as well as
 * wording. Being inline, they can be included by several source files without duplicate
 * definitions. Several texts describe defaults, lookup orders or what is sent over the network,
 * and have to change together with the code that does those things.
 */
#pragma once
// The Settings window's own texts, beside the window's other texts (app/texts.h).
namespace app::texts::settings_window {

inline constexpr const char* tools_ready = "Ready — video trim thumbnails and physical cut will work.";
inline constexpr const char* tools_missing = "Not installed — video trim needs this.";
inline constexpr const char* download_tools = "Download Video Tools";
// A format string, not a finished text: video_tools_failure_rows fills the braces with the reason.
// It goes through fmt::runtime, so the compiler doesn't check it: a second pair of braces would
// throw fmt::format_error when the row is drawn, and with none the reason would silently vanish.
// Braces inside the reason itself do no harm, because arguments are inserted as they are.
inline constexpr const char* download_failed = "Download failed: {}";
// Handed to open_https_link, so it has to stay a full https address; when opening fails, the
// status line says so.
inline constexpr const char* manual_install_page = "https://korvane.app/ffmpeg-manual-install.html";
// Sends the reader to a tab by name, so it has to match the label in settings_tabs.
inline constexpr const char* see_advanced =
    "Need a custom ffmpeg, or OBS installed somewhere non-standard? See the Advanced tab.";
// Adjacent literals are joined with nothing between them, so the space belongs at the end of a
// piece: "once you know " and "the app" would otherwise run together. The text also states the
// first-run default and has to follow it.
inline constexpr const char* show_help_hover =
    "Hover tooltips, and the one-line explanations under some panels. On for a first run; turn it off once you know "
    "the app and those panels give the space back to your shots.";
inline constexpr const char* hide_paths_hover =
    "Paths under your home folder are shortened to \"~/…\" everywhere on screen, status messages included. On by "
    "default because every absolute path carries your user name, so screenshots and recordings stay clean. Click a "
    "shortened path to reveal it until Korvane quits. Diagnostic reports always carry the real paths.";
// A promise about what leaves the machine. Whoever changes what the message carries, or when it is
// sent, has to change this text too.
inline constexpr const char* count_install_hover =
    "One message the first time Korvane runs on this machine, and again after each update, so we know roughly how "
    "many people use it — download counts can't tell us, they include retries and crawlers. It sends this "
    "computer's device identifier (a one-way hash, with no name or email), the app version, and which system you're "
    "on (Linux). It also says, once each, whether setup found OBS, connected to it, and made a first TAKE, so we "
    "can see where new users get stuck — just those steps, no details. Nothing about your shots, your files, or your "
    "show. Turn it off and nothing is ever sent.";
// Also a promise: it names the host that is read and says that nothing is sent or installed.
inline constexpr const char* check_updates_hover =
    "Once at launch Korvane reads a public file on updates.korvane.app that names the latest version and, if a newer "
    "one is out, says so on the Connect screen. Nothing about you or this computer is sent, and nothing is "
    "downloaded or installed. Help › Check for Updates… works either way.";
inline constexpr const char* media_folder_line =
    "Each show keeps its own media in a folder of its own inside this one, and the Library shows only the open "
    "show's.";
inline constexpr const char* media_folder_after =
    "Choosing a folder asks before it replaces this one. Recent ▾ lists where it pointed before.";
inline constexpr const char* record_into_library_line =
    "Points OBS's recording output at the open show's own Recordings/ folder inside the Media Library, so a fresh "
    "recording is immediately visible in 📚 Library. Applied on next connect, and follows whichever show you open.";
inline constexpr const char* plugin_not_active_line =
    "On disk, but OBS isn't running it. Check OBS's Tools > Plugin Manager and make sure \"korvane-companion\" is "
    "enabled (this often gets toggled off by OBS's own Safe Mode after an unrelated crash), then restart OBS.";
inline constexpr const char* plugin_replace_line =
    "OBS holds the plugin open while it's running, so it has to be closed to replace. Quit OBS, then use the button "
    "below — or just relaunch Korvane with OBS closed and it happens on its own. Either way, OBS picks up the new "
    "plugin next time it starts.";
inline constexpr const char* monitor_output_line =
    "One setting for everything you monitor through: OBS's own Monitoring Device, Preview-layer Solo, and the Audio "
    "Out window. Listed straight from OBS, so the choices here are exactly the ones OBS will accept.";
inline constexpr const char* whatever_obs_is_set_to = "Whatever OBS is set to";
inline constexpr const char* no_devices_yet =
    "No devices listed yet — this needs OBS connected and the Companion Plugin installed.";
inline constexpr const char* open_folder_hover = "Show this folder in Finder/Explorer";

// The Advanced tab.
inline constexpr const char* mark_picture_heading = "Korvane mark picture:";
inline constexpr const char* mark_picture_line =
    "A picture drawn small in a corner of the program (bottom right, top right on a portrait frame). Give the full "
    "path of the file; leave it empty for no mark.";
// Lists where ffmpeg comes from while the field is blank, so it has to keep step with the lookup.
inline constexpr const char* ffmpeg_override_line =
    "Used for the video trim panel's thumbnails and physical cut. Leave blank to use a bundled copy (if this build "
    "ships one), an auto-downloaded copy (see the Basic tab), or resolve ffmpeg/ffprobe from PATH. Point this at "
    "your own ffmpeg if you'd rather supply it yourself.";
inline constexpr const char* default_image_model = "stabilityai/stable-diffusion-3-medium-diffusers";
inline constexpr const char* ai_heading = "AI Image Generation (Hugging Face, bring-your-own-key):";
// Says "set below", so it reads correctly only above the model or endpoint field.
inline constexpr const char* ai_token_line =
    "Your access token is sent only to the model or endpoint set below, and nowhere else; it is kept in the system "
    "keyring, never in the settings file.";
// Spells the default model out instead of taking it from default_image_model, so a new default has
// to be changed in both places.
inline constexpr const char* model_override_line =
    "Leave blank to use the built-in default (stabilityai/stable-diffusion-3-medium-diffusers). Enter a different "
    "model ID to use that model instead (same Hugging Face hf-inference API), or a full https:// URL to call a "
    "self-hosted or dedicated Inference Endpoint directly — set this if the built-in default is ever deprecated "
    "before an update ships (Generate will tell you to come here if that happens).";
inline constexpr const char* hosted_credential_line =
    "With your Korvane account's credential set here, AI Generate uses the account's hosted generation instead of "
    "your own token. It is kept in the system keyring.";
// Says "set above", so unlike ai_token_line it belongs under the endpoint field.
inline constexpr const char* token_where_line =
    "Make a read token at huggingface.co/settings/tokens — or, with an endpoint set above, get one from that "
    "endpoint's own provider.";
// Names the order in which browsers are looked for, and has to follow that search if it changes.
inline constexpr const char* browser_hover =
    "The browser the Director and Waiting Room windows (Guests › Open) and a stream site's page open in: a plain "
    "window, in a profile of Korvane's own, apart from your own browsing. The same browser every time: Automatic "
    "keeps the first one Korvane finds (Chrome, then Edge, then Brave).";
inline constexpr const char* ndi_notice = "NDI® is a registered trademark of Vizrt NDI AB.";
inline constexpr const char* ndi_site = "https://ndi.video";

}  // namespace app::texts::settings_window
