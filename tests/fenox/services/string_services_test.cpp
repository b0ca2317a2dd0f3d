// The string routines of paths and names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fenox/services/string_services.h"

namespace {

struct StringCase {
  const char* input;
  const char* expected;
};

// Prints the input quoted and escaped, so blanks and backslashes can be told apart in test names.
void PrintTo(const StringCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.input)); }

class AddBackslashTest : public ::testing::TestWithParam<StringCase> {};
// The path is changed in place, so the input is first copied into a string. A path that already
// ends in a backslash stays as it is, so calling it twice does no harm.
TEST_P(AddBackslashTest, EndsThePathWithOneBackslash) {
  std::string path = GetParam().input;
  AddBackslash(path);
  EXPECT_EQ(path, GetParam().expected) << GetParam().input;
}
INSTANTIATE_TEST_SUITE_P(Paths, AddBackslashTest,
                         ::testing::Values(StringCase{"C:", "C:\\"}, StringCase{"C:\\", "C:\\"},
                                           StringCase{"C:\\SUB", "C:\\SUB\\"}, StringCase{"", "\\"}));

class SqueezeBlanksTest : public ::testing::TestWithParam<StringCase> {};
// Blanks go from everywhere, not just the ends: README  .TXT closes up to README.TXT. The dot
// stays even when no extension follows it.
TEST_P(SqueezeBlanksTest, RemovesEveryBlank) {
  std::string text = GetParam().input;
  SqueezeBlanks(text);
  EXPECT_EQ(text, GetParam().expected) << GetParam().input;
}
INSTANTIATE_TEST_SUITE_P(Names, SqueezeBlanksTest,
                         ::testing::Values(StringCase{"README  .TXT", "README.TXT"},
                                           StringCase{"README  .   ", "README."},
                                           StringCase{" a b ", "ab"}, StringCase{"", ""}));

// \xE4 and \xC4 differ by 0x20, as a and A do, so a conversion not limited to the ASCII letters
// could change them.
TEST(LetterCaseTest, ConvertsOnlyTheAsciiLetters) {
  std::string text = "aZ09-\xE4\xC4~";
  UpperCase(text);
  EXPECT_EQ(text, "AZ09-\xE4\xC4~");
  LowerCase(text);
  EXPECT_EQ(text, "az09-\xE4\xC4~");
}

}  // namespace
