#pragma once
// Internal: the network worker thread. It runs every transfer side by side through one libcurl multi
// handle, decodes pictures, and hands finished jobs back through a locked queue. It never touches engine
// objects and never logs (the log is main-thread only).
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/WebJob.h"

namespace engine::detail {

class WebWorker {
public:
    WebWorker();
    ~WebWorker();  // cancels what is running and joins the thread
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    void submit(std::shared_ptr<WebJob> job);
    // Jobs finished since the last call (any order).
    std::vector<std::shared_ptr<WebJob>> takeFinished();
    // Wakes the worker so it notices cancelled jobs soon.
    void wake();

private:
    void run();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::thread thread_;
};

}  // namespace engine::detail
