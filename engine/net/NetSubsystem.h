#pragma once
// The engine's web-request service: owns the network worker and hands finished requests to the main
// thread at the start of each frame (before update), in the order they were sent. In offline mode
// (the config key "net.offline", or setOffline) requests end at the next frame as network errors without
// touching the network, so seeded runs replay the same way.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/object/Subsystem.h"

namespace engine {

namespace detail {
struct WebJob;
struct WebRequestState;
struct NetAccess;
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
    // Scripted, recorded and replayed runs: only requests to this machine (127.0.0.1, localhost, ::1),
    // which a test serves, reach the network; the others end at the next frame as network errors.
    void setLoopbackOnly(bool on) { loopbackOnly_ = on; }
    bool isLoopbackOnly() const { return loopbackOnly_; }
    // Recordings: called with each request's send number (1, 2, ... in send order) and the frame it is
    // handed back on. An empty function removes it.
    using DeliveryObserver = std::function<void(uint64_t sequence, long frame)>;
    void setDeliveryObserver(DeliveryObserver observer) { deliveryObserver_ = std::move(observer); }
    // Replays: the frame each request is handed back on, by send number (-1: never). A request due this
    // frame that has not finished yet is waited for (up to its timeout), so the game sees it on the same
    // frame as the recorded run did. An empty function restores the usual "when it has finished".
    using DeliverySchedule = std::function<long(uint64_t sequence)>;
    void setDeliverySchedule(DeliverySchedule schedule) { deliverySchedule_ = std::move(schedule); }
    // Seeded headless runs: every request is handed back on the frame after it was sent, waited for if it
    // has not finished (up to its timeout), so two runs of one seed see it on the same frame.
    void setLockstep(bool on) { lockstep_ = on; }
    // Requests sent and not yet handed back.
    int pendingCount() const { return int(pending_.size()); }

private:
    friend struct detail::NetAccess;
    // Takes a request to send (WebRequest::send, on the main thread).
    void submit(const std::shared_ptr<detail::WebRequestState>& state);

    struct Pending {
        std::weak_ptr<detail::WebRequestState> state;
        std::shared_ptr<detail::WebJob> job;
        bool finished = false;
        long sentFrame = 0;
        bool outlivedWait = false;
    };
    void deliver(Pending& p);
    void takeFinished();
    // Blocks until `p` finished or its timeout passed (replays).
    void waitFor(Pending& p);

    std::unique_ptr<detail::WebWorker> worker_;
    std::deque<Pending> pending_;
    uint64_t nextSequence_ = 1;
    bool offline_ = false;
    bool loopbackOnly_ = false;
    bool lockstep_ = false;
    DeliveryObserver deliveryObserver_;
    DeliverySchedule deliverySchedule_;
};

}  // namespace engine
