#pragma once
// The font of the hex grids: one whose characters all take one width, so that the bytes and
// the text column line up.
#include <QFont>
#include <QFontDatabase>

namespace qx {

// A fixed-pitch font of the size of `like`: the system's fixed font when Qt reports it fixed
// pitch, else the first installed face of a short list of such faces that Qt reports so.
// Some faces whose glyphs all share one width are not reported fixed pitch (a CJK face's
// Latin half, a face with zero-width marks): failing the list, the system's fixed font when
// its printable ASCII characters measure one width, else the first installed face whose do,
// else the system's fixed font as it is. The grids measure their columns with the widest
// character anyway.
QFont HexGridFont(const QFont& like,
                  const QFont& systemFixed = QFontDatabase::systemFont(QFontDatabase::FixedFont));

}  // namespace qx
