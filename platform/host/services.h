// The host side of the DOS services, used by the terminal backend: standard output and the
// printer (DOS_PRINTER), programs started on the host, and the host file system.
#pragma once

#include "platform/pc/machine.h"

namespace pc {

Streams& HostStreams();
Programs& HostPrograms();
HostFiles& PosixHostFiles();

}  // namespace pc
