#pragma once
// Writes save texts to their file on a thread of its own, so a save costs the
// frame only its text: a coin picked up while the disk is busy no longer
// holds up the game. A text handed in while another is being written waits,
// and a newer one takes its place (each holds the whole record, so the newest
// is the one that counts). Loading, erasing and quitting wait for the writer,
// so what they read or leave behind is the newest save.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace game {

class SaveWriter {
public:
    // The game's one writer. Its thread starts with the first save; at exit it
    // writes what still waits and stops.
    static SaveWriter& Shared();

    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Hands `text` over to be written to `file`; `text` comes back holding a
    // spare buffer. No file-system call, and no allocation once the buffers
    // have held a save.
    void Submit(const std::string& file, std::string& text);

    struct Status {
        // The last write failed, and why (the path and the system's reason).
        bool failed = false;
        std::string error;
    };
    // Waits until every text handed in is on the disk or has failed.
    Status WaitUntilWritten();
    // A write has finished since the last TakeStatus (cheap enough for every frame).
    bool HasNews() const { return _news.load(std::memory_order_acquire); }
    Status TakeStatus();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::string _queuedText;
    std::string _queuedFile;
    bool _queued = false;
    bool _writing = false;
    bool _stopping = false;
    Status _status;
    std::atomic<bool> _news{false};
    // Only the thread touches these.
    std::string _writingText;
    std::string _writingFile;
    std::thread _thread;
};

} // namespace game
