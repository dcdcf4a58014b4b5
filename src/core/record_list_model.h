#pragma once

#include "data/sql_connection.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QVariantMap>

#include <concepts>
#include <vector>

// The column form of a record, for QML roles: the record's row map where it has one.
template <typename T>
SqlRow recordColumns(const T& record)
    requires requires { record.toMap(); }
{
    return record.toMap();
}
struct CategoryUsageProfile;
struct InventorySupplierProfile;
SqlRow recordColumns(const CategoryUsageProfile& profile);
SqlRow recordColumns(const InventorySupplierProfile& profile);

QVariant toVariant(const SqlValue& value);

// One table's records as QML sees them: a list model whose roles are the record's columns,
// reset as a whole when the table is read again. `count` notifies on every replacement, so a
// binding that reads it re-runs once per reload of the table.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY contentChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return size(); }
    // Every column of one record as a map; empty for a row outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;

Q_SIGNALS:
    void contentChanged();

protected:
    virtual int size() const = 0;
    virtual SqlRow columnsAt(int row) const = 0;
    virtual SqlRow emptyColumns() const = 0;
    void beginReplace() { beginResetModel(); }
    void endReplace()
    {
        endResetModel();
        Q_EMIT contentChanged();
    }

private:
    mutable QHash<int, QByteArray> m_roles;
};

// The records themselves, kept as a vector so that C++ reads them without any conversion.
template <typename T>
class RecordList final : public RecordListModel
{
public:
    using RecordListModel::RecordListModel;

    const std::vector<T>& records() const { return m_records; }
    void replace(std::vector<T> records)
    {
        beginReplace();
        m_records = std::move(records);
        endReplace();
    }

protected:
    int size() const override { return int(m_records.size()); }
    SqlRow columnsAt(int row) const override { return recordColumns(m_records[size_t(row)]); }
    SqlRow emptyColumns() const override { return recordColumns(T{}); }

private:
    std::vector<T> m_records;
};
