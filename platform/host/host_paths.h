// Host paths ('/' between names) taken apart and put together, as the host's own tools read
// them: the one set of helpers every part of the platform and the programs use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The directory part: "dir" for "dir/name", "/" for "/name", "." for a bare "name".
std::string HostDirectoryOf(std::string_view path);
// The last name: "name" for "dir/name" and for "name".
std::string_view HostNameOf(std::string_view path);
// `directory` + '/' + `name`, without doubling the separator after the root.
std::string JoinHostPath(std::string_view directory, std::string_view name);
// The directories of a path from the root down, "." and ".." taken as they read: {"home", "x"}
// for "/home/./y/../x".
std::vector<std::string> HostComponents(std::string_view path);
// The absolute path of components from the root: "/home/x" for {"home", "x"}, "/" for none.
std::string HostPathOf(const std::vector<std::string>& components);

// The host's working directory, absolute; empty when the host cannot name it (it was removed).
std::string WorkingDirectory();

// Whether the path is too long for the host to take in one call (PATH_MAX).
bool TooLongForOneCall(std::string_view path);
// A short path that leads to the open directory `directory`, whatever its own path has become
// and however long it is: paths below it reach its entries from there.
std::string HostPathThrough(int directory);

}  // namespace pc
