// The faults that strike a saved file before it is complete: a full disk, a failing write, a
// refused create, a close, a flush or a replace that fails. A save hit by any of them keeps
// the old file as it was and leaves no temporary file.
#pragma once

#include <ostream>

#include "platform/testing/faulty_host_files.h"

namespace loxtrim_test {

struct WriteFault {
  const char* fault;
  void (*inject)(pc::FaultyHostFiles& files);
};
inline void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.fault; }

inline const WriteFault kWriteFaults[] = {
    {"a disk that fills up during the write", [](pc::FaultyHostFiles& f) { f.LimitDiskSpace(200); }},
    {"a write that fails",
     [](pc::FaultyHostFiles& f) { f.FailEveryCall(pc::HostCall::kWrite, pc::HostError::kIoError); }},
    {"a create that is refused",
     [](pc::FaultyHostFiles& f) { f.FailEveryCall(pc::HostCall::kCreate, pc::HostError::kAccessDenied); }},
    // The close of the new file: the next close once it has been created.
    {"a close that fails",
     [](pc::FaultyHostFiles& f) {
       f.BeforeCall(pc::HostCall::kCreate, [&f] { f.FailCall(pc::HostCall::kClose, pc::HostError::kIoError); });
     }},
    {"a replace that is refused",
     [](pc::FaultyHostFiles& f) { f.FailCall(pc::HostCall::kReplace, pc::HostError::kAccessDenied); }},
    {"a disk that cannot take the new file's bytes",
     [](pc::FaultyHostFiles& f) { f.FailEveryCall(pc::HostCall::kSync, pc::HostError::kIoError); }},
};

}  // namespace loxtrim_test
