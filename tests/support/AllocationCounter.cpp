/*
 * Counts the heap calls that the calling thread makes while an AllocationCounter exists. Sanitizer
 * builds install the runtime's malloc and free hooks at start-up. Other builds replace the C
 * allocation functions and every global operator new and delete, forward them to glibc's own entry
 * points, and record each call with its return address. Each counter saves the thread's flag,
 * running total and log pointer, and restores them when it ends. Its count is the running total
 * minus the total when it started, so an outer counter's count includes the calls counted by any
 * inner one.
 */
#include "AllocationCounter.h"
#include "Sanitizers.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// Plain thread-locals without constructors: reading them never allocates. Volatile, because the
// sanitizers' hooks change them behind the compiler's back, between two reads in one function.
thread_local volatile bool counting = false;
// A running total that is never reset; each counter reads the difference from the value it saved.
thread_local volatile int heapCalls = 0;

// Where the innermost counter writes the calls down, if anywhere.
thread_local std::vector<AllocationCounter::Call>* callLog = nullptr;

// Does nothing unless a counter is alive on this thread. The defaults serve the sanitizer hooks,
// which know neither the kind of call nor its caller.
inline void noteHeapCall (AllocationCounter::Kind kind = AllocationCounter::Kind::cFunction,
                          const void* caller = nullptr) noexcept
{
    if (counting)
    {
        heapCalls = heapCalls + 1;
        // Within the reserved capacity, so that writing down never allocates.
        if (callLog != nullptr && callLog->size() < callLog->capacity())
            callLog->push_back ({ kind, caller });
    }
}
} // namespace

// The address that the replacement returns to, in the code that called it.
#define KESMAR_CALLER __builtin_return_address (0)

#if KESMAR_SANITIZED
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));
namespace
{
void mallocHook (const volatile void*, std::size_t) { noteHeapCall(); }
// A null free is not counted, as in the replacement free, so both builds count the same calls.
void freeHook (const volatile void* p)
{
    if (p != nullptr)
        noteHeapCall();
}
// Runs during static initialization. The result is kept only so that the call is made.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (mallocHook, freeHook);
} // namespace
#else
// glibc's own entry points, to which the replacements below forward.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        noteHeapCall (AllocationCounter::Kind::cFunction, KESMAR_CALLER);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteHeapCall (AllocationCounter::Kind::cFunction, KESMAR_CALLER);
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, std::size_t size)
    {
        noteHeapCall (AllocationCounter::Kind::cFunction, KESMAR_CALLER);
        return __libc_realloc (block, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteHeapCall (AllocationCounter::Kind::cFunction, KESMAR_CALLER);
        return __libc_memalign (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteHeapCall (AllocationCounter::Kind::cFunction, KESMAR_CALLER);
        return __libc_memalign (alignment, size);
    }

    // Counted before the arguments are checked, so a rejected call still counts. With alignment
    // 24, 24 & 23 is 16, so the call returns EINVAL. With 32, 32 & 31 is 0, so it is accepted. On
    // failure, *result is left as it was.
    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteHeapCall (AllocationCounter::Kind::cFunction, KESMAR_CALLER);
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }

    // A null block still goes to glibc, but it is not counted.
    void free (void* block)
    {
        if (block != nullptr)
            noteHeapCall (AllocationCounter::Kind::cFunction, KESMAR_CALLER);
        __libc_free (block);
    }
}

namespace
{
// Size 0 becomes 1, so each new returns its own block. An alignment of 0 or up to max_align_t goes
// to malloc; anything larger goes to memalign. A failed attempt calls the new-handler and tries
// again, or throws bad_alloc if there is no handler. The call is counted once, however many
// attempts it takes.
void* allocate (std::size_t size, std::size_t alignment, const void* caller)
{
    noteHeapCall (AllocationCounter::Kind::operatorNewOrDelete, caller);
    size = size == 0 ? 1 : size;
    for (;;)
    {
        if (void* p = alignment > alignof (std::max_align_t) ? __libc_memalign (alignment, size) : __libc_malloc (size))
            return p;
        if (const auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

// Takes the same path as allocate, but a bad_alloc, whether thrown here or by a new-handler,
// becomes null.
void* allocateOrNull (std::size_t size, std::size_t alignment, const void* caller) noexcept
{
    try
    {
        return allocate (size, alignment, caller);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// Takes the block alone, so the sized and aligned forms of delete drop their extra arguments.
void release (void* block, const void* caller) noexcept
{
    if (block != nullptr)
        noteHeapCall (AllocationCounter::Kind::operatorNewOrDelete, caller);
    __libc_free (block);
}

std::size_t alignmentOf (std::align_val_t alignment) { return static_cast<std::size_t> (alignment); }
} // namespace

// Every form of the global operator new and delete, counted once each with their caller: they go
// to glibc directly, not through the replacements above.
void* operator new (std::size_t size) { return allocate (size, 0, KESMAR_CALLER); }
void* operator new[] (std::size_t size) { return allocate (size, 0, KESMAR_CALLER); }
void* operator new (std::size_t size, std::align_val_t a) { return allocate (size, alignmentOf (a), KESMAR_CALLER); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocate (size, alignmentOf (a), KESMAR_CALLER); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, 0, KESMAR_CALLER);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, 0, KESMAR_CALLER);
}
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, alignmentOf (a), KESMAR_CALLER);
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, alignmentOf (a), KESMAR_CALLER);
}

// Every form of delete, sized, aligned or nothrow, ends in release and counts as one call.
void operator delete (void* block) noexcept { release (block, KESMAR_CALLER); }
void operator delete[] (void* block) noexcept { release (block, KESMAR_CALLER); }
void operator delete (void* block, std::size_t) noexcept { release (block, KESMAR_CALLER); }
void operator delete[] (void* block, std::size_t) noexcept { release (block, KESMAR_CALLER); }
void operator delete (void* block, std::align_val_t) noexcept { release (block, KESMAR_CALLER); }
void operator delete[] (void* block, std::align_val_t) noexcept { release (block, KESMAR_CALLER); }
void operator delete (void* block, std::size_t, std::align_val_t) noexcept { release (block, KESMAR_CALLER); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept { release (block, KESMAR_CALLER); }
void operator delete (void* block, const std::nothrow_t&) noexcept { release (block, KESMAR_CALLER); }
void operator delete[] (void* block, const std::nothrow_t&) noexcept { release (block, KESMAR_CALLER); }
void operator delete (void* block, std::align_val_t, const std::nothrow_t&) noexcept { release (block, KESMAR_CALLER); }
void operator delete[] (void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (block, KESMAR_CALLER);
}
#endif

// The members are saved in the order they are declared. The log is cleared so that an inner
// counter's calls are not written into an outer counter's log.
AllocationCounter::AllocationCounter() noexcept : wasCounting (counting), countBefore (heapCalls), outerLog (callLog)
{
    counting = true;
    callLog = nullptr;
}

// The delegating constructor runs first and clears the log; only then is this counter's log put in
// place.
AllocationCounter::AllocationCounter (std::vector<Call>& log) noexcept : AllocationCounter() { callLog = &log; }

// Restores what the constructor saved, so counters on one thread must end in the reverse order of
// their start.
AllocationCounter::~AllocationCounter()
{
    counting = wasCounting;
    callLog = outerLog;
}

// With a total of 10 at construction and 13 now, the count is 3.
int AllocationCounter::count() const noexcept { return heapCalls - countBefore; }

bool AllocationCounter::seesHeapCalls()
{
    int newAndDelete = 0, mallocAndFree = 0;
    {
        AllocationCounter counter;
        // Explicit operator calls are never elided.
        ::operator delete (::operator new (16));
        newAndDelete = counter.count();
    }
    {
        AllocationCounter counter;
        // The volatile pointer keeps the compiler from removing the malloc and free pair.
        void* volatile p = std::malloc (16);
        std::free (p);
        mallocAndFree = counter.count();
    }
    // Each pair must count exactly 2: one allocation and one release. A path that the build does
    // not see gives 0, and the function returns false.
    return newAndDelete == 2 && mallocAndFree == 2;
}
