// The grids' face, whatever the system's fixed font is: one Qt reports fixed pitch, one whose
// characters take one width that Qt does not report so (Noto Sans Mono), or a proportional
// one. Wherever the machine has a face of one width, the grids draw with one, at the size
// they were asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <string>
#include <vector>

#include "app/ui/HexGridFont.h"
#include "tests/app/ui/TextFitChecks.h"
#include "tests/support/QtAppEnvironment.h"

namespace qx {
namespace {

// The first installed face that holds, else none.
template <class Pred>
QString FirstFace(Pred holds) {
  for (const QString& family : QFontDatabase::families()) {
    if (holds(QFont(family))) return family;
  }
  return {};
}

TEST(GridFace, TakesAFaceOfOneWidthWhateverTheSystemsFixedFontIs) {
  const QString oneWidth = test::FaceOfOneWidth();
  if (oneWidth.isEmpty()) GTEST_SKIP() << "no face of one width installed";
  const QString chars = test::GridCharacters();
  struct Case {
    std::string name;
    QFont systemFixed;
  };
  std::vector<Case> cases = {{"the system's fixed font", QFontDatabase::systemFont(QFontDatabase::FixedFont)}};
  const QString proportional = FirstFace([&](const QFont& f) { return !test::OfOneWidth(f, chars); });
  if (!proportional.isEmpty()) cases.push_back({"proportional: " + proportional.toStdString(), QFont(proportional)});
  const QString unreported =
      FirstFace([&](const QFont& f) { return test::OfOneWidth(f, chars) && !QFontInfo(f).fixedPitch(); });
  if (!unreported.isEmpty()) {
    cases.push_back({"of one width, not reported fixed pitch: " + unreported.toStdString(), QFont(unreported)});
  }
  QFont like = QApplication::font();
  like.setPointSizeF(13.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QFont face = HexGridFont(like, c.systemFixed);
    EXPECT_TRUE(test::OfOneWidth(face, chars))
        << QFontInfo(face).family().toStdString() << " is not of one width, while " << oneWidth.toStdString() << " is";
    EXPECT_EQ(face.pointSizeF(), 13.5);
  }
}

}  // namespace
}  // namespace qx
