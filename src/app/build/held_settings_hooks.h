#pragma once
// Build's hooks over settings of their own, held for the run: the developer tool's and the
// tests'. Their layouts change as the App's do (settings/layout_changes.h); `write_settings`
// stands for the file (written unless a subclass says otherwise).
#include "app/build/build_desk.h"
#include "settings/app_settings.h"
#include "settings/layout_changes.h"
#include "settings/layout_templates.h"

namespace app {

class HeldSettingsBuildHooks : public BuildHooks {
public:
    settings::AppSettings settings;

    const settings::AppSettings* app_settings() const override { return &settings; }
    bool keep_my_layout(const settings::SavedLayout& layout) override {
        return settings::keep_my_layout(settings, layout, written());
    }
    bool delete_my_layout(std::size_t index) override { return settings::delete_my_layout(settings, index, written()); }
    void show_layout_set(show::LayoutSet set) override { settings::show_layout_set(settings, set, written()); }
    void save_layout_template(const show::LayoutTemplate& layout_template) override {
        settings::store_template(settings.layout_templates, layout_template);
    }
    void remove_layout_template(std::size_t index) override { settings::delete_template(settings.layout_templates, index); }

protected:
    // The settings written at once; false for a file that could not be written.
    virtual bool write_settings() { return true; }

private:
    settings::WriteNow written() {
        return [this](const settings::AppSettings&) { return write_settings(); };
    }
};

}  // namespace app
