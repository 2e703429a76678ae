// The Show Content desk in the App: it asks nothing of the window beyond the desk context.
#include "app/app.h"
#include "app/show_content/show_content_desk.h"

app::ShowContentDesk& App::show_content_desk() { return *show_content_desk_; }
