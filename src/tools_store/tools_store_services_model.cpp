/*
 * Presents the filtered services as list rows for QML, without owning any service record. Each row
 * holds a position into the vector that the source function returns, and `data` looks the record
 * up through `servicePosition` whenever a cell asks for a role. New filter results arrive through
 * `setRows`, which resets the whole list. A change of language keeps the rows and only announces
 * the translated roles. Rows and records are held apart, so a position is checked against both
 * before use.
 */
#include "tools_store/tools_store_services_model.h"

#include "platform/picture_address.h"
#include "tools_store/rules/tools_store_catalog.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

ToolsStoreServicesModel::ToolsStoreServicesModel(Source source, Translate tr, QObject* parent)
    : QAbstractListModel(parent), m_source(std::move(source)), m_tr(std::move(tr))
{
}

void ToolsStoreServicesModel::refreshTexts()
{
    // With no rows the last index would be built from -1, so nothing is announced. Only these two
    // roles pass through the translator.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {PriceTextRole, AccessibleLabelRole});
}

void ToolsStoreServicesModel::setRows(std::vector<int> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ToolsStoreServicesModel::servicePosition(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)] : -1;
}

int ToolsStoreServicesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ToolsStoreServicesModel::data(const QModelIndex& index, int role) const
{
    const int position = servicePosition(index.row());
    const std::vector<ordered_json>& services = m_source();
    // The source can shrink before new rows are set, so a position past its end gives an empty
    // value.
    if (position < 0 || position >= int(services.size()))
        return {};
    const ordered_json& service = services[std::size_t(position)];
    const auto currency = [&] {
        const QString code = toolsStoreText(service, "currency").trimmed();
        return code.isEmpty() ? QStringLiteral("USD") : code;
    };
    const auto priceText = [&] {
        const std::optional<double> price = toolsStoreOrderablePrice(service);
        if (!price) {
            const auto [ar, en] = toolsStorePriceUnavailable();
            // Without a translator the English text is used.
            return m_tr ? m_tr(ar, en) : en;
        }
        const QString code = currency();
        return toolsStoreFormatAmount(*price, code) + u' ' + code;
    };
    switch (role) {
    case NameRole:
        return toolsStoreText(service, "name");
    case GroupNameRole:
        return toolsStoreText(service, "groupName");
    case PriceTextRole:
        return priceText();
    case ImageUrlRole:
        return outsidePictureAddress(toolsStoreText(service, "imageUrl"));
    case EstimatedTimeRole:
        return toolsStoreText(service, "estimatedTime").trimmed();
    case FieldCountRole: {
        const auto fields = service.find("fields");
        return fields != service.end() && fields->is_array() ? int(fields->size()) : 0;
    }
    case AccentRole:
        // The accent follows the grid row, so a service can change colour when the filters move
        // it.
        return toolsStoreAccentColor(index.row() + 1);
    case AccessibleLabelRole:
        return toolsStoreText(service, "name") + QStringLiteral(", ") + priceText();
    default:
        return {};
    }
}

QHash<int, QByteArray> ToolsStoreServicesModel::roleNames() const
{
    return {{NameRole, "name"},
            {GroupNameRole, "groupName"},
            {PriceTextRole, "priceText"},
            {ImageUrlRole, "imageUrl"},
            {EstimatedTimeRole, "estimatedTime"},
            {FieldCountRole, "fieldCount"},
            {AccentRole, "accent"},
            {AccessibleLabelRole, "accessibleLabel"}};
}
