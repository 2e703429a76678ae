// The Show Structure desk's neighbours in the App: the loaded show's structure and Build's use of
// a picked device, as ShowStructureHooks asks for them.
#include "app/app.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/build/build_desk.h"
#include "app/show_structure/show_structure_desk.h"

namespace app {

namespace {

class AppShowStructureHooks final : public ShowStructureHooks {
public:
    explicit AppShowStructureHooks(App& app) : app_(app) {}
    ShowStructure loaded_show_structure() const override { return app_.onboarding_desk().loaded_show_structure(); }
    void use_device_for(const hardware::ShowDevice& device, const NamedDevice& chosen) override {
        app_.build().use_device_for(device, chosen);
    }

private:
    App& app_;
};

}  // namespace

std::unique_ptr<ShowStructureHooks> show_structure_hooks(App& app) {
    return std::make_unique<AppShowStructureHooks>(app);
}

}  // namespace app

app::ShowStructureDesk& App::show_structure_desk() { return *show_structure_desk_; }
