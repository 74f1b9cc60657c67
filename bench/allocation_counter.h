// A counting global operator new for the benchmark programs: include it in
// exactly one file of a benchmark program, then read heap_allocations()
// before and after the timed work to show that it allocates nothing.
#ifndef HELIXOR_BENCH_ALLOCATION_COUNTER_H_
#define HELIXOR_BENCH_ALLOCATION_COUNTER_H_

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace helixor::bench {

inline std::atomic<std::int64_t> allocation_count{0};

inline std::int64_t heap_allocations() { return allocation_count.load(std::memory_order_relaxed); }

// Out of line, so that the compiler does not pair an inlined malloc with a
// delete expression.
[[gnu::noinline]] inline void* acquire(std::size_t size) {
  allocation_count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] inline void release(void* p) noexcept { std::free(p); }

}  // namespace helixor::bench

void* operator new(std::size_t size) { return helixor::bench::acquire(size); }
void* operator new[](std::size_t size) { return helixor::bench::acquire(size); }
void operator delete(void* p) noexcept { helixor::bench::release(p); }
void operator delete[](void* p) noexcept { helixor::bench::release(p); }
void operator delete(void* p, std::size_t) noexcept { helixor::bench::release(p); }
void operator delete[](void* p, std::size_t) noexcept { helixor::bench::release(p); }

#endif  // HELIXOR_BENCH_ALLOCATION_COUNTER_H_
