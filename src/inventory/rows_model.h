#pragma once

#include "core/counted_list_model.h"

#include <QtCore/QByteArrayList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

// A short list of display rows for QML (location cards, finder results, the products of one
// location): each row a map from role name to value, the roles fixed at construction.
// Replacing the rows resets the model; long lists use a model of their own.
class RowsModel : public CountedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit RowsModel(QByteArrayList roles, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<QVariantMap> rows);
    const QVariantMap& row(int i) const { return m_rows[size_t(i)]; }

private:
    QByteArrayList m_roles;
    std::vector<QVariantMap> m_rows;
};
