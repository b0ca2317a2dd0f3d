// The names of one directory over a run: the first read, then entries that come and go, by the
// program's own hand or from outside. A name once shown keeps meaning the same host file.
#include "platform/dos/internal/name_table.h"
#include "platform/testing/hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace dos {
namespace {

using Names = std::map<std::string, std::string>;  // host name -> DOS name

// The entries keep the order of the argument and all have the regular type, even for a name like
// "sub", so callers can hand Merge an unsorted listing and test names alone.
std::vector<pc::HostListedEntry> Listing(const std::vector<std::string>& hostNames) {
  std::vector<pc::HostListedEntry> listing;
  for (const std::string& name : hostNames) listing.push_back({name, pc::HostEntryType::kRegular});
  return listing;
}

// The present entries and their names.
Names NamesOf(const NameTable& table) {
  Names names;
  // Entries whose file has gone stay in the table with their name, so they are skipped here.
  // Keying by host name makes the comparison independent of the order of the entries.
  for (std::size_t i = 0; i < table.Size(); ++i)
    if (table.At(i).present) names[table.At(i).hostName] = table.At(i).shortName;
  return names;
}

// AssignShortNames is the reference for a first read. It gets a sorted list, while Merge gets the
// names unsorted, so the index-by-index comparison holds only if the table sorts them itself. The
// list mixes case twins, two long names with one stem, a host name already spelled like their
// alias, a leading dot and a non-ASCII letter.
TEST(NameTable, TheFirstReadNamesADirectoryAsAssignShortNamesDoes) {
  std::vector<std::string> host = {"README.TXT",   "readme.txt", "long file one.txt", "long file two.txt",
                                   "LONGFI~1.TXT", "sub",        ".profile",          "caf\xc3\xa9.txt"};
  NameTable table;
  table.Merge(Listing(host));
  std::sort(host.begin(), host.end());
  std::vector<std::string> expected = AssignShortNames(host);
  ASSERT_EQ(table.Size(), host.size());
  for (std::size_t i = 0; i < host.size(); ++i) {
    EXPECT_EQ(table.At(i).hostName, host[i]) << "the entries are in sorted order of host names";
    EXPECT_EQ(table.At(i).shortName, expected[i]) << host[i];
    // Comparing addresses, not contents, shows that both lookups lead to the one entry stored in
    // the table.
    EXPECT_EQ(table.FindShort(expected[i]), &table.At(i)) << expected[i];
    EXPECT_EQ(table.FindHost(host[i]), &table.At(i)) << host[i];
  }
}

// One step of a directory's life.
struct Step {
  // The kind decides how names is read: a listing replaces the whole view of the directory, while
  // the other two change a single entry.
  enum Kind { kListed, kMade, kRemoved } kind;
  std::vector<std::string> names;  // kListed: the host's names now; kMade: host name, DOS name; kRemoved: DOS name
};

// The expected and gone maps run in opposite directions. Present entries are looked up by host
// name, gone ones by the DOS name that must still lead to them.
struct LifeCase {
  const char* what;
  std::vector<std::string> first;  // the host names at the first read
  std::vector<Step> steps;
  Names expected;  // every present entry's name at the end
  Names gone;      // DOS name -> the host name it still means, whose file is gone
};
// Puts the sentence that describes the case into the test output in place of a dump of the struct.
void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.what; }

class NameTableLife : public ::testing::TestWithParam<LifeCase> {};

// Plays the steps on one table and checks only the end state, first as a whole and then through
// the lookups. Names given by an early step therefore have to survive the later ones.
TEST_P(NameTableLife, NamesStayWithTheirEntries) {
  const LifeCase& c = GetParam();
  NameTable table;
  table.Merge(Listing(c.first));
  for (const Step& step : c.steps) {
    // A listing is complete: a host name missing from it counts as gone, so an empty list leaves
    // no entry present.
    if (step.kind == Step::kListed) table.Merge(Listing(step.names));
    // Needs both names in the step, as the second is read without a check. The outcome of the call
    // is not looked at here. Where the DOS name belongs to another host file, the case shows the
    // refusal by expecting no new entry at the end.
    if (step.kind == Step::kMade) table.Add(step.names[0], step.names[1], pc::HostEntryType::kRegular);
    if (step.kind == Step::kRemoved) table.Remove(step.names[0]);
  }
  // Comparing the whole map also catches an entry that is present but should not be.
  EXPECT_EQ(NamesOf(table), c.expected);
  for (const auto& [host, name] : c.expected) {
    // Asserted, not just expected, because the next line dereferences the result.
    ASSERT_NE(table.FindShort(name), nullptr) << name;
    EXPECT_EQ(table.FindShort(name)->hostName, host) << name;
  }
  for (const auto& [name, host] : c.gone) {
    const DirectoryEntry* entry = table.FindShort(name);
    ASSERT_NE(entry, nullptr) << name << " is still bound";
    EXPECT_EQ(entry->hostName, host) << name;
    EXPECT_FALSE(entry->present) << name;
    // The gone entry must be one and the same by either name. That is what lets a file that comes
    // back under its host name pick up its old DOS name.
    EXPECT_EQ(table.FindHost(host), entry) << host;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NameTableLife,
    ::testing::Values(
        LifeCase{"a case twin keeps its alias when the plain name's file goes",
                 {"T.TXT", "t.txt"},
                 {{Step::kRemoved, {"T.TXT"}}},
                 {{"t.txt", "T~1.TXT"}},
                 {{"T.TXT", "T.TXT"}}},
        LifeCase{"a file made again under the name it held is that entry again",
                 {"T.TXT", "t.txt"},
                 {{Step::kRemoved, {"T.TXT"}}, {Step::kMade, {"T.TXT", "T.TXT"}}},
                 {{"T.TXT", "T.TXT"}, {"t.txt", "T~1.TXT"}},
                 {}},
        LifeCase{"a deleted alias keeps meaning its file: the next long name does not get it",
                 {"longreport1.txt", "longreport2.txt"},
                 {{Step::kRemoved, {"LONGRE~1.TXT"}}, {Step::kListed, {"longreport2.txt", "longreport3.txt"}}},
                 {{"longreport2.txt", "LONGRE~2.TXT"}, {"longreport3.txt", "LONGRE~3.TXT"}},
                 {{"LONGRE~1.TXT", "longreport1.txt"}}},
        LifeCase{"a file removed from outside keeps its alias and has it again when it comes back",
                 {"longreport1.txt", "longreport2.txt", "longreport3.txt"},
                 {{Step::kListed, {"longreport2.txt", "longreport3.txt"}},
                  {Step::kListed, {"longreport0.txt", "longreport2.txt", "longreport3.txt"}},
                  {Step::kListed, {"longreport0.txt", "longreport1.txt", "longreport2.txt", "longreport3.txt"}}},
                 {{"longreport0.txt", "LONGRE~4.TXT"}, {"longreport1.txt", "LONGRE~1.TXT"},
                  {"longreport2.txt", "LONGRE~2.TXT"}, {"longreport3.txt", "LONGRE~3.TXT"}},
                 {}},
        LifeCase{"a rename from outside is one name going and one coming",
                 {"first long name.txt", "second long name.txt"},
                 {{Step::kListed, {"renamed long name.txt", "second long name.txt"}}},
                 {{"renamed long name.txt", "RENAME~1.TXT"}, {"second long name.txt", "SECOND~1.TXT"}},
                 {{"FIRSTL~1.TXT", "first long name.txt"}}},
        LifeCase{"a directory replaced by one with some of its files keeps their names",
                 {"longrecord.txt", "longreport.txt"},
                 {{Step::kListed, {"longreport.txt"}}},
                 {{"longreport.txt", "LONGRE~2.TXT"}},
                 {{"LONGRE~1.TXT", "longrecord.txt"}}},
        LifeCase{"a new name takes its plain form when no host name holds it",
                 {"long file name.txt"},
                 {{Step::kListed, {"long file name.txt", "new.txt", "Other.Dat"}}},
                 {{"long file name.txt", "LONGFI~1.TXT"}, {"new.txt", "NEW.TXT"}, {"Other.Dat", "OTHER.DAT"}},
                 {}},
        LifeCase{"a new case twin never takes the name of the file already shown",
                 {"readme.txt"},
                 {{Step::kListed, {"README.TXT", "readme.txt"}}},
                 {{"README.TXT", "README~1.TXT"}, {"readme.txt", "README.TXT"}},
                 {}},
        LifeCase{"nor the name of a file that has gone",
                 {"readme.txt"},
                 {{Step::kListed, {}}, {Step::kListed, {"README.TXT"}}},
                 {{"README.TXT", "README~1.TXT"}},
                 {{"README.TXT", "readme.txt"}}},
        LifeCase{"a host name spelled like an alias that a gone file holds is given another alias",
                 {"long name.txt", "other.txt"},
                 {{Step::kRemoved, {"LONGNA~1.TXT"}}, {Step::kListed, {"LONGNA~1.TXT", "other.txt"}}},
                 {{"LONGNA~1.TXT", "LONGNA~2.TXT"}, {"other.txt", "OTHER.TXT"}},
                 {{"LONGNA~1.TXT", "long name.txt"}}},
        LifeCase{"the program cannot make a file under a name that means another",
                 {"long name.txt"},
                 {{Step::kRemoved, {"LONGNA~1.TXT"}}, {Step::kMade, {"LONGNA~1.TXT", "LONGNA~1.TXT"}}},
                 {},
                 {{"LONGNA~1.TXT", "long name.txt"}}},
        LifeCase{"entries the program makes and removes go into the table as they are",
                 {"a.txt"},
                 {{Step::kMade, {"b.txt", "B.TXT"}}, {Step::kMade, {"C.Txt", "C.TXT"}}, {Step::kRemoved, {"A.TXT"}},
                  {Step::kListed, {"C.Txt", "b.txt"}}},
                 {{"C.Txt", "C.TXT"}, {"b.txt", "B.TXT"}},
                 {{"A.TXT", "a.txt"}}}));

// The names are added out of order around the listed b and d, so Add must insert at the sorted
// place, at the front, in the middle and at the end.
TEST(NameTable, EntriesMadeByTheProgramAreWalkedInSortedOrder) {
  NameTable table;
  table.Merge(Listing({"b", "d"}));
  // The DOS name is the one letter in upper case, for example 'e' - 'a' + 'A' gives "E".
  for (std::string name : {"e", "a", "c"}) table.Add(name, std::string(1, static_cast<char>(name[0] - 'a' + 'A')),
                                                       pc::HostEntryType::kRegular);
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < table.Size(); ++i) walked.push_back(table.At(i).hostName);
  EXPECT_EQ(walked, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // UpperBound gives the index of the first entry that sorts after the argument, whether or not
  // the argument is in the table: past b at index 1 is 2, the empty string comes before
  // everything, and past z is the table's size.
  EXPECT_EQ(table.UpperBound("b"), 2u);
  EXPECT_EQ(table.UpperBound(""), 0u);
  EXPECT_EQ(table.UpperBound("z"), 5u);
}

// Names are given as lookups ask for them: whatever is asked first, and by which lookup, every
// entry gets the name that naming the whole first read gives it.
TEST(NameTable, LookupsInAnyOrderGiveTheNamesOfTheWholeRead) {
  std::vector<std::string> host;
  for (const char* name : {"README.TXT", "readme.txt", "ReadMe.Txt", "LONGRE~1.TXT", "a", "A", "sub", "caf\xc3\xa9.txt",
                           "NOTES~1.TXT", "notes one.txt", "notes two.txt", "x.y.z"})
    host.push_back(name);
  // Thirty names on one stem need more aliases than single digits offer, and LONGRE~1.TXT in the
  // list above is itself a host name, so one of those numbers is already taken.
  for (int i = 0; i < 30; ++i) host.push_back("long report " + std::to_string(i) + ".txt");
  std::vector<std::string> sorted = host;
  std::sort(sorted.begin(), sorted.end());
  // Index i means the same file in sorted, in expected and in the table, since all three follow
  // the sorted host names.
  const std::vector<std::string> expected = AssignShortNames(sorted);
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> listed = host;
    std::shuffle(listed.begin(), listed.end(), random);
    // A new table for each round, because names handed out in an earlier round would stay and hide
    // an effect of the lookup order.
    NameTable table;
    table.Merge(Listing(listed));
    std::vector<std::size_t> order(sorted.size());
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i : order) {
      const DirectoryEntry* entry = nullptr;
      switch (random() % 4) {
        case 0: entry = table.FindShort(expected[i]); break;
        case 1: entry = table.FindHost(sorted[i]); break;
        case 2: entry = table.FindPresentIgnoringCase(sorted[i]); break;
        // The plain form of a host name may belong to a twin or to nobody. readme.txt gives
        // README.TXT, which is the name of the file README.TXT.
        case 3: entry = table.FindShort(ValidShortName(sorted[i])); break;
      }
      // The last two lookups can rightly find a twin or nothing. They have still done their work
      // of stirring the order in which names are given, and the entry meant is then fetched by its
      // host name.
      if (entry == nullptr || entry->hostName != sorted[i]) entry = table.FindHost(sorted[i]);
      ASSERT_NE(entry, nullptr) << sorted[i];
      EXPECT_EQ(entry->shortName, expected[i]) << sorted[i] << " in round " << round;
    }
    // A second pass after all lookups, to show that naming later entries did not alter a name
    // given before.
    for (std::size_t i = 0; i < table.Size(); ++i) EXPECT_EQ(table.At(i).shortName, expected[i]) << sorted[i];
  }
}

TEST(NameTable, AHostNameGivenANameKeepsItAndTakesNoOneElses) {
  NameTable table;
  table.Merge(Listing({"long report 2025.txt", "Notes.txt", "LONGRE~2.TXT"}));
  // Given while nothing is named yet: a plain name no host name holds, and one a case twin holds.
  const DirectoryEntry* plain = table.Give("other.txt");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->shortName, "OTHER.TXT");
  EXPECT_FALSE(plain->present) << "no file holds it yet";
  // Differs from the listed Notes.txt only in case. That file has a claim to the plain name
  // although nobody has asked for it yet, so the twin gets an alias.
  const DirectoryEntry* twin = table.Give("NOTES.TXT");
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->shortName, "NOTES~1.TXT");
  const DirectoryEntry* alias = table.Give("long report 2024.txt");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->shortName, "LONGRE~3.TXT") << "past the alias of the 2025 report and the file named like ~2";
  // Asked for only now, after the 2024 report was given its name. The listed file still has ~1,
  // even though 2024 sorts before 2025.
  EXPECT_EQ(table.FindShort("LONGRE~1.TXT")->hostName, "long report 2025.txt");
  EXPECT_EQ(table.FindShort("NOTES.TXT")->hostName, "Notes.txt");
  EXPECT_EQ(table.FindHost("other.txt")->shortName, "OTHER.TXT");
  // Read again: the given names stay, whether their files came or not.
  table.Merge(Listing({"long report 2025.txt", "Notes.txt", "LONGRE~2.TXT", "long report 2024.txt"}));
  // The second listing holds the 2024 report but not other.txt, so one given entry becomes present
  // and the other stays without a file, both under their names.
  EXPECT_EQ(table.FindShort("LONGRE~3.TXT")->hostName, "long report 2024.txt");
  EXPECT_TRUE(table.FindShort("LONGRE~3.TXT")->present);
  EXPECT_FALSE(table.FindShort("OTHER.TXT")->present);
  EXPECT_EQ(table.Give("new long name.txt")->shortName, "NEWLON~1.TXT");
}

TEST(NameTable, AGoneEntryTakesTheHostNameGivenInsteadOfOneRefused) {
  NameTable table;
  table.Merge(Listing({"b.txt", "d.txt"}));
  const std::string refused = "what: a name.txt";
  const DirectoryEntry* given = table.Give(refused);
  ASSERT_NE(given, nullptr);
  // Copied out of the entry, so the checks below do not depend on the pointer after the table has
  // changed.
  const std::string name = given->shortName;
  EXPECT_FALSE(table.RenameGone("B.TXT", "x.txt")) << "a present entry keeps its host name";
  EXPECT_FALSE(table.RenameGone(name, "d.txt")) << "another entry has that host name";
  // Works after the two refusals above, which must have left the entry as it was. From here its
  // host name and DOS name are the same string.
  ASSERT_TRUE(table.RenameGone(name, name));
  EXPECT_EQ(table.FindHost(refused), nullptr);
  ASSERT_NE(table.FindHost(name), nullptr);
  EXPECT_EQ(table.FindHost(name)->shortName, name);
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < table.Size(); ++i) walked.push_back(table.At(i).hostName);
  // The entry has moved with its new host name: "what: a name.txt" sorted after d.txt, while its
  // upper-case DOS name sorts before b.txt.
  EXPECT_EQ(walked, (std::vector<std::string>{name, "b.txt", "d.txt"}));
}

// Many long names that share stems, read in random order and changed at random: every DOS name
// means one host name only for the whole run, and a host name never changes its DOS name, even
// when it goes and comes back.
TEST(NameTable, UnderManyChangesEveryNameMeansOneHostNameForTheRun) {
  std::mt19937 random(14);
  std::vector<std::string> pool;
  // Gives 12 stems of 40 names, 480 in all. Names of one stem agree well past the eight characters
  // a DOS name has room for, and the four-letter extension does not fit either, so aliases are
  // needed throughout.
  for (int stem = 0; stem < 12; ++stem)
    for (int i = 0; i < 40; ++i) pool.push_back("stem" + std::string(1, static_cast<char>('a' + stem)) + "long" +
                                                std::to_string(i) + (i % 3 == 0 ? ".text" : ".dat"));
  NameTable table;
  std::map<std::string, std::string> nameOfHost;  // every host name ever present -> its DOS name
  std::map<std::string, std::string> hostOfName;  // every DOS name ever shown -> its host name
  for (int round = 0; round < 60; ++round) {
    // Leaves out about one name in three, so from round to round many entries go while others come
    // back.
    std::vector<std::string> listed;
    for (const std::string& name : pool)
      if (random() % 3 != 0) listed.push_back(name);
    std::shuffle(listed.begin(), listed.end(), random);
    table.Merge(Listing(listed));
    Names now = NamesOf(table);
    // The loop below looks only at entries that are present, so a listed file that got lost would
    // slip through without this count.
    ASSERT_EQ(now.size(), listed.size());
    for (const auto& [host, name] : now) {
      // On a key already known, emplace changes nothing and returns the older element, so the
      // comparison is with the name seen first. For a new host name it holds trivially.
      auto [byHost, newHost] = nameOfHost.emplace(host, name);
      EXPECT_EQ(byHost->second, name) << host << " changed its name";
      // The reverse direction catches an alias passed on from a file absent in this round, since
      // the map remembers names from earlier rounds.
      auto [byName, newName] = hostOfName.emplace(name, host);
      EXPECT_EQ(byName->second, host) << name << " came to mean another file";
    }
  }
}

}  // namespace
}  // namespace dos
