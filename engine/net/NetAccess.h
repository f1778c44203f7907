#pragma once
// A web request's door to the net service: send() hands its state over here. Not for game code.
#include <memory>

#include "engine/net/NetSubsystem.h"

namespace engine::detail {

struct NetAccess {
    static void submit(NetSubsystem& net, const std::shared_ptr<WebRequestState>& state) {
        net.submit(state);
    }
};

}  // namespace engine::detail
