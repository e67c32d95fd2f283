/*
 * Keeps a table of host operations keyed by class, name and signature, and runs them on request
 * while recording the calls. In the other direction, gold from the host gathers in a sum until the
 * engine takes it. Only the gold fields are guarded by the mutex; the table and the record have no
 * lock, so they must not be used from several threads at once.
 */
#include "host/host_bridge.h"

#include <climits>

#include "engine/core/log.h"
#include "engine/core/wake.h"

namespace host {

HostBridge& HostBridge::shared() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::registerOperation(const std::string& className, const std::string& name,
                                   const std::string& signature, Operation op) {
    ops_[{className, name, signature}] = std::move(op);
}

void HostBridge::leaveOutOfRecord(const std::string& className, const std::string& name,
                                  const std::string& signature) {
    leftOut_.insert({className, name, signature});
}

void HostBridge::unregisterAll() {
    // Leaves leftOut_ alone, so an operation registered again later is still kept out of the
    // record.
    ops_.clear();
}

bool HostBridge::has(const std::string& className, const std::string& name,
                     const std::string& signature) const {
    return ops_.find({className, name, signature}) != ops_.end();
}

Operation HostBridge::operation(const std::string& className, const std::string& name,
                                const std::string& signature) const {
    const auto found = ops_.find({className, name, signature});
    return found != ops_.end() ? found->second : Operation{};
}

std::optional<Value> HostBridge::call(const std::string& className, const std::string& name,
                                      const std::string& signature, std::vector<Value> args, bool logged) {
    const auto found = ops_.find({className, name, signature});
    if (found == ops_.end()) {
        // A host without the method simply does not do it.
        if (logged) {
            eng::logLine("jni:此函数不存在");
            eng::logLine("jni-java函数执行完毕");
        }
        return std::nullopt;
    }
    if (logged) eng::logLine("jni:此函数存在");
    // A copy, so that an operation which registers or withdraws operations
    // does not destroy itself while it runs.
    const Operation op = found->second;
    if (recording_ && leftOut_.count(found->first) == 0) {
        // At 20000 calls the oldest 2500 go, leaving 17500, and the new call makes 17501.
        if (calls_.size() >= kRecordLimit) {
            // Dropped in batches, so a full record does not cost a shift per call.
            calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kRecordLimit / 8));
        }
        // Recorded before the operation runs, so calls it makes in turn come after it in the
        // record.
        calls_.push_back(Call{className, name, signature, args});
    }
    // An empty operation yields an empty Value, which still differs from the nullopt of a missing
    // one.
    Value result = op ? op(args) : Value{};
    if (logged) eng::logLine("jni-java函数执行完毕");
    return result;
}

void HostBridge::queueGold(int amount) {
    const std::lock_guard<std::mutex> lock(goldMutex_);
    // Summed as long long, so INT_MAX plus another amount does not overflow before it is cut back
    // to INT_MAX.
    queuedGold_ += amount;
    if (queuedGold_ > INT_MAX) queuedGold_ = INT_MAX;
    if (queuedGold_ < INT_MIN) queuedGold_ = INT_MIN;
}

int HostBridge::takeQueuedGold() {
    const std::lock_guard<std::mutex> lock(goldMutex_);
    // Read and reset under one lock, so gold queued meanwhile is neither lost nor taken twice. The
    // limits in queueGold make the cast to int exact.
    const long long amount = queuedGold_;
    queuedGold_ = 0;
    return static_cast<int>(amount);
}

void HostBridge::addGoldFromHost(int amount) {
    if (amount >= 0) {
        queueGold(amount);
        return;
    }
    // Locked only on this path, because queueGold takes the same non-recursive mutex itself.
    const std::lock_guard<std::mutex> lock(goldMutex_);
    // The count stops at INT_MAX and does not overflow.
    refused_.count += refused_.count < INT_MAX ? 1 : 0;
    refused_.last = amount;
}

HostBridge::Refused HostBridge::takeRefusedGold() {
    const std::lock_guard<std::mutex> lock(goldMutex_);
    const Refused taken = refused_;
    refused_ = {};
    return taken;
}

}  // namespace host

extern "C" void orchard_native_addGold(int amount) {
    // Queued before the wake, so the frame it brings about finds the amount.
    host::HostBridge::shared().addGoldFromHost(amount);
    eng::wake::request();  // the engine thread books it in its next frame
}
