/*
 * Describes the program's file dialogs: each design holds the filter texts, a 1-based default
 * filter index and a default extension. FilterIndexOf maps the filter text the operator picked
 * back to that 1-based index, the numbering SaveMemoryToFile expects.
 */
#include "app/FileDialogs.h"

#include "texts/AppTexts.h"
#include "texts/Texts.h"
#include <algorithm>
#include <initializer_list>


namespace qx {

namespace {

std::vector<std::string> TextsOf(std::initializer_list<TextKey> ids) {
  std::vector<std::string> v;
  for (const TextKey id : ids) v.emplace_back(Text(id));
  return v;
}

}  // namespace

FileDialogDesign ObjectOpenDialog() {
  // The default index 5 selects the fifth filter, the hex-binary one.
  return {TextsOf({TextId::FilterAllFiles, TextId::FilterObjectBinary, TextId::FilterObjectIntelHex,
                   TextId::FilterObjectMotorola, TextId::FilterHexBinary}),
          5, "BIN"};
}

FileDialogDesign EepOpenDialog() {
  return {TextsOf({TextId::FilterEepBinary, TextId::FilterEepObject, TextId::FilterHexBinary}), 1, "bin"};
}

FileDialogDesign SaveDialog() {
  return {TextsOf({TextId::FilterSaveBinary, TextId::FilterSaveIntelHex, TextId::FilterSaveMotorola}), 1, "bin"};
}

FileDialogDesign ProjectSaveDialog() { return {TextsOf({TextId::FilterProjectSave, TextId::FilterProjectAll}), 1, "pqz"}; }

FileDialogDesign ProjectOpenDialog() { return {TextsOf({TextId::FilterProjectOpen, TextId::FilterProjectAll}), 1, "pqz"}; }

std::string ProjectSaveDialogTitle() { return std::string(Text(TextId::PrjSaveDialogTitle)); }

std::string ProjectOpenDialogTitle() { return std::string(Text(TextId::PrjOpenDialogTitle)); }

int FilterIndexOf(const FileDialogDesign& design, const std::string& filter) {
  const auto it = std::find(design.Filters.begin(), design.Filters.end(), filter);
  // The result is 1-based; a text missing from the design gives 0, which SaveMemoryToFile treats
  // as writing nothing.
  return it == design.Filters.end() ? 0 : static_cast<int>(it - design.Filters.begin()) + 1;
}

}  // namespace qx
