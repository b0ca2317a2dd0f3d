#include "platform/dos/dos_names.h"
#include "platform/pc/ascii.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace dos {
namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;
constexpr std::string_view kPunctuationAllowed = "!#$%&'()-@^_`{}~";

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), pc::AsciiUpper);
  return upper;
}

bool AllNameCharacters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsNameCharacter(static_cast<uint8_t>(c)); });
}

struct AliasParts {
  std::string base;       // at most the six places an alias keeps
  std::string extension;  // at most three
};

// Appends the characters of `text` as DOS may show them in an alias, up to `limit`: blanks are
// dropped, each UTF-8 sequence counts as one character, and every character DOS forbids
// becomes '_'.
void AppendClean(std::string_view text, std::size_t limit, std::string& out) {
  for (std::size_t i = 0; i < text.size() && out.size() < limit; ++i) {
    auto c = static_cast<uint8_t>(text[i]);
    if (c == ' ') continue;
    if (c >= 0x80) {
      while (i + 1 < text.size() && (static_cast<uint8_t>(text[i + 1]) & 0xC0) == 0x80) ++i;
      out.push_back('_');
    } else {
      out.push_back(IsNameCharacter(c) ? pc::AsciiUpper(static_cast<char>(c)) : '_');
    }
  }
}

// Blanks do not count, leading dots are dropped, and the extension is what follows the last dot.
AliasParts AliasPartsOf(std::string_view hostName) {
  std::size_t begin = 0;
  while (begin < hostName.size() && (hostName[begin] == '.' || hostName[begin] == ' ')) ++begin;
  std::size_t dot = hostName.rfind('.');
  if (dot != std::string_view::npos && dot < begin) dot = std::string_view::npos;
  AliasParts parts;
  std::string_view base = hostName.substr(begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
  AppendClean(base, kNameLength - 2, parts.base);
  if (dot != std::string_view::npos) AppendClean(hostName.substr(dot + 1), kExtensionLength, parts.extension);
  if (parts.base.empty()) parts.base = "_";
  return parts;
}

std::string AliasOf(const AliasParts& parts, int n) {
  char number[16] = {'~'};
  const std::size_t length = static_cast<std::size_t>(std::to_chars(number + 1, number + sizeof number, n).ptr - number);
  const std::size_t room = length < kNameLength ? kNameLength - length : 0;
  std::string alias;
  alias.reserve(kNameLength + 1 + kExtensionLength);
  alias.append(parts.base, 0, room);
  alias.append(number, length);
  if (!parts.extension.empty()) {
    alias.push_back('.');
    alias += parts.extension;
  }
  return alias;
}

// What the aliases of `digits` digits share: the places of the name they keep, the extension
// and the digit count, written into `buffer`.
std::string_view CounterKey(const AliasParts& parts, int digits, char (&buffer)[16]) {
  std::size_t length = 0;
  const std::size_t kept = std::min(parts.base.size(), kNameLength - 1 - static_cast<std::size_t>(digits));
  for (std::size_t i = 0; i < kept; ++i) buffer[length++] = parts.base[i];
  buffer[length++] = '/';
  for (char c : parts.extension) buffer[length++] = c;
  buffer[length++] = '/';
  buffer[length++] = static_cast<char>('0' + digits);
  return std::string_view(buffer, length);
}

// Pre: `text` holds no separator. Drops the blank fill at the end of a field.
std::string_view WithoutFill(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Checks one field of a DOS name and cuts it to its length; wildcards are allowed here.
NameVerdict CheckField(std::string_view field, std::size_t length, bool& wildcard, std::string& out) {
  for (char c : field) {
    if (c == '*' || c == '?')
      wildcard = true;
    else if (!IsNameCharacter(static_cast<uint8_t>(c)))
      return NameVerdict::kForbidden;
  }
  out = std::string(field.substr(0, length));
  return NameVerdict::kValid;
}

// One field of a search template: '*' fills the rest of it with '?'.
std::string TemplateField(std::string_view field, std::size_t length) {
  std::string out;
  for (char c : field) {
    if (out.size() == length) break;
    if (c == '*') {
      out.resize(length, '?');
      break;
    }
    out.push_back(pc::AsciiUpper(c));
  }
  out.resize(length, ' ');
  return out;
}

// "FOO.TXT" as its 11 places "FOO     TXT".
std::string ElevenPlaces(std::string_view shortName) {
  std::size_t dot = shortName.find('.');
  std::string places(shortName.substr(0, std::min(dot, shortName.size())));
  places.resize(kNameLength, ' ');
  std::string extension(dot == std::string_view::npos ? std::string_view{} : shortName.substr(dot + 1));
  extension.resize(kExtensionLength, ' ');
  return places + extension;
}

}  // namespace

bool IsNameCharacter(uint8_t c) {
  static const std::array<bool, 256> kAllowed = [] {
    std::array<bool, 256> allowed{};
    for (int c = 'A'; c <= 'Z'; ++c) allowed[static_cast<std::size_t>(c)] = allowed[static_cast<std::size_t>(c - 'A' + 'a')] = true;
    for (int c = '0'; c <= '9'; ++c) allowed[static_cast<std::size_t>(c)] = true;
    for (char c : kPunctuationAllowed) allowed[static_cast<uint8_t>(c)] = true;
    return allowed;
  }();
  return kAllowed[c];
}

std::string ValidShortName(std::string_view hostName) {
  std::size_t dot = hostName.find('.');
  std::string_view name = hostName.substr(0, std::min(dot, hostName.size()));
  std::string_view extension = dot == std::string_view::npos ? std::string_view{} : hostName.substr(dot + 1);
  if (name.empty() || name.size() > kNameLength || extension.size() > kExtensionLength) return {};
  if (dot != std::string_view::npos && extension.empty()) return {};  // "FOO." would show as FOO
  if (!AllNameCharacters(name) || !AllNameCharacters(extension)) return {};
  return UpperCase(hostName);
}

std::string AliasName(std::string_view hostName, int n) { return AliasOf(AliasPartsOf(hostName), n); }

std::string AliasNumbers::Next(std::string_view hostName, const Claim& claim) {
  AliasParts parts = AliasPartsOf(hostName);
  // Numbers of d digits leave 7 - d places of the name in front of "~N". All aliases with the
  // same places, extension and digit count compete for the same numbers, whatever the host
  // names behind them: they share one counter. The numbers a counter has passed stay taken for
  // the run, so the six-place prefix remembers the digit count its aliases have come to.
  const bool again = recent_.first != nullptr && parts.base == recent_.base && parts.extension == recent_.extension;
  char firstBuffer[16], buffer[16];
  const std::string_view firstKey = CounterKey(parts, 1, firstBuffer);
  Counter* first = recent_.first;
  if (!again) {
    auto found = next_.find(firstKey);
    first = found == next_.end() ? nullptr : &found->second;
  }
  int digits = first == nullptr ? 1 : first->digits;
  int low = 1;
  for (int d = 1; d < digits; ++d) low *= 10;
  for (; digits < static_cast<int>(kNameLength); ++digits, low *= 10) {
    const int high = low * 10 - 1;
    const std::string_view key = digits == 1 ? firstKey : CounterKey(parts, digits, buffer);
    Counter* counter = digits == 1 ? first : nullptr;
    if (digits > 1 && again && digits == recent_.digits) {
      counter = recent_.counter;
    } else if (digits > 1) {
      auto place = next_.find(key);
      if (place != next_.end()) counter = &place->second;
    }
    int n = counter == nullptr ? low : std::max(counter->next, low);
    std::string alias;
    while (n <= high && !claim(alias = AliasOf(parts, n))) ++n;
    // A prefix whose first try was free needs no counter until a second name asks for it.
    if (counter == nullptr && n != low) counter = &next_.try_emplace(std::string(key)).first->second;
    if (counter != nullptr) counter->next = n + 1;
    if (digits == 1) first = counter;
    if (n <= high) {
      if (digits > 1) first->digits = digits;
      recent_ = Recent{std::move(parts.base), std::move(parts.extension), first, counter, digits};
      return alias;
    }
  }
  return {};
}

NameVerdict ParseDosName(std::string_view component, DosName& name) {
  name = DosName{};
  std::size_t dot = component.find('.');
  std::string_view namePart = WithoutFill(component.substr(0, std::min(dot, component.size())));
  std::string_view extensionPart =
      dot == std::string_view::npos ? std::string_view{} : WithoutFill(component.substr(dot + 1));
  if (namePart.empty()) return NameVerdict::kForbidden;
  std::string base, extension;
  if (CheckField(namePart, kNameLength, name.wildcard, base) != NameVerdict::kValid ||
      CheckField(extensionPart, kExtensionLength, name.wildcard, extension) != NameVerdict::kValid)
    return NameVerdict::kForbidden;
  name.given = extension.empty() ? base : base + "." + extension;
  name.field = UpperCase(name.given);
  return NameVerdict::kValid;
}

std::string SearchTemplate(const DosName& name) {
  std::size_t dot = name.field.find('.');
  std::string_view field = name.field;
  std::string_view base = field.substr(0, std::min(dot, field.size()));
  std::string_view extension = dot == std::string_view::npos ? std::string_view{} : field.substr(dot + 1);
  return TemplateField(base, kNameLength) + TemplateField(extension, kExtensionLength);
}

bool MatchesTemplate(std::string_view shortName, std::string_view searchTemplate) {
  std::string places = ElevenPlaces(shortName);
  if (searchTemplate.size() != places.size()) return false;
  for (std::size_t i = 0; i < places.size(); ++i)
    if (searchTemplate[i] != '?' && searchTemplate[i] != places[i]) return false;
  return true;
}

}  // namespace dos
