#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArrayList>
#include <QtCore/QVariantMap>
#include <QtCore/QVector>
#include <QtQml/qqmlregistration.h>

// The rows of one store list as the tabs show them: every row a map of ready texts under the
// model's fixed role names. A new list of the same length patches the rows that changed; only
// a change of length resets.
class OnlineStoreRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCountValue NOTIFY countChanged)

public:
    OnlineStoreRowsModel(QByteArrayList roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int rowCountValue() const { return int(m_rows.size()); }

    void setRows(QVector<QVariantMap> rows);
    const QVector<QVariantMap>& rows() const { return m_rows; }
    Q_INVOKABLE QVariantMap get(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    QByteArrayList m_roles;
    QVector<QVariantMap> m_rows;
};
