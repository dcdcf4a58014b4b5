#include "tools_store/tools_store_services_model.h"

#include "tools_store/rules/tools_store_catalog.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

ToolsStoreServicesModel::ToolsStoreServicesModel(Source source, QObject* parent)
    : QAbstractListModel(parent), m_source(std::move(source))
{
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
    if (position < 0 || position >= int(services.size()))
        return {};
    const ordered_json& service = services[std::size_t(position)];
    const auto currency = [&] {
        const QString code = toolsStoreText(service, "currency").trimmed();
        return code.isEmpty() ? QStringLiteral("USD") : code;
    };
    const auto priceText = [&] {
        const QString code = currency();
        return toolsStoreFormatAmount(toolsStoreNumber(service, "price"), code) + u' ' + code;
    };
    switch (role) {
    case NameRole:
        return toolsStoreText(service, "name");
    case GroupNameRole:
        return toolsStoreText(service, "groupName");
    case PriceTextRole:
        return priceText();
    case ImageUrlRole:
        return toolsStoreText(service, "imageUrl").trimmed();
    case EstimatedTimeRole:
        return toolsStoreText(service, "estimatedTime").trimmed();
    case FieldCountRole: {
        const auto fields = service.find("fields");
        return fields != service.end() && fields->is_array() ? int(fields->size()) : 0;
    }
    case AccentRole:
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
