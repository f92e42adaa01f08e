/*
 * Replaces the global operator new and delete with versions built on malloc and free, and counts
 * each request in a process-wide atomic and a per-thread counter. While tracing is on, an
 * allocation on a thread that switched it on also goes through Record, which files its call stack
 * in a fixed hash table. PrintAllocationSites reads that table afterwards. The table takes no lock
 * and is never cleared, so it relies on one thread tracing at a time, and a second traced stretch
 * adds to the first.
 */
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed ordering is enough throughout: only the total matters, and no other data is published
// through it.
std::atomic<std::uint64_t> g_allocations{0};
thread_local std::uint64_t t_allocations = 0;

constexpr int kDepth = 20;
constexpr std::size_t kSites = 4096;

struct Site {
    std::array<void*, kDepth> frames{};
    int depth = 0;
    // Zero marks a free slot in the table, which is how Record and PrintAllocationSites tell used
    // sites from empty ones.
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
};

std::array<Site, kSites> g_sites;
std::atomic<bool> g_tracing{false};
thread_local bool t_traced = false;
// Set while Record runs, so that an allocation made by backtrace itself is counted but does not
// enter Record again.
thread_local bool t_inTracer = false;
std::uint64_t g_untraced = 0;

void Record(std::size_t size) {
    t_inTracer = true;
    // Two slots more than a site keeps, so that a full kDepth of caller frames is left once our
    // own two are dropped.
    std::array<void*, kDepth + 2> frames{};
    // Two frames of our own (Record, operator new) are left out.
    const int depth = std::max(0, ::backtrace(frames.data(), kDepth + 2) - 2);
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) {
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(frames[i + 2])) * 1099511628211ull;
    }
    // Linear probing: a stack starts at hash % kSites and moves on while the slot holds another
    // stack, wrapping from 4095 to 0. Sites are never removed, so the first free slot proves that
    // the stack is new.
    for (std::size_t probe = 0; probe < kSites; ++probe) {
        Site& site = g_sites[(hash + probe) % kSites];
        const bool same = site.depth == depth && std::equal(site.frames.begin(), site.frames.begin() + depth,
                                                            frames.begin() + 2);
        if (site.count == 0 || same) {
            if (site.count == 0) {
                std::copy(frames.begin() + 2, frames.begin() + 2 + depth, site.frames.begin());
                site.depth = depth;
            }
            site.count++;
            site.bytes += size;
            t_inTracer = false;
            return;
        }
    }
    // Every slot holds some other stack: the allocation is only tallied, and its size is not kept.
    g_untraced++;
    t_inTracer = false;
}
} // namespace

namespace bench {
std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t ThreadAllocationCount() { return t_allocations; }

void TraceAllocationSites(bool on) {
    if (on) {
        // The first backtrace loads the unwinder: not an allocation to count.
        std::array<void*, 4> warm{};
        ::backtrace(warm.data(), 4);
    }
    // Set after the warm-up call, so a first switch-on does not record the unwinder's own
    // allocations as a site.
    t_traced = on;
    g_tracing.store(on, std::memory_order_relaxed);
}

void PrintAllocationSites(std::FILE* out, int most) {
    std::array<Site*, kSites> order{};
    std::size_t used = 0;
    for (Site& site : g_sites) {
        if (site.count > 0) {
            order[used++] = &site;
        }
    }
    // Pointers are sorted, not the sites: a site must stay in the slot where its hash and probing
    // put it, or Record would no longer find it.
    std::sort(order.begin(), order.begin() + used, [](const Site* a, const Site* b) { return a->count > b->count; });
    std::fprintf(out, "%zu allocation sites (%llu allocations past the table)\n", used,
                 static_cast<unsigned long long>(g_untraced));
    for (std::size_t i = 0; i < used && static_cast<int>(i) < most; ++i) {
        std::fprintf(out, "=== %llu allocations, %llu bytes\n", static_cast<unsigned long long>(order[i]->count),
                     static_cast<unsigned long long>(order[i]->bytes));
        for (int f = 0; f < order[i]->depth; ++f) {
            // Module and offset, for addr2line: most of our frames are inlined or static.
            Dl_info info{};
            void* at = order[i]->frames[f];
            if (::dladdr(at, &info) != 0 && info.dli_fname != nullptr) {
                // A frame holds the return address, just past the call; one byte back lies inside
                // the call, so addr2line names the calling line. With the module at 0x1000 and a
                // return address of 0x1240, this prints 0x23f.
                std::fprintf(out, "  %s 0x%zx\n", info.dli_fname,
                             static_cast<std::size_t>(static_cast<char*>(at) - static_cast<char*>(info.dli_fbase) - 1));
            } else {
                std::fprintf(out, "  ? %p\n", at);
            }
        }
    }
}
} // namespace bench

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    t_allocations++;
    if (g_tracing.load(std::memory_order_relaxed) && t_traced && !t_inTracer) {
        Record(size);
    }
    // malloc(0) may return null, which would be taken for exhaustion below, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms too: the standard library frees what they give with the
// plain delete, which must match.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Going through the throwing form keeps the counting in one place; a request that fails has
    // been counted too.
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
