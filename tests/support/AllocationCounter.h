#pragma once

/** Counts the heap calls (allocations, reallocations and frees) made on the calling thread
    while an instance exists: the check that rendering never touches the heap.

    Plain builds replace the C allocation functions, through which operator new and delete and
    JUCE's containers all pass; sanitizer builds, whose runtime owns those functions, use the
    runtime's allocation hooks instead. One definition serves the whole test program. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    /** Heap calls on this thread since construction. */
    int count() const noexcept;

    /** Whether a counter sees operator new, malloc and free in this build. */
    static bool seesHeapCalls();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    bool wasCounting;
    int countBefore;
};
