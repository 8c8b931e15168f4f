#pragma once

#include <vector>

/** Counts the heap calls (allocations, reallocations and frees) made on the calling thread
    while an instance exists: the check that rendering never touches the heap.

    Plain builds replace the C allocation functions and every form of the global operator new
    and delete; sanitizer builds, whose runtime owns those functions, use the runtime's
    allocation hooks instead. One definition serves the whole test program. A program that
    loads plug-ins exports the replacements (AllocationCounterExports.list), so that the
    libraries it opens call them too. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    enum class Kind
    {
        cFunction,
        operatorNewOrDelete
    };

    struct Call
    {
        Kind kind;
        /** Where the call returns to, in the code that made it; null in sanitizer builds, whose
            hooks do not know it. */
        const void* caller;
    };

    /** Also writes each counted call into log, for as long as the log's reserved capacity lasts:
        writing down never allocates. */
    explicit AllocationCounter (std::vector<Call>& log) noexcept;

    /** Heap calls on this thread since construction. */
    int count() const noexcept;

    /** Whether a counter sees operator new, malloc and free in this build. */
    static bool seesHeapCalls();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    bool wasCounting;
    int countBefore;
    std::vector<Call>* outerLog;
};
