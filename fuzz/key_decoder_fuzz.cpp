// Any byte stream from a terminal decodes into PC key codes, always making progress.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/terminal/key_decoder.h"

namespace {

// Scan codes of the keys a PC keyboard reports as extended keys (0 followed by the code).
bool IsPcScanCode(uint8_t scan) { return scan >= 1 && scan <= 166; }

void Check(bool condition) {
  if (!condition) std::abort();
}

void DecodeAll(std::string_view input, pc::TerminalKind kind, pc::BackspaceBytes backspace = {}) {
  while (!input.empty()) {
    pc::DecodedKey decoded = pc::DecodeKey(input, true, kind, backspace);
    if (decoded.outcome == pc::DecodeOutcome::kNeedMore) decoded = pc::DecodeKey(input, false, kind, backspace);
    Check(decoded.outcome != pc::DecodeOutcome::kNeedMore);
    Check(decoded.length >= 1 && decoded.length <= input.size());
    if (decoded.outcome == pc::DecodeOutcome::kKey) {
      if (decoded.key.ascii == 0) Check(IsPcScanCode(decoded.key.scan));
      Check((decoded.key.shift & 0xF0) == 0);
    }
    input.remove_prefix(decoded.length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  DecodeAll(input, pc::TerminalKind::kXterm);
  DecodeAll(input, pc::TerminalKind::kLinuxConsole);
  DecodeAll(input, pc::TerminalKind::kXterm, pc::BackspaceBytes{0x08, false});
  return 0;
}
