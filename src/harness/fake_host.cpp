/*
 * Stands in for the host side of the game by registering callbacks on the shared bridge. Some do
 * nothing; the rest read or change the fields of the FakeHost, so a test steers the game by
 * setting fields and learns from them what it asked for. install ties the callbacks to this
 * object, so uninstall has to run before the object goes away.
 */
#include "harness/fake_host.h"

#include "host/host_bridge.h"

namespace harness {

namespace {

constexpr const char* kVoid = "()V";

host::Value nothing(const std::vector<host::Value>&) {
    return {};
}

}  // namespace

void FakeHost::install() {
    // The callbacks that capture this look at the fields on each call, so a field changed after
    // install counts from the next call.
    host::HostBridge& bridge = host::HostBridge::shared();
    const char* engine = host::kEngineClass;
    const char* main = host::kMainClass;

    bridge.registerOperation(engine, "playEffect", "(Ljava/lang/String;)V", nothing);
    bridge.registerOperation(engine, "preloadEffect", kVoid, nothing);
    bridge.leaveOutOfRecord(engine, "getAccelerometerX", "()F");  // polled every step
    bridge.registerOperation(engine, "getAccelerometerX", "()F",
                             [this](const std::vector<host::Value>&) { return host::Value{accelerometerX}; });
    bridge.registerOperation(engine, "tuiJian", "(I)V", nothing);
    bridge.registerOperation(engine, "keyExit", kVoid, [this](const std::vector<host::Value>&) {
        exitRequested = true;
        return host::Value{};
    });
    bridge.registerOperation(engine, "share", kVoid, nothing);
    bridge.registerOperation(engine, "buyX", "(I)V", nothing);
    bridge.registerOperation(engine, "getBuyOk", "()Z",
                             [this](const std::vector<host::Value>&) { return host::Value{buyOk}; });
    bridge.registerOperation(engine, "setBuyOk", kVoid, [this](const std::vector<host::Value>&) {
        buyOk = false;
        return host::Value{};
    });
    bridge.registerOperation(main, "showAD", kVoid, nothing);
    bridge.registerOperation(main, "getGold", kVoid, [this](const std::vector<host::Value>&) {
        // The amount travels through the native entry, not the return value. With offerGold at 50,
        // the first call credits 50 and a second credits nothing.
        if (offerGold != 0) orchard_native_addGold(offerGold);  // as a phone host calls it
        offerGold = 0;
        return host::Value{};
    });
    bridge.registerOperation(engine, "keyInput", "(Ljava/lang/String;)V", nothing);
    bridge.registerOperation(engine, "getSuccess", "()Z",
                             [this](const std::vector<host::Value>&) { return host::Value{nameEntered}; });
    bridge.registerOperation(engine, "setGetName", kVoid, [this](const std::vector<host::Value>&) {
        nameEntered = false;
        return host::Value{};
    });
    bridge.registerOperation(engine, "getName", "()Ljava/lang/String;",
                             [this](const std::vector<host::Value>&) { return host::Value{name}; });
}

void FakeHost::uninstall() {
    // Clears the whole bridge, not just what install put there.
    host::HostBridge::shared().unregisterAll();
}

}  // namespace harness
