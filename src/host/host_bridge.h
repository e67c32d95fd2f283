#pragma once
// The host bridge: the game reaches its host only through named static
// operations, each found by class, name and signature and called only if it
// is there. Hosts (the desktop host, test fakes) register the operations they
// offer. The host reaches the game through `addGold`, which may arrive on any
// thread and is queued until the engine thread drains it.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace host {

/// The two host classes of the game's contract.
inline constexpr const char* kEngineClass = "org/orchard/lib/EngineActivity";
inline constexpr const char* kMainClass = "com/orchard/game/MainActivity";

using Value = std::variant<std::monostate, bool, int, float, std::string>;
using Operation = std::function<Value(const std::vector<Value>& args)>;

struct Call {
    std::string className, name, signature;
    std::vector<Value> args;
};

class HostBridge {
  public:
    /// The process-wide bridge.
    static HostBridge& shared();

    /// Offers an operation under its class, name and signature (replacing one
    /// registered under the same three).
    void registerOperation(const std::string& className, const std::string& name,
                           const std::string& signature, Operation op);
    /// Withdraws every operation (the recorded calls stay).
    void unregisterAll();
    /// Whether an operation of exactly this class, name and signature is offered.
    [[nodiscard]] bool has(const std::string& className, const std::string& name,
                           const std::string& signature) const;
    /// A copy of the operation offered under this class, name and signature;
    /// empty when there is none (a recorder wraps an operation with it).
    [[nodiscard]] Operation operation(const std::string& className, const std::string& name,
                                      const std::string& signature) const;

    /// Looks the operation up and calls it if found. With `logged` it writes
    /// "jni:此函数存在" or "jni:此函数不存在", then "jni-java函数执行完毕".
    /// Returns nothing when the operation is missing.
    std::optional<Value> call(const std::string& className, const std::string& name,
                              const std::string& signature, std::vector<Value> args, bool logged);

    /// The calls made that found their operation, in order (tests read it):
    /// the newest kRecordLimit at most, and none of an operation left out.
    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
    static constexpr std::size_t kRecordLimit = 20000;
    /// Keeps the calls of this operation out of calls(), however often it is
    /// registered again: a poll the game makes every step (the accelerometer)
    /// would fill the record while nothing reads it.
    void leaveOutOfRecord(const std::string& className, const std::string& name,
                          const std::string& signature);
    void clearCalls() { calls_.clear(); }
    /// Whether found calls are kept in calls(). On by default for tests and
    /// tools; the window turns it off, since the shake poll alone calls the
    /// host thrice a step and the record would grow for as long as one plays.
    void setRecording(bool on) { recording_ = on; }

    // ---- the native entry -------------------------------------------------
    /// Queues gold from the host; safe from any thread. The queued sum is held
    /// within the range of an int.
    void queueGold(int amount);
    /// Takes all queued gold (engine thread); 0 when none.
    int takeQueuedGold();
    /// The native entry's side: a negative amount is refused (the host may
    /// credit gold, never take it) and counted; any other is queued.
    void addGoldFromHost(int amount);
    /// The negative amounts refused since the last call, and the last of
    /// them (engine thread, which writes the log line).
    struct Refused {
        int count = 0;
        int last = 0;
    };
    Refused takeRefusedGold();

  private:
    std::map<std::tuple<std::string, std::string, std::string>, Operation> ops_;
    std::vector<Call> calls_;
    std::set<std::tuple<std::string, std::string, std::string>> leftOut_;
    bool recording_ = true;
    std::mutex goldMutex_;
    long long queuedGold_ = 0;
    Refused refused_;
};

}  // namespace host

/// The native entry of the main activity class: adds gold (any thread); a
/// negative amount is refused.
extern "C" void orchard_native_addGold(int amount);
