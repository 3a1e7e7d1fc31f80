// The replaced global allocation of the test program. Its definitions stay in this file of
// their own: where a caller's code sees that operator delete is free(), an optimising compiler
// pairs that free() with the caller's operator new and reports a mismatch, although the two
// replacements agree on malloc() and free(). The array and nothrow forms of the library call
// these; the aligned forms keep their own matching pair.

#include "tests/platform/store/MemoryLimit.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
std::atomic<std::size_t> largestBlock{kNoLimit};

}  // namespace

namespace testing_support {

ScopedMemoryLimit::ScopedMemoryLimit(std::size_t bytes) {
  largestBlock = bytes;
}
ScopedMemoryLimit::~ScopedMemoryLimit() {
  largestBlock = kNoLimit;
}

}  // namespace testing_support

void* operator new(std::size_t size) {
  if (size > largestBlock) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
