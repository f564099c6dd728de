/*
 * Lists the option image held in the chip model, not bytes read from a chip, for three families:
 * the AC78x words on one info line, the AUCU rows from the listing helpers, and LCMP bytes in
 * three rows.
 */
#include "chips/OptionListings.h"

#include "chips/ListingText.h"
#include "texts/ChipsTexts.h"
#include "texts/Texts.h"

namespace qx {

void ShowCurrentOptionAC78x(MessageLog& log, const ChipModel& model) {
  std::string line(Text(TextId::ChipCurrentOptionHead));
  listing::AppendAC78xWords(line, model.OptionImage);
  log.AddInfoLine(line);
}

void ShowCurrentOptionAucu(MessageLog& log, const ChipModel& model) {
  for (unsigned r = 0; r < listing::AucuRows; ++r) log.AddLine(listing::AucuRow(r, model.OptionImage));
}

void ShowCurrentOptionLcmp(MessageLog& log, const ChipModel& model) {
  log.AddLine("");
  log.AddLine(Text(TextId::ChipLcmpOptionHead));
  const std::span<const u8> image = model.OptionImage;
  // Three rows of 16 bytes cover bytes 0..47 of the image.
  for (std::size_t r = 0; r < 3; ++r) {
    std::string line(Text(TextId::ChipLcmpOptionRowLead));
    listing::AppendBytes(line, image.subspan(16 * r, 16));
    log.AddLine(line);
  }
}

}  // namespace qx
