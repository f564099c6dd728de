/*
 * Picks the hex grids' font through checks that grow looser in turn. First it tries the system
 * fixed font, sized like `like`, when Qt reports it fixed pitch. Next it tries each listed face
 * that is installed and that Qt reports fixed pitch. After that it measures the system font, then
 * every installed family. If all of these fail, it returns the system font anyway. SizedLike gives
 * every candidate the monospace hint and the size of `like`.
 */
#include "app/ui/HexGridFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>
#include <array>

namespace qx {
namespace {

// Faces of the common Linux font packages that Qt reports fixed pitch, most usual first.
constexpr std::array<const char*, 6> kFixedFaces = {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono",
                                                    "Nimbus Mono PS", "FreeMono", "Courier 10 Pitch"};

QFont SizedLike(QFont f, const QFont& like) {
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  // Only a size that is set is copied, because Qt reads an unset size as -1. So a `like` sized in
  // pixels passes on its pixel size, and one sized in points passes on its point size.
  if (like.pointSizeF() > 0) f.setPointSizeF(like.pointSizeF());
  if (like.pixelSize() > 0) f.setPixelSize(like.pixelSize());
  return f;
}

// Whether the grids' characters (the printable ASCII ones) all advance by one width.
bool MeasuresOneWidth(const QFont& f) {
  const QFontMetricsF fm(f);
  const qreal width = fm.horizontalAdvance(QChar(u' '));
  // The space's advance is the reference, and every character from '!' to '~' must match it
  // exactly.
  for (char16_t c = u'!'; c <= u'~'; ++c) {
    if (fm.horizontalAdvance(QChar(c)) != width) return false;
  }
  return true;
}

}  // namespace

QFont HexGridFont(const QFont& like, const QFont& systemFixed) {
  const QFont system = SizedLike(systemFixed, like);
  if (QFontInfo(system).fixedPitch()) return system;
  for (const char* face : kFixedFaces) {
    const QString family = QString::fromLatin1(face);
    if (!QFontDatabase::hasFamily(family)) continue;
    const QFont f = SizedLike(QFont(family), like);
    const QFontInfo used(f);
    // Comparing the family rejects a face that Qt quietly replaced with another one.
    if (used.family() == family && used.fixedPitch()) return f;
  }
  if (MeasuresOneWidth(system)) return system;
  for (const QString& family : QFontDatabase::families()) {
    const QFont f = SizedLike(QFont(family), like);
    if (MeasuresOneWidth(f)) return f;
  }
  return system;
}

}  // namespace qx
