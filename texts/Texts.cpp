/*
 * Maps text ids to catalogue lines. At compile time each folder enum's line table is placed in an
 * array at the index of its Catalogue part, and every lookup goes through Find, which gives null
 * for a key outside that array. Text and TextIn pick the English or Chinese column and TextIdName
 * the id's name, each empty for an unknown key. The build's language is fixed by the QX_LANG_ZH
 * macro.
 */
#include "texts/Texts.h"

#include <algorithm>
#include <array>
#include <span>

#include "texts/AppTexts.h"
#include "texts/ChipsTexts.h"
#include "texts/CommonTexts.h"
#include "texts/ImagesTexts.h"
#include "texts/ProgrammerTexts.h"
#include "texts/ProjectTexts.h"
#include "texts/SerialTexts.h"
#include "texts/WindowTexts.h"

namespace qx {
namespace {

using Lines = std::span<const CatalogueText>;

// A comma fold does one assignment per enum; a later enum with the same Part overwrites the
// earlier one's lines.
template <class... Ids>
constexpr std::array<Lines, kCatalogueCount> PartsOf() {
  std::array<Lines, kCatalogueCount> parts{};
  ((parts[static_cast<std::size_t>(TextIds<Ids>::Part)] = TextIds<Ids>::Lines), ...);
  return parts;
}

// Each part at its place. A part left out here, or two enums given one part, leaves a place
// empty and fails the build.
constexpr std::array<Lines, kCatalogueCount> kParts =
    PartsOf<CommonText, ImagesText, SerialText, ChipsText, ProgrammerText, ProjectText, AppText, WindowText>();
// A part whose .def file has no lines also leaves an empty span here and fails the build.
static_assert(std::ranges::none_of(kParts, [](Lines part) { return part.empty(); }));

// A default TextKey has Of == Count, so it fails the part check; an index at or past the part's
// line count fails too.
const CatalogueText* Find(TextKey id) {
  const auto part = static_cast<std::size_t>(id.Of);
  if (part >= kCatalogueCount || id.Index >= kParts[part].size()) return nullptr;
  return &kParts[part][id.Index];
}

}  // namespace

Language BuildLanguage() {
#if defined(QX_LANG_ZH)
  return Language::Chinese;
#else
  return Language::English;
#endif
}

std::string_view TextIn(Language lang, TextKey id) {
  const CatalogueText* line = Find(id);
  if (line == nullptr) return {};
  return lang == Language::Chinese ? line->Chinese : line->English;
}

std::string_view Text(TextKey id) { return TextIn(BuildLanguage(), id); }

std::string_view TextIdName(TextKey id) {
  const CatalogueText* line = Find(id);
  return line == nullptr ? std::string_view{} : line->Name;
}

// Keys come out in Catalogue order, Common first and Window last, each part's lines in its enum's
// order.
std::vector<TextKey> EveryText() {
  std::vector<TextKey> all;
  for (std::size_t part = 0; part < kCatalogueCount; ++part) {
    for (std::size_t i = 0; i < kParts[part].size(); ++i)
      all.emplace_back(static_cast<Catalogue>(part), static_cast<std::uint16_t>(i));
  }
  return all;
}

}  // namespace qx
