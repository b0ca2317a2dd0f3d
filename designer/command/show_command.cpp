// loxtrim --show: the design drawn by the canvas's own routines on the page, then the page as
// a picture.
#include "designer/command/show_command.h"

#include "designer/canvas/canvas.h"
#include "designer/command/command_result.h"
#include "designer/command/host_screen_file.h"
#include "designer/common/shared_routines.h"
#include "platform/host/host_paths.h"
#include "platform/pc/console.h"
#include "platform/picture/page_picture.h"
#include "toolkit/windows.h"

CommandResult ShowDesign(const CommandLine& line, bool outputIsTerminal, pc::TerminalCharset terminalCharset) {
  CommandResult result;
  if (!LoadHostScreenFile(line.screenFile, result.message)) {
    result.status = kStatusFileFailed;
    return result;
  }
  // As after menu key 1: the menu's colours in force, then the design drawn afresh.
  if (DisplayType == 'C') pc::SetTextAttribute(kMenuTextAttr);
  RedrawDesign();
  const pc::ScreenState screen = pc::CurrentScreen();
  const PictureFormat format = line.formatGiven ? line.format : outputIsTerminal ? PictureFormat::kAnsi : PictureFormat::kText;
  const std::string_view title = pc::HostNameOf(line.screenFile);
  const pc::TerminalCharset charset = outputIsTerminal ? terminalCharset : pc::TerminalCharset::kUtf8;
  const bool ascii = charset == pc::TerminalCharset::kAscii;
  switch (format) {
    case PictureFormat::kText: result.output = pc::PageText(screen, charset); break;
    case PictureFormat::kAnsi: result.output = pc::PageAnsi(screen, charset); break;
    case PictureFormat::kHtml: result.output = pc::PageHtml(screen, title); break;
    case PictureFormat::kSvg: result.output = pc::PageSvg(screen, title); break;
  }
  if (ascii && (format == PictureFormat::kHtml || format == PictureFormat::kSvg))
    result.output = pc::MarkupInAscii(result.output);
  return result;
}
