// The faults that strike a saved file before it is complete: a full disk, a failing write, a
// new file that cannot be made, a write, a replace or a flush that fails. A save hit by any of them keeps
// the old file as it was and leaves no temporary file. And a design for them to strike, loaded
// under the menu window.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "designer/common/designer_state.h"
#include "designer/common/designer_windows.h"
#include "designer/common/shared_routines.h"
#include "designer/design/design_table.h"
#include "platform/pc/console.h"
#include "platform/testing/faulty_host_files.h"
#include "platform/testing/scripted_disk.h"
#include "tests/designer/screen_file_fixtures.h"
#include "tests/loxtrim_test_support.h"
#include "toolkit/windows.h"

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
    {"a new file that cannot be made",
     [](pc::FaultyHostFiles& f) { f.FailEveryCall(pc::HostCall::kCreateUnnamed, pc::HostError::kIoError); }},
    // The writes that were left to finish once the new file is complete: the next look at it.
    {"a write that fails as the new file is finished",
     [](pc::FaultyHostFiles& f) {
       f.BeforeCall(pc::HostCall::kCreateUnnamed, [&f] { f.FailCall(pc::HostCall::kStatOpen, pc::HostError::kIoError); });
     }},
    {"a replace that fails",
     [](pc::FaultyHostFiles& f) { f.FailCall(pc::HostCall::kRenameAt, pc::HostError::kIoError); }},
    {"a disk that cannot take the new file's bytes",
     [](pc::FaultyHostFiles& f) { f.FailEveryCall(pc::HostCall::kSync, pc::HostError::kIoError); }},
};

// The menu window open over a design loaded from SCREEN.DAT, with one object more than the
// file holds, so that a save would change the file.
struct LoadedDesign {
  Designer d;
  pc::ScriptedDisk disk;
  const std::string oldScreenFile = ScreenFileWithObjects(2);

  LoadedDesign() {
    disk.StartDos();
    disk.MakeFile("SCREEN.DAT", oldScreenFile);
    DefineDesignerWindows();
    WinOpen(1);
    pc::SetTextAttribute(kMenuTextAttr);
    EXPECT_EQ(ReadScreenFile("SCREEN.DAT"), ScreenFileOutcome::kLoaded);
    DesignTable[++EntryCount] = DesignRec{'T', 20, 10, 0x1F, 4, ToStr80("more")};
    FileLoaded = true;
  }
  void Type(std::string_view keys) { TypeKeys(d.machine, keys); }
};

}  // namespace loxtrim_test
