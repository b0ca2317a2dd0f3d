// A text pasted into the terminal is no typing. Where FENOX reads a single key (a command, an
// answer, a pause, [More]) a paste changes nothing, whether it came before FENOX asked or while
// it waited; where FENOX reads a line, the paste's printable characters go into the line and
// its control characters (line ends among them) are dropped, so that the user's own key ends it.
// A ctrl/C in a paste is one of them: it never ends FENOX.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fenox/fenox_test_support.h"

namespace {

using namespace fenox_test;

enum class Prompt { kSingleKey, kLine };
enum class When { kBefore, kWhileWaiting };

struct PasteCase {
  const char* prompt;
  Prompt kind;
  std::string before;  // typed up to the prompt
  std::string pasted;  // pasted at it
  std::string after;   // typed after the paste, to the end of the run
};

// FENOX in C:\WORK, holding A.TXT, B.DAT, LONG.TXT (30 lines), the directory SUB and VIEW.TXT
// (two blocks of a view); B: is an empty floppy, D: a backup that holds A.TXT and LIST.TXT.
struct PasteSession : Session {
  PasteSession() {
    File("work/a.txt", "alpha");
    File("work/b.dat", "beta");
    std::string lines;
    for (int i = 1; i <= 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
    File("work/long.txt", lines);
    Directory("work/sub");
    std::string view;
    for (int i = 1; i <= 1000; ++i) view += "view line " + std::to_string(i) + "\r\n";
    File("work/view.txt", view);
    File("work/sub/inner.txt", "inner");
    Directory("floppy");
    File("backup/a.txt", "old alpha");
    File("backup/list.txt", "old list");
  }
  std::string Run(std::string_view keys) { return Session::Run(keys, {"-?"}, "work", "C=;B=floppy;D=backup"); }
  // Every file of the disk with its contents.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const char* directory : {"work", "work/sub", "floppy", "backup"})
      for (const std::string& name : disk.Names(directory)) {
        std::string path = std::string(directory) + "/" + name;
        files.push_back(path + (name == "sub" ? "" : ": " + disk.ReadBack(path)));
      }
    return files;
  }
};

// The characters of a paste that a line takes.
std::string Printable(std::string_view pasted) {
  std::string kept;
  for (char c : pasted)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept.push_back(c);
  return kept;
}

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.prompt; }

class PasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTest, APasteIsNoKeyAndALineTakesItsCharacters) {
  const PasteCase& c = GetParam();
  PasteSession typed;
  const std::string typedKeys = c.before + (c.kind == Prompt::kLine ? Printable(c.pasted) : "") + c.after;
  const std::string expected = typed.Run(typedKeys);
  for (When when : {When::kBefore, When::kWhileWaiting}) {
    const char* at = when == When::kBefore ? "pasted before FENOX asks" : "pasted while FENOX waits";
    PasteSession pasted;
    pasted.StartDos("C=;B=floppy;D=backup", "work");
    pasted.machine.TypeWhenAsked(c.before);
    if (when == When::kBefore)
      pasted.machine.Paste(c.pasted);
    else
      pasted.machine.PasteWhenAsked(c.pasted);
    EXPECT_EQ(pasted.Run(c.after), expected) << c.prompt << ", " << at;
    EXPECT_EQ(pasted.Files(), typed.Files()) << c.prompt << ", " << at;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, PasteTest,
    ::testing::Values(
        // Single keys: the paste would run commands or answer questions if its keys counted.
        PasteCase{"the command prompt", Prompt::kSingleKey, "", "dy", "x"},
        PasteCase{"the command prompt after a prefix", Prompt::kSingleKey, "-", "c", "\x1bx"},
        PasteCase{"the command prompt, a paste that holds ctrl/C, ctrl/Z and ctrl/\\", Prompt::kSingleKey, "",
                  "\x03x\x1a\x1c\x03", "x"},
        PasteCase{"D's question, a paste that holds ctrl/C", Prompt::kSingleKey, "d", "\x03y", "nx"},
        PasteCase{"D's question", Prompt::kSingleKey, "d", "y", "nx"},
        PasteCase{"E's choice of tagged or untagged files", Prompt::kSingleKey, "e", "uy", "ax"},
        PasteCase{"E's question whether to ask", Prompt::kSingleKey, "eu", "n", "ax"},
        PasteCase{"E's question for a file", Prompt::kSingleKey, "euy", "y", "ax"},
        PasteCase{"C's overwrite question", Prompt::kSingleKey, "cd:\r", "y", "nx"},
        PasteCase{"-O's question whether to replace the list file", Prompt::kSingleKey, "t-od:list.txt\r", "y",
                  "nx"},
        PasteCase{"a view, which a key would end", Prompt::kSingleKey, "  v", "\r", "x"},
        PasteCase{"[More] of a view with paging", Prompt::kSingleKey, "  -v", "\x1b", " x"},
        PasteCase{"[More] of a dump with paging", Prompt::kSingleKey, "  -h", "\r", " x"},
        PasteCase{"the settings menu", Prompt::kSingleKey, "=", "z", "qx"},
        // Lines: the paste's characters without its line ends; the user's Enter ends the line.
        PasteCase{"C's target", Prompt::kLine, "c", "b:\r\n", "\rx"},
        PasteCase{"-C's new name", Prompt::kLine, "-c", "COPY.TXT\r", "\rx"},
        PasteCase{"-C's new name, a paste that holds ctrl/C", Prompt::kLine, "-c", "CO\x03PY.TXT\x03", "\rx"},
        PasteCase{"R's new name", Prompt::kLine, "r", "new.txt\n", "\rx"},
        PasteCase{"R's patterns", Prompt::kLine, "r*\r", "*.TXT\t", "\r*.OLD\rnnnx"},
        PasteCase{"J's name", Prompt::kLine, "j", "LONG\r\n", "\rx"},
        PasteCase{"L's file spec", Prompt::kLine, "l", "*.DAT\r", "\rx"},
        PasteCase{"Z's directory", Prompt::kLine, "z", "SUB\r", "\rx"},
        PasteCase{"F's drive", Prompt::kLine, "f", "b\r", "\rx"},
        PasteCase{"W's pattern", Prompt::kLine, "w", "*.TXT\r\n", "\rx"},
        PasteCase{"-O's list file", Prompt::kLine, "t-o", "b:list.txt\r", "\rx"},
        PasteCase{"a line that the paste does not fill", Prompt::kLine, "j", "LO", "NG\rx"},
        PasteCase{"a line with an edit after the paste", Prompt::kLine, "j", "LONGX", "\b\rx"}));

// A key pauses a view and the next key goes on; a paste in the pause neither resumes nor ends
// it.
TEST(PasteInAPauseTest, APasteNeitherResumesNorEndsAPausedView) {
  std::string expected;
  {
    PasteSession typed;
    typed.PressDuring(pc::HostCall::kRead, 2, "p", "gx");
    expected = typed.Run("    v");
  }
  for (When when : {When::kBefore, When::kWhileWaiting}) {
    PasteSession pasted;
    pasted.machine.files.BeforeCall(
        pc::HostCall::kRead,
        [&pasted, when] {
          pasted.machine.TypeAhead("p");
          if (when == When::kBefore)
            pasted.machine.Paste("\r");
          else
            pasted.machine.PasteWhenAsked("\r");
          pasted.machine.TypeWhenAsked("gx");
        },
        2);
    EXPECT_EQ(pasted.Run("    v"), expected) << (when == When::kBefore ? "before" : "while waiting");
  }
}

// The paste that used to delete a file: D, then a pasted Y while FENOX waits at the question.
TEST(PasteInAPauseTest, DThenAPastedYDeletesNothing) {
  PasteSession fenox;
  fenox.StartDos("C=;B=floppy;D=backup", "work");
  fenox.machine.TypeWhenAsked("d");
  fenox.machine.PasteWhenAsked("y");
  const std::string out = fenox.Run("nx");
  EXPECT_TRUE(fenox.disk.Exists("work/a.txt"));
  EXPECT_NE(out.find("D]elete file? "), std::string::npos) << out;
  EXPECT_EQ(out.find("YES"), std::string::npos) << out;
}

}  // namespace
