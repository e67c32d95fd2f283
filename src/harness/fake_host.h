#pragma once
// A host for tests and headless runs: every host operation of the game's
// contract is registered and answers from settable state. The bridge itself
// records the calls.

#include <string>

namespace harness {

class FakeHost {
  public:
    /// What getAccelerometerX reads.
    float accelerometerX = 0.0f;
    /// What getBuyOk answers; setBuyOk clears it, as a real store does once credited.
    bool buyOk = false;
    /// What getSuccess answers; setGetName clears it.
    bool nameEntered = false;
    /// What getName answers (UTF-8).
    std::string name;
    /// Gold that getGold credits through the native entry, then forgets (a
    /// negative amount is handed over as it is, for the game to refuse).
    int offerGold = 0;
    /// Set by keyExit: the game asked to end.
    bool exitRequested = false;

    /// Registers every operation on the shared bridge; they call into this
    /// object, which must outlive the registration (see uninstall).
    void install();
    /// Removes every operation from the shared bridge.
    static void uninstall();
};

}  // namespace harness
