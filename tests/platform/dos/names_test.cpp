/*
 * Checks how host file names become DOS 8.3 names and how names typed in DOS form are read back,
 * using strings alone and no disk. ValidShortName and AliasName are tried on single names,
 * AssignShortNames on whole directories, where the order of the input decides who gets which
 * number. ParseDosName turns typed text into a DosName, which SearchTemplate then makes into the
 * pattern that MatchesTemplate compares with a finished short name. Table loops add the input to
 * the failure message, since a failing row can't be told from the line.
 */
#include "platform/dos/dos_names.h"
#include "platform/testing/hooks.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

// Fifteen punctuation characters in a row fail because they exceed eight places; eleven of the
// same characters split as eight, a dot and three pass. Lower case is no obstacle, as the answer
// is in upper case.
TEST(DosNames, AHostNameIsShownAsItIsOnlyWhenItIsAValid83Name) {
  struct Case {
    const char* host;
    const char* shown;  // empty: needs an alias
  } cases[] = {
      {"readme.txt", "README.TXT"}, {"README.TXT", "README.TXT"}, {"a", "A"},
      {"12345678.123", "12345678.123"}, {"fo~1.c", "FO~1.C"}, {"$!#%&'()-@^_`{}", ""},
      {"$!#%&'().-@^", "$!#%&'().-@^"}, {"123456789", ""}, {"name.text", ""},
      {"two.dots.txt", ""}, {"with blank", ""}, {".profile", ""}, {"trailing.", ""},
      {"a+b", ""}, {"a,b", ""}, {"a;b", ""}, {"a=b", ""}, {"a[b]", ""}, {"caf\xc3\xa9", ""},
      {"tab\t", ""}, {"q?", ""}, {"star*", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidShortName(c.host), c.shown) << "host name \"" << c.host << "\"";
}

// Blanks and leading dots vanish, while other unusable characters and inner dots become
// underscores: a+b,c;d=e[f]g cleans to A_B_C_D_E_F_G and is cut to A_B_C_. The two bytes of the
// accented letter give one underscore. The number takes places from the stem, so ~10 leaves five
// letters and ~123456 leaves one. A name with nothing left gets a lone underscore as its stem.
TEST(DosNames, AnAliasCleansTheNameKeepsSixPlacesAndTheFirstThreeOfTheLastExtension) {
  struct Case {
    const char* host;
    int n;
    const char* alias;
  } cases[] = {
      {"longfilename.text", 1, "LONGFI~1.TEX"},
      {"my file.txt", 1, "MYFILE~1.TXT"},
      {"a+b,c;d=e[f]g.txt", 2, "A_B_C_~2.TXT"},
      {"archive.tar.gz", 1, "ARCHIV~1.GZ"},
      {"two.dots.txt", 1, "TWO_DO~1.TXT"},
      {".profile", 1, "PROFIL~1"},
      {".hidden.cfg", 1, "HIDDEN~1.CFG"},
      {"caf\xc3\xa9.txt", 1, "CAF_~1.TXT"},
      {"readme.txt", 1, "README~1.TXT"},
      {"longfilename", 10, "LONGF~10"},
      {"longfilename", 123456, "L~123456"},
      {"   ", 1, "_~1"},
      {"...", 1, "_~1"},
  };
  // The readme.txt row shows that an alias is built even for a name that would be valid as it
  // stands.
  for (const Case& c : cases)
    EXPECT_EQ(AliasName(c.host, c.n), c.alias) << "host name \"" << c.host << "\" number " << c.n;
}

TEST(DosNames, NamesOfOneDirectoryAreStableAndUnique) {
  // Sorted host order: the first of two names that clash keeps the plain name.
  std::vector<std::string> host = {"README.TXT", "long file one.txt", "long file two.txt", "readme.txt",
                                   "LONGFI~1.TXT", "sub"};
  // Byte order puts upper case before lower case, so README.TXT comes ahead of readme.txt and wins
  // the plain name. AssignShortNames answers in the order of its input, which lets the loop below
  // pair the two lists by index.
  std::sort(host.begin(), host.end());
  std::vector<std::string> names = AssignShortNames(host);
  std::map<std::string, std::string> byHost;
  for (std::size_t i = 0; i < host.size(); ++i) byHost[host[i]] = names[i];
  EXPECT_EQ(byHost["README.TXT"], "README.TXT");
  EXPECT_EQ(byHost["readme.txt"], "README~1.TXT");
  EXPECT_EQ(byHost["LONGFI~1.TXT"], "LONGFI~1.TXT");  // a real name wins over an alias
  EXPECT_EQ(byHost["long file one.txt"], "LONGFI~2.TXT");
  EXPECT_EQ(byHost["long file two.txt"], "LONGFI~3.TXT");
  EXPECT_EQ(byHost["sub"], "SUB");
  EXPECT_EQ(AssignShortNames(host), names);
}

// The numbers start at 1, so index 9 holds ~10 and index 1999 holds ~2000, whose five characters
// leave three for LIB.
TEST(DosNames, ManySimilarLongNamesGetConsecutiveNumbers) {
  std::vector<std::string> host;
  for (int i = 0; i < 2000; ++i) host.push_back("library-part-" + std::to_string(10000 + i) + ".object");
  std::vector<std::string> names = AssignShortNames(host);
  EXPECT_EQ(names[0], "LIBRAR~1.OBJ");
  EXPECT_EQ(names[9], "LIBRA~10.OBJ");
  EXPECT_EQ(names[1999], "LIB~2000.OBJ");
  // A set drops duplicates, so equal sizes mean that no two files share a name.
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
}

// Blanks are accepted as padding at the end of the stem or extension but not before or between
// letters. Overlong parts are cut, not refused: verylongname.text becomes VERYLONG.TEX. The field
// is in upper case, while the given form keeps the case that was typed.
TEST(DosNames, APathComponentIsReadAsDosReadsIt) {
  struct Case {
    const char* component;
    NameVerdict verdict;
    const char* field;
    const char* given;
    bool wildcard;
  } cases[] = {
      {"readme.txt", NameVerdict::kValid, "README.TXT", "readme.txt", false},
      {"README  .TXT", NameVerdict::kValid, "README.TXT", "README.TXT", false},
      {"SUB     .   ", NameVerdict::kValid, "SUB", "SUB", false},
      {"SUB.", NameVerdict::kValid, "SUB", "SUB", false},
      {"verylongname.text", NameVerdict::kValid, "VERYLONG.TEX", "verylong.tex", false},
      {"*.TXT", NameVerdict::kValid, "*.TXT", "*.TXT", true},
      {"FOO?.C", NameVerdict::kValid, "FOO?.C", "FOO?.C", true},
      {"RE ADME.TXT", NameVerdict::kForbidden, "", "", false},
      {" README", NameVerdict::kForbidden, "", "", false},
      {"A.B.C", NameVerdict::kForbidden, "", "", false},
      {".TXT", NameVerdict::kForbidden, "", "", false},
      {"", NameVerdict::kForbidden, "", "", false},
      {"A+B", NameVerdict::kForbidden, "", "", false},
      {"A|B", NameVerdict::kForbidden, "", "", false},
      {"A\"B", NameVerdict::kForbidden, "", "", false},
      {"CAF\x82", NameVerdict::kForbidden, "", "", false},
  };
  for (const Case& c : cases) {
    DosName name;
    NameVerdict verdict = ParseDosName(c.component, name);
    EXPECT_EQ(verdict, c.verdict) << "component \"" << c.component << "\"";
    // After a refusal the content of the name is left unchecked, so the empty strings in those
    // rows promise nothing about it.
    if (verdict != NameVerdict::kValid) continue;
    EXPECT_EQ(name.field, c.field) << "component \"" << c.component << "\"";
    EXPECT_EQ(name.given, c.given) << "component \"" << c.component << "\"";
    EXPECT_EQ(name.wildcard, c.wildcard) << "component \"" << c.component << "\"";
  }
}

// A star covers the rest of its part and whatever follows it there is ignored, so F*X.* matches
// FAB.C. A question mark also matches an unused place: FOO?.TXT takes FOO.TXT and FOOD.TXT, but
// not the five letters of FOODS.TXT. A pattern without a dot asks for an empty extension.
TEST(DosNames, WildcardsMatchAsDosMatchesThemOn83Names) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "FOO.TXT", true},     {"*.*", "SUB", true},         {"*", "SUB", true},
      {"*", "FOO.TXT", false},      {"*.", "SUB", true},          {"*.TXT", "FOO.TXT", true},
      {"*.TXT", "FOO.TX", false},   {"F*.T*", "FOO.TXT", true},   {"F*X.*", "FAB.C", true},
      {"FOO?.TXT", "FOO.TXT", true}, {"FOO?.TXT", "FOOD.TXT", true}, {"FOO?.TXT", "FOODS.TXT", false},
      {"?.*", "A.B", true},         {"?.*", "AB.C", false},       {"*.?", "A.B", true},
      {"*.?", "A", true},           {"*.?", "A.BC", false},       {"readme.txt", "README.TXT", true},
      {"????????.???", "X", true},
  };
  for (const Case& c : cases) {
    DosName pattern;
    // A pattern that fails to parse would make the comparison below meaningless, so the test stops
    // here.
    ASSERT_EQ(ParseDosName(c.pattern, pattern), NameVerdict::kValid) << c.pattern;
    EXPECT_EQ(MatchesTemplate(c.name, SearchTemplate(pattern)), c.matches)
        << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
  }
}

}  // namespace
}  // namespace dos
