/*
 * Passes save texts from the game to one writing thread through a single slot guarded by a mutex.
 * Submit fills the slot and wakes Run, which swaps the text out, writes it and publishes the
 * result for TakeStatus and WaitUntilWritten.
 */
#include "SaveWriter.h"

#include "SaveFile.h"

namespace game {

SaveWriter& SaveWriter::Shared() {
    static SaveWriter writer;
    return writer;
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void SaveWriter::Submit(const std::string& file, std::string& text) {
    {
        std::lock_guard lock(_mutex);
        if (!_thread.joinable()) {
            _thread = std::thread([this] { Run(); });
        }
        // A text still waiting is older than this one: it goes back as the spare.
        _queuedText.swap(text);
        _queuedFile.assign(file);
        _queued = true;
    }
    _wake.notify_one();
}

SaveWriter::Status SaveWriter::WaitUntilWritten() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_queued && !_writing; });
    _news.store(false, std::memory_order_release);
    return _status;
}

SaveWriter::Status SaveWriter::TakeStatus() {
    std::lock_guard lock(_mutex);
    _news.store(false, std::memory_order_release);
    return _status;
}

void SaveWriter::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _queued || _stopping; });
        // Stopping ends the loop only when nothing is queued, so a text handed in just before exit
        // is still written.
        if (!_queued) {
            return;
        }
        _writingText.swap(_queuedText);
        _writingFile.swap(_queuedFile);
        _queued = false;
        _writing = true;
        // The disk write runs unlocked so that Submit does not wait for it. Meanwhile _writing
        // keeps WaitUntilWritten from returning too early.
        lock.unlock();
        std::optional<std::string> error = SaveFile::WriteAtomically(_writingFile, _writingText);
        lock.lock();
        _writing = false;
        _status.failed = error.has_value();
        _status.error = error ? std::move(*error) : std::string();
        _news.store(true, std::memory_order_release);
        _idle.notify_all();
    }
}

} // namespace game
