#pragma once

#include <string>

namespace platform_linux {

// The target a symbolic link holds, however long, as it is written in the link: the link
// `name` in the folder `folder` (AT_FDCWD for the current one), or with an empty name the link
// that `folder` itself was opened on (O_PATH | O_NOFOLLOW). Gives 0 or the errno value of the
// failure (not a link, missing, a target longer than PATH_MAX), when `target` is left as it was.
int ReadLinkAt(int folder, const std::string& name, std::string& target);

// ReadLinkAt of a path, relative to the current folder.
int ReadLink(const std::string& path, std::string& target);

}  // namespace platform_linux
