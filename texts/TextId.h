#pragma once
// What a text id is. The catalogue has one part per folder, texts/catalogue/<folder>.def
// (app/ui's is app_window.def; common.def holds what folders that do not use each other
// share), each line QX_TEXT(Id, "English", "中文"). A folder's ids are its own enum, made
// by its header (texts/AppTexts.h ...), which also names each of them in namespace TextId:
// a file writes TextId::Name whichever part holds it, and sees only the parts it includes,
// so a text changed or added rebuilds only the files that include its folder's ids. An id
// stands in the part of the lowest folder that uses it; the folders above include that
// folder's ids as they use its code.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qx {

enum class Catalogue : std::uint8_t { Common, Images, Serial, Chips, Programmer, Project, App, Window, Count };

inline constexpr std::size_t kCatalogueCount = static_cast<std::size_t>(Catalogue::Count);

// One line of the catalogue.
struct CatalogueText {
  std::string_view English;
  std::string_view Chinese;
  std::string_view Name;
};

// A folder's id enum: its part of the catalogue (Part) and its lines in the enum's order
// (Lines). Defined by the folder's header for its enum alone.
template <class Id>
struct TextIds;

template <class Id>
concept FolderTextId = requires {
  { TextIds<Id>::Part } -> std::convertible_to<Catalogue>;
};

// Any text id: its part of the catalogue and its place there. A folder's id converts to it;
// the default one names no text (its texts are empty).
struct TextKey {
  Catalogue Of = Catalogue::Count;
  std::uint16_t Index = 0;

  constexpr TextKey() = default;
  constexpr TextKey(Catalogue of, std::uint16_t index) : Of(of), Index(index) {}
  template <FolderTextId Id>
  constexpr TextKey(Id id)  // NOLINT(google-explicit-constructor)
      : Of(TextIds<Id>::Part), Index(static_cast<std::uint16_t>(id)) {}

  friend constexpr bool operator==(TextKey, TextKey) = default;
};

}  // namespace qx
