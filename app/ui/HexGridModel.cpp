/*
 * Serves one of the three hex grids from a ChipModel as a table. Column 0 holds the row address,
 * columns 1 to 16 the bytes, and a further column the text; each cell is formed on demand in
 * data(). The row count rows_ is the model's only state about what is shown. The Show calls and
 * ShowHeaderOnly reset that count, UpdateMainHexRows grows it and repaints changed rows, and
 * Reload picks the reset that fits the grid. On the main grid an active serial patch is laid over
 * a copy of the row, never over the model's bytes.
 */
#include "app/ui/HexGridModel.h"

#include "texts/Texts.h"
#include "texts/WindowTexts.h"
#include <algorithm>


namespace qx {

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

HexGridModel::HexGridModel(const ChipModel& model, HexGrid grid, QObject* parent)
    : QAbstractTableModel(parent), model_(model), grid_(grid) {
  // Formatted once: a cell is then a shared string, not a format call.
  for (unsigned b = 0; b < byteText_.size(); ++b) byteText_[b] = Q(Tx(TextId::HexGridByte, b));
  for (unsigned c = 0; c < columnTitle_.size(); ++c) columnTitle_[c] = Q(Tx(TextId::HexGridColumnTitle, c));
}

int HexGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_);
}

int HexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : HexGridColumns; }

QVariant HexGridModel::data(const QModelIndex& index, int role) const {
  // Only display text is served, and any row at or past rows_ gives an empty variant.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || static_cast<u32>(index.row()) >= rows_) {
    return {};
  }
  const auto row = static_cast<u32>(index.row());
  const int column = index.column();
  if (column == 0) return Q(Tx(TextId::HexGridAddress, HexRowAddress(grid_, model_.Params, row)));
  std::span<const u8> bytes = HexRowBytes(grid_, model_, row);
  std::array<u8, 16> shown{};
  if (grid_ == HexGrid::Main && serial_ != nullptr && serial_->Active) {
    // Gives the row's first image address, so an offset of 0x100 at row 3 yields 0x130. The sum is
    // 64-bit so it cannot overflow u32.
    const auto first = static_cast<std::int64_t>(model_.Params.MainImageOffset) + std::int64_t{16} * row;
    std::copy(bytes.begin(), bytes.end(), shown.begin());
    // The patch is applied to the copy trimmed to the row's real length, so a short last row stays
    // short.
    const auto row16 = std::span<u8>(shown).first(bytes.size());
    OverlaySerialPatch(*serial_, first, row16);
    bytes = row16;
  }
  if (column == HexGridTextColumn) return QString::fromLatin1(HexRowText(bytes).c_str());
  const auto k = static_cast<std::size_t>(column - 1);
  // A byte column past the end of a short row's bytes stays empty.
  if (column < 1 || column > 16 || k >= bytes.size()) return {};
  return byteText_[bytes[k]];
}

QVariant HexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
  if (section >= 1 && section <= 16) return columnTitle_[static_cast<std::size_t>(section - 1)];
  return QString();
}

void HexGridModel::ResetRows(u32 rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

void HexGridModel::ShowMainHex(u32 first, u32 last) { ResetRows(MainHexRowCount(model_.Params, first, last)); }

void HexGridModel::UpdateMainHexRows(u32 a, u32 b) {
  const HexRowUpdate u = PlanMainHexRowUpdate(model_.Params, rows_, a, b);
  // Rows are only ever added here, never removed. The range u.FirstRow to u.LastRow is repainted
  // only when u.Any is set.
  if (u.RowCount > rows_) {
    beginInsertRows(QModelIndex(), static_cast<int>(rows_), static_cast<int>(u.RowCount - 1));
    rows_ = u.RowCount;
    endInsertRows();
  }
  if (u.Any) {
    emit dataChanged(index(static_cast<int>(u.FirstRow), 0), index(static_cast<int>(u.LastRow), HexGridColumns - 1),
                     {Qt::DisplayRole});
  }
}

void HexGridModel::ShowEepData() { ResetRows(EepHexRowCount(model_.Params)); }

void HexGridModel::ShowOptionData() { ResetRows(OptionHexRows); }

void HexGridModel::Reload() {
  switch (grid_) {
    case HexGrid::Main: {
      const ChipParams& p = model_.Params;
      // Shows the whole download range: an offset of 0x100 with a size of 0x200 spans addresses
      // 0x100 to 0x2FF.
      ShowMainHex(p.MainImageOffset, p.MainImageOffset + p.DownloadSize - 1);
      return;
    }
    case HexGrid::Eep: return ShowEepData();
    case HexGrid::Option: return ShowOptionData();
  }
}

void HexGridModel::ShowHeaderOnly() { ResetRows(0); }

}  // namespace qx
