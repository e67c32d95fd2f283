#include "profile/zq_app.h"

#include "engine/core/log.h"
#include "host/host_bridge.h"
#include "profile/saturating.h"

ZQ_App* ZQ_App::share() {
    static ZQ_App* instance = new ZQ_App();  // lives until the process ends
    return instance;
}

void ZQ_App::applyQueuedGold() {
    host::HostBridge& bridge = host::HostBridge::shared();
    if (const auto refused = bridge.takeRefusedGold(); refused.count > 0)
        eng::logf("addGold: refused %d negative amount(s), the last %d: the host may give gold, not take it",
                  refused.count, refused.last);
    const int amount = bridge.takeQueuedGold();
    if (amount == 0) return;
    // Held within the int range: a host crediting too much must not wrap the purse negative.
    set(g_n(), profile::saturatingAdd(g_n(), amount));
}
