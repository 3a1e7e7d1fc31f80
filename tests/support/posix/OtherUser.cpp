#include "tests/support/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {
// An exit code no work gives (results are cut to 0-127): the ids could not be taken.
constexpr int CannotBecomeUser = 255;
}  // namespace

pid_t StartAsUser(const TUserIds& user, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0 ||
      ::setuid(user.uid) != 0)
    ::_exit(CannotBecomeUser);
  ::_exit(work() & 0x7F);
}

std::optional<int> WaitForUser(pid_t child) {
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == CannotBecomeUser)
    return std::nullopt;
  return WEXITSTATUS(status);
}

std::optional<int> RunAsUser(const TUserIds& user, const std::function<int()>& work) {
  return WaitForUser(StartAsUser(user, work));
}

}  // namespace testing_support
