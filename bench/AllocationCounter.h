#pragma once
// Counts heap allocations made through operator new in this process, so a
// benchmark can report how many a steady-state frame makes.

#include <cstdint>
#include <cstdio>

namespace bench {

std::uint64_t AllocationCount();
// Those made by the calling thread only (a benchmark of the frame's share
// leaves out what a worker thread allocates meanwhile).
std::uint64_t ThreadAllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()), _threadStart(ThreadAllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - _start; }
    std::uint64_t ThreadCount() const { return ThreadAllocationCount() - _threadStart; }

private:
    std::uint64_t _start;
    std::uint64_t _threadStart;
};

// Finding where they come from: while on, every allocation of the calling
// thread records its call stack (in fixed tables: the tracer allocates
// nothing itself). PrintAllocationSites writes the most frequent stacks,
// symbolised, to `out`; pipe it through c++filt.
void TraceAllocationSites(bool on);
void PrintAllocationSites(std::FILE* out, int most);

} // namespace bench
