/*
 * Runs each piece of work on a thread of its own and holds its follow-up in a list guarded by a
 * mutex until the main thread collects it. The early-frame run, or a direct delivery call, swaps
 * that list out, runs the follow-ups and joins the threads that are done. Cancel flags and a
 * generation counter decide whether an answer is still wanted. The task list is changed without
 * the mutex, so starting, delivering and counting must stay on one thread.
 */
#include "engine/net/internal/BackgroundTasks.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::net::detail {

namespace {

struct Task {
    CancelFlag cancelled;
    std::thread thread;
    // Shared with the worker, because the Task itself moves as the vector grows or shrinks and the
    // thread could not keep a reference to it.
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
};

class Tasks final : public System {
public:
    static Tasks& Get() {
        // The static initialiser runs once, so the system and the reset listener are registered a
        // single time, on first use.
        static Tasks* tasks = [] {
            static Tasks instance;
            Engine::AddSystem(SystemPhase::EarlyFrame, 50, &instance);
            Engine::AddResetListener([] { instance.CancelAll(); });
            return &instance;
        }();
        return *tasks;
    }

    ~Tasks() override {
        // Destroying a joinable std::thread ends the program, so the remaining workers are joined.
        // The flags are set first to let work that polls them stop early; other work holds up the
        // exit until it returns.
        CancelAll();
        for (Task& task : _tasks) {
            task.thread.join();
        }
    }

    void Start(CancelFlag cancelled, std::function<void()> work, std::function<void()> onMainThread) {
        ReapFinished();
        Task task;
        task.cancelled = std::move(cancelled);
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(_mutex);
            generation = _generation;
        }
        task.thread = std::thread([this, generation, flag = task.cancelled, finished = task.finished,
                                   work = std::move(work), onMainThread = std::move(onMainThread)]() mutable {
            // Work that throws marks itself as cancelled, so its follow-up is never queued.
            try {
                work();
            } catch (...) {
                // Nothing is logged from a worker: the engine log is the main thread's.
                flag->store(true);
            }
            {
                std::lock_guard lock(_mutex);
                if (!flag->load() && generation == _generation) {
                    _finished.push_back({flag, std::move(onMainThread)});
                }
                // Set under the same lock as the push, so InFlight() sees a task either as working
                // or as queued, never as both or neither.
                finished->store(true);
            }
            _arrived.notify_all();
        });
        _tasks.push_back(std::move(task));
    }

    void Run(SystemPhase) override { Deliver(); }

    void Deliver() {
        std::vector<Finished> ready;
        {
            std::lock_guard lock(_mutex);
            // Swapping lets the follow-ups run without the lock. One of them may start new work,
            // and Start() takes the same mutex.
            ready.swap(_finished);
        }
        for (Finished& entry : ready) {
            // Checked again because a cancel may come after the answer was queued, even from an
            // earlier follow-up in this batch.
            if (entry.cancelled->load()) {
                continue;
            }
            try {
                entry.onMainThread();
            } catch (const std::exception& exception) {
                Log::Exception(exception, "background task");
            }
        }
        ReapFinished();
    }

    bool Wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(_mutex);
        // Returns at once if an answer is already queued. Cancelled work queues nothing, so
        // waiting for it alone lasts the full timeout.
        return _arrived.wait_for(lock, timeout, [this] { return !_finished.empty(); });
    }

    // Started and not handed over yet: still working, or waiting for the next frame.
    int InFlight() {
        ReapFinished();
        std::lock_guard lock(_mutex);
        const auto working = std::count_if(_tasks.begin(), _tasks.end(),
                                           [](const Task& task) { return !task.finished->load(); });
        return static_cast<int>(working + static_cast<std::ptrdiff_t>(_finished.size()));
    }

    void CancelAll() {
        std::lock_guard lock(_mutex);
        for (Task& task : _tasks) {
            task.cancelled->store(true);
        }
        _finished.clear();
        // Work from before the reset still carries the old number: started at 3, it finds 4 when
        // it ends and drops its answer.
        _generation++;
    }

private:
    struct Finished {
        CancelFlag cancelled;
        std::function<void()> onMainThread;
    };

    // Threads that are done are joined on the main thread; they return at once.
    void ReapFinished() {
        std::erase_if(_tasks, [](Task& task) {
            if (!task.finished->load()) {
                return false;
            }
            task.thread.join();
            return true;
        });
    }

    std::mutex _mutex;
    std::condition_variable _arrived;
    std::vector<Task> _tasks;
    std::vector<Finished> _finished;
    std::uint64_t _generation = 0;
};

} // namespace

void RunInBackground(CancelFlag cancelled, std::function<void()> work, std::function<void()> onMainThread) {
    Tasks::Get().Start(std::move(cancelled), std::move(work), std::move(onMainThread));
}

void DeliverFinished() { Tasks::Get().Deliver(); }
bool WaitForFinished(std::chrono::milliseconds timeout) { return Tasks::Get().Wait(timeout); }
int InFlight() { return Tasks::Get().InFlight(); }

} // namespace engine::net::detail
