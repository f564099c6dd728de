/*
 * Checks the text catalogue. Every key must have text in both languages with matching format
 * directives. Chinese texts must survive a round trip through GBK. The keys of each part must run
 * densely from 0, with nothing past the end. The tests must use the English build. A few GBK
 * conversions are checked for known characters and rejects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "texts/CommonTexts.h"
#include "texts/TextFileEncoding.h"
#include "texts/Texts.h"

namespace qx {
namespace {

TEST(Catalogue, EveryTextHasBothLanguagesWithTheSameDirectives) {
  for (const TextKey id : EveryText()) {
    SCOPED_TRACE(std::string(TextIdName(id)));
    const auto en = TextIn(Language::English, id);
    const auto zh = TextIn(Language::Chinese, id);
    EXPECT_FALSE(en.empty());
    EXPECT_FALSE(zh.empty());
    // Equal signatures let the same arguments format either language's text.
    EXPECT_EQ(FormatSignature(en), FormatSignature(zh));
  }
}

TEST(Catalogue, EveryChineseTextConvertsToGbkAndBack) {
  for (const TextKey id : EveryText()) {
    SCOPED_TRACE(std::string(TextIdName(id)));
    const auto zh = TextIn(Language::Chinese, id);
    // The conversion must succeed and come back unchanged, so no character is lost on the way.
    const auto gbk = Utf8ToGbk(zh);
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(GbkToUtf8(*gbk).value_or(""), zh);
  }
}

// Every part of the catalogue has its last text; nothing lies past a part's end or outside
// the parts, in either language.
TEST(Catalogue, EveryPartHasItsLastTextAndNoneLiesPastIt) {
  const std::vector<TextKey> all = EveryText();
  for (std::size_t part = 0; part < kCatalogueCount; ++part) {
    const auto of = static_cast<Catalogue>(part);
    const auto inPart = [of](TextKey id) { return id.Of == of; };
    // This relies on a part's keys being 0..count-1. A part with 5 texts must have index 4 and
    // nothing at index 5.
    const auto count = std::count_if(all.begin(), all.end(), inPart);
    ASSERT_GT(count, 0) << part;
    const TextKey last{of, static_cast<std::uint16_t>(count - 1)};
    const TextKey past{of, static_cast<std::uint16_t>(count)};
    for (const Language lang : {Language::English, Language::Chinese}) {
      EXPECT_FALSE(TextIn(lang, last).empty()) << part;
      EXPECT_TRUE(TextIn(lang, past).empty()) << part;
    }
    EXPECT_FALSE(TextIdName(last).empty());
    EXPECT_TRUE(TextIdName(past).empty());
  }
  for (const Language lang : {Language::English, Language::Chinese}) {
    // The default key and the key of Catalogue::Count give no text in either language.
    EXPECT_TRUE(TextIn(lang, TextKey{}).empty());
    EXPECT_TRUE(TextIn(lang, TextKey{Catalogue::Count, 0}).empty());
  }
  EXPECT_TRUE(TextIdName(TextKey{}).empty());
}

TEST(Catalogue, TestsRunWithTheEnglishBuild) {
  EXPECT_EQ(BuildLanguage(), Language::English);
  EXPECT_EQ(Text(TextId::NotValidInteger), "'%s' is not a valid integer value");
}

TEST(TextFileEncoding, GbkOfKnownCharactersAndRejectionOfUnmappable) {
  EXPECT_EQ(Utf8ToGbk("\xE4\xB8\xAD").value_or(""), "\xD6\xD0");  // 中
  EXPECT_EQ(Utf8ToGbk("abc").value_or(""), "abc");
  EXPECT_FALSE(Utf8ToGbk("\xF0\x9F\x98\x80").has_value());  // an emoji has no GBK form
  // A lone 0xFF is not valid UTF-8, so the conversion fails rather than guessing.
  EXPECT_FALSE(Utf8ToGbk("\xFF").has_value());
  // The English build passes UTF-8 through unchanged, as the next test's text also shows.
  EXPECT_EQ(EncodeForTextFile("x\xE4\xB8\xAD"), "x\xE4\xB8\xAD");  // English build: unchanged
}

}  // namespace
}  // namespace qx
