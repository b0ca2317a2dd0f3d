// loxtrim --make: the include file of a screen file, made by the generator of menu key 4.
#include "designer/command/make_command.h"

#include <cctype>

#include "designer/command/command_messages.h"
#include "designer/command/host_screen_file.h"
#include "designer/design/design_table.h"
#include "designer/generator/include_generator.h"
#include "designer/generator/include_generator_text.h"
#include "platform/host/file_io.h"
#include "platform/host/host_paths.h"
#include "platform/pc/cp437.h"

namespace {

constexpr std::size_t kProcNameWidth = 20;
constexpr std::string_view kIncludeExtension = ".INC";
constexpr std::string_view kNamelessProcedure = "Screen";

// Words that Turbo Pascal and Free Pascal keep for themselves.
constexpr std::string_view kReservedWords[] = {
    "absolute", "and",       "array",     "asm",       "begin",    "case",   "const",   "constructor",
    "destructor", "div",     "do",        "downto",    "else",     "end",    "exports", "file",
    "for",      "function",  "goto",      "if",        "implementation", "in", "inherited", "inline",
    "interface", "label",    "library",   "mod",       "nil",      "not",    "object",  "of",
    "operator", "or",        "packed",    "procedure", "program",  "record", "repeat",  "set",
    "shl",      "shr",       "string",    "then",      "to",       "type",   "unit",    "until",
    "uses",     "var",       "while",     "with",      "xor",
};

// The name without its extension; a leading dot starts no extension.
std::string_view BaseOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool Reserved(std::string_view word) {
  std::string lower;
  for (char c : word) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (std::string_view reserved : kReservedWords)
    if (reserved == lower) return true;
  return false;
}

bool IdentifierCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The name with one underscore for each character that cannot stand in an identifier: a
// character of UTF-8 (one of several bytes) or, where the bytes are no UTF-8, each byte.
std::string IdentifierOf(std::string_view name) {
  std::string identifier;
  while (!name.empty()) {
    const std::size_t length = pc::Utf8SequenceLength(name);
    identifier.push_back(length == 1 && IdentifierCharacter(name[0]) ? name[0] : '_');
    name.remove_prefix(length == 0 ? 1 : length);
  }
  return identifier;
}

CommandResult Failed(int status, std::string message) { return CommandResult{status, {}, std::move(message)}; }

}  // namespace

std::string DefaultIncludePath(std::string_view screenPath) {
  const std::string_view name = pc::HostNameOf(screenPath);
  const std::string_view directory = screenPath.substr(0, screenPath.size() - name.size());
  return std::string(directory) + std::string(BaseOf(name)) + std::string(kIncludeExtension);
}

std::string DefaultProcedureName(std::string_view screenPath) {
  std::string name = IdentifierOf(BaseOf(pc::HostNameOf(screenPath)));
  if (name.empty()) name = kNamelessProcedure;
  if (name[0] >= '0' && name[0] <= '9') name.insert(0, 1, '_');
  if (name.size() > kProcNameWidth) name.resize(kProcNameWidth);
  if (Reserved(name)) {
    if (name.size() == kProcNameWidth) name.pop_back();
    name.push_back('_');
  }
  return name;
}

CommandResult MakeIncludeFile(const CommandLine& line) {
  std::string message;
  if (!LoadHostScreenFile(line.screenFile, message)) return Failed(kStatusFileFailed, message);
  const std::string output = line.output.empty() ? DefaultIncludePath(line.screenFile) : line.output;
  if (pc::SameHostFile(output, line.screenFile)) return Failed(kStatusFileFailed, FileMessage(output, kReplacesScreenFileText));
  const std::string procedure = line.procedureGiven ? line.procedure : DefaultProcedureName(line.screenFile);
  // The steps of menu key 4 after its dialog.
  SortDesign(EntryCount);
  const pc::HostError error = pc::SaveHostFile(output, IncludeFileText(procedure, line.overlay));
  if (error != pc::HostError::kNone)
    return Failed(kStatusFileFailed,
                  FileMessage(output, std::string(kNotWrittenText) + ": " + error.Words()));
  return CommandResult{};
}
