#include "core/record_list_model.h"

#include "data/inventory_records.h"

#include <QtCore/QMetaMethod>

#include <algorithm>
#include <iterator>

SqlRow recordColumns(const CategoryUsageProfile& profile)
{
    SqlRow row;
    row.append(QStringLiteral("name"), profile.name);
    row.append(QStringLiteral("usageCount"), profile.usageCount);
    return row;
}

SqlRow recordColumns(const InventorySupplierProfile& profile)
{
    SqlRow row;
    row.append(QStringLiteral("name"), profile.name);
    row.append(QStringLiteral("phone"), profile.phone);
    row.append(QStringLiteral("usageCount"), profile.usageCount);
    return row;
}

QVariant toVariant(const SqlValue& value)
{
    switch (value.kind()) {
    case SqlValue::Kind::Null:
        return QVariant();
    case SqlValue::Kind::Integer:
        return QVariant::fromValue(value.integer());
    case SqlValue::Kind::Real:
        return value.real();
    case SqlValue::Kind::Text:
        return value.text();
    case SqlValue::Kind::Blob:
        return value.blob();
    }
    return QVariant();
}

bool RecordListModel::rowMovesFollowed() const
{
    static const QMetaMethod kRowSignals[] = {
        QMetaMethod::fromSignal(&QAbstractItemModel::rowsAboutToBeRemoved),
        QMetaMethod::fromSignal(&QAbstractItemModel::rowsRemoved),
        QMetaMethod::fromSignal(&QAbstractItemModel::rowsAboutToBeInserted),
        QMetaMethod::fromSignal(&QAbstractItemModel::rowsInserted),
    };
    return std::any_of(std::begin(kRowSignals), std::end(kRowSignals),
                       [this](const QMetaMethod& signal) { return isSignalConnected(signal); });
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : size();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= size())
        return QVariant();
    const int column = role - Qt::UserRole;
    const SqlRow row = columnsAt(index.row());
    if (column < 0 || column >= row.size())
        return QVariant();
    return toVariant(row.value(column));
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    if (m_roles.isEmpty()) {
        const SqlRow columns = emptyColumns();
        for (int i = 0; i < columns.size(); ++i)
            m_roles.insert(Qt::UserRole + i, columns.name(i).toUtf8());
    }
    return m_roles;
}

QVariantMap RecordListModel::get(int row) const
{
    QVariantMap map;
    if (row < 0 || row >= size())
        return map;
    const SqlRow columns = columnsAt(row);
    for (int i = 0; i < columns.size(); ++i)
        map.insert(columns.name(i), toVariant(columns.value(i)));
    return map;
}

size_t ListPatch::positionAfter(size_t before) const
{
    if (before >= sizeBefore || std::binary_search(removed.begin(), removed.end(), before))
        return kRemoved;
    // Its place among the rows that stay, then one further for every row put in at or before
    // where it has come to.
    size_t at = before - size_t(std::lower_bound(removed.begin(), removed.end(), before) - removed.begin());
    for (size_t put : inserted) {
        if (put > at)
            break;
        ++at;
    }
    return at;
}

std::vector<size_t> ListPatch::positionsAfter() const
{
    // The rows that stay keep their order; they fill, in turn, the places that no row put
    // in took. Between two rows taken out, and between two places taken, the rows keep one
    // shift, so the map is filled a run at a time.
    std::vector<size_t> after(sizeBefore);
    size_t removedAt = 0;
    size_t insertedAt = 0;
    size_t before = 0;
    size_t next = 0;
    while (before < sizeBefore) {
        while (insertedAt < inserted.size() && inserted[insertedAt] == next) {
            ++insertedAt;
            ++next;
        }
        if (removedAt < removed.size() && removed[removedAt] == before) {
            after[before++] = kRemoved;
            ++removedAt;
            continue;
        }
        // The run ends at the next row taken out, or where the next place taken interrupts.
        size_t end = removedAt < removed.size() ? std::min(removed[removedAt], sizeBefore) : sizeBefore;
        if (insertedAt < inserted.size() && inserted[insertedAt] >= next)
            end = std::min(end, before + (inserted[insertedAt] - next));
        end = std::max(end, before + 1);
        const size_t shift = next - before;
        for (size_t i = before; i < end; ++i)
            after[i] = i + shift;
        next += end - before;
        before = end;
    }
    return after;
}
