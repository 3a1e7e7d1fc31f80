#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

// The ids a child process takes to act as another user of the machine.
struct TUserIds {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};

// Starts `work` in a child process that has taken the user's ids; its result (0 to 127)
// becomes the child's exit code. Gives the child's id, or -1 where no child could be made.
pid_t StartAsUser(const TUserIds& user, const std::function<int()>& work);

// Waits for a child that StartAsUser made: its exit code, or nothing where it could not take
// the user's ids or did not end by itself.
std::optional<int> WaitForUser(pid_t child);

// StartAsUser and WaitForUser in one.
std::optional<int> RunAsUser(const TUserIds& user, const std::function<int()>& work);

}  // namespace testing_support
