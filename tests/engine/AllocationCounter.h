#pragma once
// Counts the heap allocations and frees this thread makes inside a scope. It rides on the address
// sanitizer's allocator hooks, so it only counts in the sanitized (debug) build; elsewhere `available()`
// is false and a test skips.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace engine::testing {

class AllocationCounter {
public:
    static bool available() {
#if defined(__SANITIZE_ADDRESS__)
        return true;
#else
        return false;
#endif
    }
    AllocationCounter() {
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        (void)installed;
#endif
        state().allocations = state().frees = 0;
        state().counting = true;
    }
    ~AllocationCounter() { state().counting = false; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long allocations() const { return state().allocations; }
    long frees() const { return state().frees; }

private:
    struct State {
        bool counting = false;
        long allocations = 0, frees = 0;
    };
    static State& state() {
        static thread_local State s;
        return s;
    }
    static void onMalloc(const volatile void*, size_t) {
        if (state().counting) ++state().allocations;
    }
    static void onFree(const volatile void*) {
        if (state().counting) ++state().frees;
    }
};

}  // namespace engine::testing
