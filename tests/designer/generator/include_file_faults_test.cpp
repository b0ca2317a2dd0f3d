// An include file when the disk fails it: one that cannot be written whole (a full disk, a
// failing write, a refused create, a close or a replace that fails) keeps the old file as it
// was, leaves no temporary file and says "File not written.".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/common/designer_state.h"
#include "designer/generator/include_generator.h"
#include "tests/designer/save_faults.h"
#include "tests/loxtrim_test_support.h"

namespace {

using namespace loxtrim_test;

class IncludeFaultTest : public ::testing::TestWithParam<WriteFault> {};

TEST_P(IncludeFaultTest, AnIncludeFileThatCannotBeWrittenWholeKeepsTheOldOne) {
  LoadedDesign t;
  t.disk.MakeFile("SCREEN.INC", "old contents");
  GetParam().inject(t.d.machine.files);
  // The offered name, yes to replacing it, a procedure name, no overlay.
  t.Type(std::string(kEnter) + "yDemo" + kEnter + "n");
  MakeProcedures();
  EXPECT_EQ(t.disk.ReadBack("SCREEN.INC"), "old contents");
  EXPECT_EQ(t.disk.Names(), (std::vector<std::string>{"SCREEN.DAT", "SCREEN.INC"})) << "no temporary file is left";
  EXPECT_EQ(MessageLine(t.d.machine), "File not written.");
  EXPECT_FALSE(IncludeMade);
}

INSTANTIATE_TEST_SUITE_P(Faults, IncludeFaultTest, ::testing::ValuesIn(kWriteFaults));

}  // namespace
