// A limit on the size of one block from the global allocation, for tests of running out of
// memory. The test program's operator new and operator delete are replaced by ones that honour
// it (MemoryLimit.cpp).
#pragma once

#include <cstddef>

namespace testing_support {

// While one lives, every allocation larger than the given size throws std::bad_alloc.
class ScopedMemoryLimit {
 public:
  explicit ScopedMemoryLimit(std::size_t largestBlock);
  ~ScopedMemoryLimit();
  ScopedMemoryLimit(const ScopedMemoryLimit&) = delete;
  ScopedMemoryLimit& operator=(const ScopedMemoryLimit&) = delete;
};

}  // namespace testing_support
