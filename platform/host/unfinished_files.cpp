#include "platform/host/unfinished_files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace pc {
namespace {

// A program writes one replacement at a time; a few places leave room for more.
constexpr int kPlaces = 4;

struct Place {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};

Place places[kPlaces];

}  // namespace

bool NoteUnfinishedFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return false;
  for (Place& place : places) {
    if (place.used) continue;
    std::memcpy(place.path, path.c_str(), path.size() + 1);
    place.used = 1;
    return true;
  }
  return false;
}

void NoteFinishedFile(const std::string& path) {
  for (Place& place : places)
    if (place.used && path == place.path) place.used = 0;
}

void RemoveUnfinishedFiles() {
  int savedErrno = errno;  // a signal handler must leave errno as it found it
  for (Place& place : places) {
    if (!place.used) continue;
    place.used = 0;
    ::unlink(place.path);
  }
  errno = savedErrno;
}

}  // namespace pc
