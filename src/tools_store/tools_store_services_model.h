#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

// The service cards of the catalog grid: the positions that pass the filters, over the
// services the page state holds. Roles are read from the record when a cell asks, so a
// keystroke that changes the rows copies no record.
class ToolsStoreServicesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The page state owns its services")
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        GroupNameRole,
        PriceTextRole,
        ImageUrlRole,
        EstimatedTimeRole,
        FieldCountRole,
        AccentRole,
        AccessibleLabelRole,
    };

    using Source = std::function<const std::vector<nlohmann::ordered_json>&()>;
    // Picks the text of the interface language (Sorani from the Arabic).
    using Translate = std::function<QString(const QString& ar, const QString& en)>;
    ToolsStoreServicesModel(Source source, Translate tr, QObject* parent = nullptr);

    void setRows(std::vector<int> rows);
    // The language changed: the texts of every row are read again.
    void refreshTexts();
    // The record position of a grid row; -1 outside.
    int servicePosition(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    Source m_source;
    Translate m_tr;
    std::vector<int> m_rows;
};
