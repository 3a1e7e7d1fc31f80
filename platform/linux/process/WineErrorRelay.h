#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace platform_linux {

// Wine's own words for a start it could not make. Wine writes them to its standard error, which
// nobody sees when the launcher was started from the desktop's menu; the start's standard error
// is therefore a pipe that this relay copies, byte for byte and as it comes, to the launcher's
// own, keeping Wine's first line of its own ("wine: ...") aside. The emulator's own output goes
// through unchanged and is never held back. The relay runs on a thread of its own, which ends
// when the last program holding the pipe (Wine's server is one) has let it go.
class TWineErrorRelay {
 public:
  // The relay with its pipe; nothing where no pipe or thread could be had (the start then
  // writes to the launcher's standard error directly, as any other start does).
  static std::shared_ptr<TWineErrorRelay> Start();

  ~TWineErrorRelay();
  TWineErrorRelay(const TWineErrorRelay&) = delete;
  TWineErrorRelay& operator=(const TWineErrorRelay&) = delete;

  // The pipe's end for the child's standard error, until LetGoOfWriteEnd.
  int WriteEnd() const { return writeEnd_; }
  // Once the child has it: from then on only the child's programs hold the pipe.
  void LetGoOfWriteEnd();

  // Wine's first line of its own so far, once the relay has taken in all that was written
  // before the call; nothing where Wine said nothing of its own.
  std::optional<std::string> WineLine();

  // The time the start was made, to tell a failure at once from a game that ended badly.
  std::chrono::steady_clock::time_point StartedAt() const { return startedAt_; }

 private:
  struct TShared;
  TWineErrorRelay(std::shared_ptr<TShared> shared, int writeEnd);

  std::shared_ptr<TShared> shared_;
  int writeEnd_;
  std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
};

// Whether a line of Wine's standard error is Wine's own reason for not starting a program:
// its loader's messages begin "wine: "; its note on making a new prefix is no failure.
bool IsWineFailureLine(const std::string& line);

}  // namespace platform_linux
