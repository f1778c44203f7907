#pragma once
// The engine's web-request service: owns the network worker and hands finished requests to the main
// thread at the start of each frame (before update), in the order they were sent. In offline mode
// (the config key "net.offline", or setOffline) requests end at the next frame as network errors without
// touching the network, so seeded runs replay the same way.
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/object/Subsystem.h"

namespace engine {

namespace detail {
struct WebJob;
struct WebRequestState;
class WebWorker;
}  // namespace detail

class NetSubsystem : public Subsystem {
public:
    NetSubsystem();
    ~NetSubsystem() override;
    const char* name() const override { return "net"; }
    void beginFrame() override;
    void shutdown() override;

    // The service of the running engine, or null (no engine, or it has none).
    static NetSubsystem* current();

    bool isOffline() const { return offline_; }
    void setOffline(bool offline) { offline_ = offline; }
    // Requests sent and not yet handed back.
    int pendingCount() const { return int(pending_.size()); }

    // Internal: called by WebRequest::send on the main thread.
    void submit(const std::shared_ptr<detail::WebRequestState>& state);

private:
    struct Pending {
        std::weak_ptr<detail::WebRequestState> state;
        std::shared_ptr<detail::WebJob> job;
        bool finished = false;
    };
    void deliver(Pending& p);

    std::unique_ptr<detail::WebWorker> worker_;
    std::deque<Pending> pending_;
    uint64_t nextSequence_ = 1;
    bool offline_ = false;
};

}  // namespace engine
