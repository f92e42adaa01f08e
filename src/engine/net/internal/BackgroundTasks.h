#pragma once
// Internal to the net module: work that must not hold up a frame runs on a
// thread of its own; what it found is handed back to the main thread at the
// start of the next frame. An engine reset cancels what is in flight and drops
// its answers, so a test never sees the last test's transfers.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace engine::net::detail {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// `work` runs on a worker thread and may poll its flag; `onMainThread` runs
// afterwards inside a frame (not at all when cancelled or reset first).
void RunInBackground(CancelFlag cancelled, std::function<void()> work, std::function<void()> onMainThread);

// Runs the answers that have arrived (the frame does this itself).
void DeliverFinished();
// Blocks until an answer waits for the main thread, or the time is up.
bool WaitForFinished(std::chrono::milliseconds timeout);
int InFlight();

} // namespace engine::net::detail
