/*
 * Supplies a composer that answers each job with a failure result instead of a picture.
 */
#include "app/pictures/picture_composer.h"

#include "app/ui/picture_texts.h"
#include "diagnostics/log.h"

namespace app {
namespace {

class PictureComposerNotAvailable final : public PictureComposer {
public:
    PictureComposerNotAvailable() { diagnostics::log("picture composing is not available in this build yet"); }
    // The job is dropped and done runs before compose returns, so a caller must be ready for its
    // callback inside the call.
    void compose(ComposeJob, std::function<void(CompositeResult)> done) override {
        done(korvane::fail(texts::picture::composing_not_available));
    }
};

}  // namespace

std::unique_ptr<PictureComposer> picture_composer_not_available() {
    return std::make_unique<PictureComposerNotAvailable>();
}

}  // namespace app
