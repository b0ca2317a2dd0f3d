#include "platform/host/unfinished_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace pc {
namespace {

// A program writes one replacement at a time; a few places leave room for more.
constexpr int kPlaces = 4;

struct Place {
  volatile sig_atomic_t used = 0;
  int directory = -1;
  char name[NAME_MAX + 1] = {};
};

Place places[kPlaces];

}  // namespace

bool NoteUnfinishedFile(int directory, const std::string& name) {
  if (name.size() > NAME_MAX || name.find('/') != std::string::npos) return false;
  for (Place& place : places) {
    if (place.used) continue;
    place.directory = directory;
    std::memcpy(place.name, name.c_str(), name.size() + 1);
    place.used = 1;
    return true;
  }
  return false;
}

void NoteFinishedFile(int directory, const std::string& name) {
  for (Place& place : places)
    if (place.used && place.directory == directory && name == place.name) place.used = 0;
}

void RemoveUnfinishedFiles() {
  int savedErrno = errno;  // a signal handler must leave errno as it found it
  for (Place& place : places) {
    if (!place.used) continue;
    place.used = 0;
    ::unlinkat(place.directory, place.name, 0);
  }
  errno = savedErrno;
}

}  // namespace pc
