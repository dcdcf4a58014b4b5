/*
 * Serves a flat list of prepared result rows to Qt views. setRows() replaces the whole list in one
 * model reset, after which a view reads it through rowCount() and data(). rowKeyAt() leads from a
 * position to a row key, and find() from the key back to the row.
 */
#include "compatibility/compatibility_records_model.h"

// --- the result rows ---------------------------------------------------------------------------

int CompatibilityRecordsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent would be a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CompatibilityRecordsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= m_rows.size())
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case RowKeyRole:
        return row.rowKey;
    case RecordKeyRole:
        return row.recordKey;
    case DeviceRole:
        return row.device;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case LabelLineRole:
        return row.labelLine;
    case MatchCountRole:
        return row.matchCount;
    case VisibleMatchesRole:
        return row.visibleMatches;
    case ExtraInfoRole:
        return row.extraInfo;
    default:
        return {};
    }
}

QHash<int, QByteArray> CompatibilityRecordsModel::roleNames() const
{
    return {{RowKeyRole, "rowKey"},       {RecordKeyRole, "recordKey"},   {DeviceRole, "device"},
            {TitleRole, "title"},         {LabelLineRole, "labelLine"},   {MatchCountRole, "matchCount"},
            {VisibleMatchesRole, "visibleMatches"}, {ExtraInfoRole, "extraInfo"}};
}

QString CompatibilityRecordsModel::rowKeyAt(int row) const
{
    return row >= 0 && std::size_t(row) < m_rows.size() ? m_rows[std::size_t(row)].rowKey : QString();
}

void CompatibilityRecordsModel::setRows(std::vector<Row> rows)
{
    // The exchange must stay between the two reset calls, so that views drop their old indexes.
    // Pointers from find() into the former rows are invalid afterwards.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const CompatibilityRecordsModel::Row* CompatibilityRecordsModel::find(const QString& rowKey) const
{
    if (rowKey.isEmpty())
        return nullptr;
    for (const Row& row : m_rows) {
        if (row.rowKey == rowKey)
            return &row;
    }
    return nullptr;
}
