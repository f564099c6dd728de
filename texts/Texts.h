#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "texts/Format.h"
#include "texts/Language.h"
#include "texts/TextId.h"

namespace qx {

// The text of the build's language, UTF-8. An id of no text gives an empty text.
std::string_view Text(TextKey id);
std::string_view TextIn(Language lang, TextKey id);
std::string_view TextIdName(TextKey id);

// Every text of every part of the catalogue, part by part.
std::vector<TextKey> EveryText();

// Text(id) formatted with args (see Format.h for the directives).
template <typename... Args>
std::string Tx(TextKey id, const Args&... args) {
  return Format(Text(id), {FmtArg(args)...});
}

}  // namespace qx
