#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArrayList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

// A short list of display rows for QML (location cards, finder results, the products of one
// location): each row a map from role name to value, the roles fixed at construction.
// Replacing the rows resets the model; long lists use a model of their own.
class RowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RowsModel(QByteArrayList roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    void setRows(std::vector<QVariantMap> rows);
    const QVariantMap& row(int i) const { return m_rows[size_t(i)]; }

Q_SIGNALS:
    void countChanged();

private:
    QByteArrayList m_roles;
    std::vector<QVariantMap> m_rows;
};
