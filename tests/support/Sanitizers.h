#pragma once

// KESMAR_SANITIZED: this build runs under a sanitizer, which slows work down (WorkTime.h) and
// whose allocator and reserved address space the tests that watch memory leave alone.
#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define KESMAR_SANITIZED 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define KESMAR_SANITIZED 1
#endif
