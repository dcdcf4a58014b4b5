/*
 * Serves rows stored as name-to-value maps to QML by translating role numbers into names.
 */
#include "inventory/rows_model.h"

RowsModel::RowsModel(QByteArrayList roles, QObject* parent) : CountedListModel(parent), m_roles(std::move(roles)) {}

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    // Qt::UserRole + 2 reads the third name; built-in roles such as Qt::DisplayRole come out
    // negative and get an empty value.
    const int column = role - Qt::UserRole;
    if (!holdsRow(index) || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[size_t(index.row())].value(QString::fromLatin1(m_roles[column]));
}

QHash<int, QByteArray> RowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles[i]);
    return names;
}

void RowsModel::setRows(std::vector<QVariantMap> rows)
{
    resetRows(rows.size(), [&] { m_rows = std::move(rows); });
}
