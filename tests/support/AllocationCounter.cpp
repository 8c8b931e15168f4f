#include "AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define KESMAR_SANITIZER_ALLOCATOR 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define KESMAR_SANITIZER_ALLOCATOR 1
#endif

namespace
{
// Plain thread-locals without constructors: reading them never allocates. Volatile, because the
// sanitizers' hooks change them behind the compiler's back, between two reads in one function.
thread_local volatile bool counting = false;
thread_local volatile int heapCalls = 0;

inline void noteHeapCall() noexcept
{
    if (counting)
        heapCalls = heapCalls + 1;
}
} // namespace

#if KESMAR_SANITIZER_ALLOCATOR
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));
namespace
{
void mallocHook (const volatile void*, std::size_t) { noteHeapCall(); }
void freeHook (const volatile void* p)
{
    if (p != nullptr)
        noteHeapCall();
}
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
        noteHeapCall();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteHeapCall();
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, std::size_t size)
    {
        noteHeapCall();
        return __libc_realloc (block, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteHeapCall();
        return __libc_memalign (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteHeapCall();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteHeapCall();
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }

    void free (void* block)
    {
        if (block != nullptr)
            noteHeapCall();
        __libc_free (block);
    }
}
#endif

AllocationCounter::AllocationCounter() noexcept : wasCounting (counting), countBefore (heapCalls) { counting = true; }

AllocationCounter::~AllocationCounter() { counting = wasCounting; }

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
        void* volatile p = std::malloc (16);
        std::free (p);
        mallocAndFree = counter.count();
    }
    return newAndDelete == 2 && mallocAndFree == 2;
}
