/*
 * Serves a list of string-keyed maps to a view through Qt's model interface: a role number selects
 * a name from the fixed role list, and that name is the key looked up in the row's map.
 */
#include "store/store_rows_model.h"

OnlineStoreRowsModel::OnlineStoreRowsModel(QByteArrayList roles, QObject* parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

int OnlineStoreRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OnlineStoreRowsModel::data(const QModelIndex& index, int role) const
{
    // Undoes the numbering of roleNames(): Qt::UserRole + 1 gives column 0, while built-in roles
    // such as Qt::DisplayRole come out negative and get an empty value.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromLatin1(m_roles.at(column)));
}

QHash<int, QByteArray> OnlineStoreRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}

void OnlineStoreRowsModel::setRows(QVector<QVariantMap> rows)
{
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        // Sent after endResetModel(), so whoever reads the count on this signal gets the new
        // length.
        Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

QVariantMap OnlineStoreRowsModel::get(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariantMap();
}
