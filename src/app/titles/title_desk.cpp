// The titles desk's making: the desks it works with and its hooks.
#include "app/titles/title_desk.h"

#include "app/show/scroll_words.h"
#include "app/show/slide_shows_on_air.h"
#include "app/ui/title_tabs.h"

namespace app {

TitleDesk::TitleDesk(DeskContext& context, ShowModel& show, StagingPort& staging, LibraryPort& library,
                     BulkMediaPort& bulk_media, ShowFilePort& show_files, SettingsWindowPort& settings_window,
                     std::unique_ptr<TitleHooks> hooks)
    : context_(context), show_(show), staging_(staging), library_(library), bulk_media_(bulk_media),
      show_files_(show_files), settings_window_(settings_window), hooks_(std::move(hooks)) {}

TitleDesk::~TitleDesk() = default;

}  // namespace app
