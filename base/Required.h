#pragma once
// A field of a table row that the row must state.
#include <concepts>
#include <type_traits>
#include <utility>

namespace qx {

// It has no default, so a row that leaves it out does not build, whatever the warnings.
// It reads as the value it holds.
template <class T>
struct Required {
  Required() = delete;  // the row leaves out a field it must state
  template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, Required> && std::convertible_to<U, T>)
  constexpr Required(U&& stated) : value(std::forward<U>(stated)) {}
  constexpr operator T() const { return value; }

  T value;
};

}  // namespace qx
