#include "platform/linux/process/WineErrorRelay.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform_linux {

namespace {

// Wine's reasons are one line; what is longer is cut here, not in what is relayed.
constexpr std::size_t LineLimit = 1024;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

struct TWineErrorRelay::TShared {
  int ReadEnd = -1;
  std::mutex Lock;
  std::condition_variable Consumed;
  bool Busy = false;  // between a read and the bookkeeping of what it brought
  bool Ended = false;
  bool Relaying = true;  // relay thread only
  std::string Line;      // the line being read
  std::optional<std::string> WineLine;

  ~TShared() {
    if (ReadEnd >= 0) ::close(ReadEnd);
  }

  void TakeIn(const char* data, std::size_t size) {
    for (std::size_t at = 0; at < size && !WineLine; ++at) {
      if (data[at] != '\n') {
        if (Line.size() < LineLimit) Line += data[at];
        continue;
      }
      if (!Line.empty() && Line.back() == '\r') Line.pop_back();
      if (IsWineFailureLine(Line)) WineLine = Line;
      Line.clear();
    }
  }

  void Relay() {
    // No handler of the launcher's runs here, and a closed standard error gives EPIPE to this
    // thread alone rather than ending the launcher (SIGPIPE is sent to the writing thread).
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    char buffer[4096];
    for (;;) {
      const ssize_t count = ::read(ReadEnd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      std::unique_lock lock(Lock);
      if (count <= 0) {
        Ended = true;
        Consumed.notify_all();
        return;
      }
      Busy = true;
      lock.unlock();
      // Where the launcher's standard error is gone, the relay still keeps Wine's line.
      if (Relaying) Relaying = WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(count));
      lock.lock();
      TakeIn(buffer, static_cast<std::size_t>(count));
      Busy = false;
      Consumed.notify_all();
    }
  }
};

std::shared_ptr<TWineErrorRelay> TWineErrorRelay::Start() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  auto shared = std::make_shared<TShared>();
  shared->ReadEnd = ends[0];
  try {
    std::thread([shared] { shared->Relay(); }).detach();
  } catch (const std::system_error&) {
    ::close(ends[1]);
    return nullptr;
  }
  return std::shared_ptr<TWineErrorRelay>(new TWineErrorRelay(std::move(shared), ends[1]));
}

TWineErrorRelay::TWineErrorRelay(std::shared_ptr<TShared> shared, int writeEnd)
    : shared_(std::move(shared)), writeEnd_(writeEnd) {}

TWineErrorRelay::~TWineErrorRelay() {
  LetGoOfWriteEnd();
}

void TWineErrorRelay::LetGoOfWriteEnd() {
  if (writeEnd_ >= 0) ::close(writeEnd_);
  writeEnd_ = -1;
}

std::optional<std::string> TWineErrorRelay::WineLine() {
  std::unique_lock lock(shared_->Lock);
  // All that was written before now is in the pipe: wait until the relay has taken it in, or
  // for a second where the launcher's own standard error holds the relay up.
  shared_->Consumed.wait_for(lock, std::chrono::seconds(1), [&] {
    int pending = 0;
    return shared_->Ended || shared_->WineLine ||
           (!shared_->Busy && ::ioctl(shared_->ReadEnd, FIONREAD, &pending) == 0 && pending == 0);
  });
  return shared_->WineLine;
}

bool IsWineFailureLine(const std::string& line) {
  return line.starts_with("wine: ") && !line.starts_with("wine: created the configuration");
}

}  // namespace platform_linux
