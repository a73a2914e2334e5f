/*
 * Detects allocation and locking while a processor handles a block, in one of two ways chosen at
 * build time. With the sanitizer, processBlock runs under a nonblocking function and the sanitizer
 * does the reporting. Otherwise the allocation and mutex functions are replaced for the whole
 * program, and their calls are counted while the calling thread is armed. Counts add up over
 * guarded calls until takeReport clears them, so it must run on the same thread, and once
 * beforehand to drop older counts.
 */
#include "tests/realtime/RealtimeGuard.h"

#if ZELMO_REALTIME_SANITIZER

#include <cstdlib>

namespace realtime
{
namespace
{
void processNonblocking (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) [[clang::nonblocking]]
{
    // The call leaves what the compiler can see; the sanitizer checks it at
    // run time.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wfunction-effects"
    processor.processBlock (buffer, midi);
#pragma clang diagnostic pop
}

void allocateNonblocking() [[clang::nonblocking]]
{
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wfunction-effects"
    // The volatile pointer keeps the optimiser from removing the unused malloc and free pair.
    auto* volatile p = std::malloc (16);
    std::free (p);
#pragma clang diagnostic pop
}
} // namespace

void processGuarded (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processNonblocking (processor, buffer, midi);
}

// Stays empty because the sanitizer reports by itself; zero calls proves nothing in this build.
Report takeReport() { return {}; }
bool usesSanitizer() { return true; }
void allocateAndLockUnderGuard() { allocateNonblocking(); }
} // namespace realtime

#else

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

extern "C"
{
// The C library's own entry points: the replacements forward to these, as calling malloc from
// malloc would recurse forever.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);
void* __libc_memalign (size_t, size_t);
}

namespace
{
// Held per thread, so allocations on other threads during a guarded block are not counted.
thread_local bool armed = false;
thread_local long callCount = 0;
thread_local const char* firstCallName = nullptr;

// Runs inside the allocator, so it must not allocate or lock; it keeps just the pointer to a
// string literal.
void note (const char* name) noexcept
{
    if (! armed)
        return;
    if (callCount++ == 0)
        firstCallName = name;
}

using MutexFunction = int (*) (pthread_mutex_t*);

MutexFunction realMutexFunction (const char* name)
{
    // RTLD_NEXT skips the replacement defined here and finds the next definition, the real one.
    return reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
}

// Resolved before any guarded call, so dlsym never runs while armed.
MutexFunction realLock = realMutexFunction ("pthread_mutex_lock");
MutexFunction realTryLock = realMutexFunction ("pthread_mutex_trylock");
} // namespace

extern "C"
{
void* malloc (size_t size)
{
    note ("malloc");
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    note ("calloc");
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    note ("realloc");
    return __libc_realloc (p, size);
}

// Freeing a null pointer does nothing (a buffer that refers to memory it does
// not own releases its empty block that way), so only real frees count.
void free (void* p)
{
    if (p != nullptr)
        note ("free");
    __libc_free (p);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    note ("aligned_alloc");
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    note ("posix_memalign");
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}

int pthread_mutex_lock (pthread_mutex_t* m)
{
    note ("pthread_mutex_lock");
    // A lock can be taken during start-up, before the initialiser of realLock has run; the pointer
    // is still null then.
    if (realLock == nullptr)
        realLock = realMutexFunction ("pthread_mutex_lock");
    return realLock (m);
}

// Counted even though trylock does not wait for the mutex.
int pthread_mutex_trylock (pthread_mutex_t* m)
{
    note ("pthread_mutex_trylock");
    if (realTryLock == nullptr)
        realTryLock = realMutexFunction ("pthread_mutex_trylock");
    return realTryLock (m);
}
}

// Goes straight to __libc_malloc so one allocation counts once, under this name. A size of 0
// becomes 1, because operator new must return a non-null pointer.
void* operator new (std::size_t size)
{
    note ("operator new");
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    note ("operator new[]");
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Returns null on failure where the throwing form raises bad_alloc.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    note ("operator new");
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    note ("operator new[]");
    return __libc_malloc (size == 0 ? 1 : size);
}

void operator delete (void* p) noexcept
{
    if (p != nullptr)
        note ("operator delete");
    __libc_free (p);
}

void operator delete[] (void* p) noexcept
{
    if (p != nullptr)
        note ("operator delete[]");
    __libc_free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    if (p != nullptr)
        note ("operator delete");
    __libc_free (p);
}

void operator delete[] (void* p, std::size_t) noexcept
{
    if (p != nullptr)
        note ("operator delete[]");
    __libc_free (p);
}

namespace realtime
{
void processGuarded (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    armed = true;
    processor.processBlock (buffer, midi);
    armed = false;
}

Report takeReport()
{
    // Built before the reset. After one malloc and one free it holds 2 and "malloc"; a second call
    // straight away gives 0 and an empty name.
    Report r { callCount, firstCallName != nullptr ? firstCallName : "" };
    callCount = 0;
    firstCallName = nullptr;
    return r;
}

bool usesSanitizer() { return false; }

// Makes calls the guard has to notice, so a test can tell a working guard from one that counts
// nothing.
void allocateAndLockUnderGuard()
{
    armed = true;
    auto* volatile p = std::malloc (16);
    std::free (p);
    // No other thread contends for this lock; taking it counts all the same.
    juce::CriticalSection lock;
    {
        const juce::ScopedLock sl (lock);
    }
    armed = false;
}
} // namespace realtime

#endif
