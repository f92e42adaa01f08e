#include "Routine.h"

#include "Time.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Frames are rounded up to a step and kept per rounded size; a frame larger
// than the largest class (a routine with a big local array) goes to the heap
// as usual. Routines run on the main thread, but a frame is only ever given
// back to the lists of the thread that frees it, so nothing is shared.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32; // up to 2 KiB

struct FreeFrame {
    FreeFrame* next;
};

// Never emptied: routines of static objects may still end after the thread's
// own destructors have run, and the lists stay reachable for leak checkers.
struct FrameLists {
    std::array<FreeFrame*, kFrameClasses> heads{};
    std::size_t kept = 0;
    std::size_t made = 0;
};

thread_local FrameLists t_frames;

// Under AddressSanitizer a kept frame is poisoned past its link, so a routine
// used after it ended is still caught.
void Poison([[maybe_unused]] void* frame, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(frame) + sizeof(FreeFrame), bytes - sizeof(FreeFrame));
#endif
}

void Unpoison([[maybe_unused]] void* frame, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(frame, bytes);
#endif
}

std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t index = FrameClass(size);
    if (index == 0 || index > kFrameClasses) {
        return ::operator new(size);
    }
    FrameLists& lists = t_frames;
    if (FreeFrame* frame = lists.heads[index - 1]) {
        lists.heads[index - 1] = frame->next;
        lists.kept--;
        Unpoison(frame, index * kFrameStep);
        return frame;
    }
    lists.made++;
    return ::operator new(index * kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t index = FrameClass(size);
    if (frame == nullptr) {
        return;
    }
    if (index == 0 || index > kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    FrameLists& lists = t_frames;
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = lists.heads[index - 1];
    lists.heads[index - 1] = free;
    lists.kept++;
    Poison(frame, index * kFrameStep);
}

std::size_t RoutineFrames::Kept() { return t_frames.kept; }
std::size_t RoutineFrames::Made() { return t_frames.made; }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started is simply dropped.
    if (_handle) {
        _handle.destroy();
    }
}

namespace Wait {

Awaiter NextFrame() { return Awaiter{RoutineWait{RoutineWait::Kind::NextFrame, 0.0, {}}}; }

Awaiter Seconds(float seconds) {
    return Awaiter{RoutineWait{RoutineWait::Kind::Seconds, Time::Now() + seconds, {}}};
}

Awaiter RealSeconds(float seconds) {
    return Awaiter{RoutineWait{RoutineWait::Kind::RealSeconds, Time::RealTimeSinceStartup() + seconds, {}}};
}

Awaiter Until(std::function<bool()> condition) {
    return Awaiter{RoutineWait{RoutineWait::Kind::Until, 0.0, std::move(condition)}};
}

Awaiter While(std::function<bool()> condition) {
    return Until([condition = std::move(condition)] { return !condition(); });
}

} // namespace Wait

} // namespace engine
