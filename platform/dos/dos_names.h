// DOS's 8.3 names: which host names are valid DOS names as they stand, the stable aliases
// `NAME~N.EXT` of all the others, and the components of DOS paths as programs write them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dos {

// A name field character that DOS allows (upper case letters, digits, and ! # $ % & ' ( ) -
// @ ^ _ ` { } ~). Lower-case letters count too: DOS upper-cases them.
bool IsNameCharacter(uint8_t c);

// The DOS name of a host name when the upper-cased host name is a valid 8.3 name, such as
// README.TXT for "readme.txt"; empty otherwise.
std::string ValidShortName(std::string_view hostName);

// The alias of a host name with number `n`: blanks removed, leading dots dropped, every
// character DOS forbids (a second dot included) replaced by '_', the name cut so that it and
// "~N" fill at most 8 places, the first three characters after the last dot as extension.
std::string AliasName(std::string_view hostName, int n);

// The aliases that one directory hands out: for a host name, the alias with the smallest
// number that `claim` takes. `claim` takes an alias that no name holds and none has held in the
// run, and answers true; for any other it answers false. So each alias prefix counts on from
// where it stopped, and a directory of many names that share a stem costs one step per name.
class AliasNumbers {
 public:
  using Claim = std::function<bool(const std::string& alias)>;
  // Empty only when all the numbers an alias can carry are taken.
  std::string Next(std::string_view hostName, const Claim& claim);
  void Clear() {
    next_.clear();
    recent_ = Recent{};
  }

 private:
  // By the prefix, extension and digit count that its aliases share: the next number to try,
  // and for the six-place prefix, the digit count its aliases have come to.
  struct Counter {
    int next = 0;
    int digits = 1;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, Counter, KeyHash, std::equal_to<>> next_;
  // The prefix asked for last and its counters, since names of one stem come one after another.
  struct Recent {
    std::string base, extension;
    Counter* first = nullptr;    // of the six-place prefix; none: no counter yet
    Counter* counter = nullptr;  // of the digit count its last alias had
    int digits = 0;
  };
  Recent recent_;
};

// One component of a DOS path, read as DOS reads it.
struct DosName {
  std::string field;  // upper case, "NAME.EXT" or "NAME", the blank fill removed
  std::string given;  // the same in the letter case the program wrote it
  bool wildcard = false;  // holds '*' or '?'
};

enum class NameVerdict {
  kValid,
  kForbidden,  // empty, a character DOS forbids (a blank inside included), a second dot
};

// Reads a component such as "readme  .txt": blanks at the end of the name or the extension
// are the fill of the 8.3 fields and are dropped; a name longer than 8 or an extension longer
// than 3 is cut, as DOS cuts it. Wildcards are kept and flagged.
NameVerdict ParseDosName(std::string_view component, DosName& name);

// The 11-place search template of a name ("*.TXT" is "????????TXT"): '*' fills the rest of
// its field with '?', the fields are padded with blanks.
std::string SearchTemplate(const DosName& name);

// True when the DOS name `shortName` (such as "FOO.TXT") matches an 11-place template: '?'
// matches any character and the blank fill, every other place must be equal.
bool MatchesTemplate(std::string_view shortName, std::string_view searchTemplate);

}  // namespace dos
