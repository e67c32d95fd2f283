/*
 * Registers a pair of step hooks that open and close the settings store's batch.
 */
#include "profile/save_steps.h"

#include "engine/core/settings_store.h"
#include "engine/core/step_hooks.h"

namespace profile {

void commitEachStepWhole() {
    // A static's initialiser runs once, so a second call adds no second pair.
    static const bool installed = [] {
        eng::StepHooks::shared().add({[] { eng::SettingsStore::shared().beginBatch(); },
                                      [] { eng::SettingsStore::shared().endBatch(); }});
        return true;
    }();
    (void)installed;
}

}  // namespace profile
