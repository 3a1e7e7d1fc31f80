/*
 * Owns one POSIX descriptor, with -1 meaning none. A move hands the descriptor on and leaves the
 * source at -1, so the source's destructor closes nothing.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace platform_linux {

// An open file descriptor, closed when its owner ends.
class TFileDescriptor {
 public:
  TFileDescriptor() = default;
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
    if (this != &other) {
      // Closes this object's own descriptor before taking the other's; the self-check keeps a
      // self-move from closing the descriptor it holds.
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor() { Reset(); }

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace platform_linux
