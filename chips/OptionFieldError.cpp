/*
 * Parses the option field texts into values in order and stops at the first text that is not an
 * integer, returning its index and a message; the values before it stay written.
 */
#include "chips/OptionFieldError.h"

#include "images/NumberText.h"
#include "texts/CommonTexts.h"
#include "texts/Texts.h"

namespace qx {

std::optional<OptionFieldError> ConvertOptionFields(std::span<const std::string> texts, std::span<u32> values) {
  for (std::size_t i = 0; i < texts.size() && i < values.size(); ++i) {
    const auto v = TryStrToInt(texts[i]);
    if (!v) return OptionFieldError{i, Tx(TextId::NotValidInteger, texts[i])};
    values[i] = static_cast<u32>(*v);
  }
  return std::nullopt;
}

}  // namespace qx
