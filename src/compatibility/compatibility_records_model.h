#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The result cards of one applied search. Two records with the same record key stay apart:
// every row has a row key of its own (the record key, then "#2", "#3" for the repeats).
class CompatibilityRecordsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role {
        RowKeyRole = Qt::UserRole + 1,
        RecordKeyRole,
        DeviceRole,     // trimmed, "" when unnamed
        TitleRole,      // the device or "Unnamed model"
        LabelLineRole,  // brand and subcategory (or category) label, joined by " • "
        MatchCountRole,
        VisibleMatchesRole,
        ExtraInfoRole,  // the extra lines joined by line breaks
    };
    struct Row
    {
        QString rowKey;
        QString recordKey;
        QString device;
        QString title;
        QString labelLine;
        int matchCount = 0;
        QStringList visibleMatches;
        QString extraInfo;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row key of a row, for the screenshot tool and tests that choose a card.
    Q_INVOKABLE QString rowKeyAt(int row) const;
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return m_rows; }
    const Row* find(const QString& rowKey) const;

private:
    std::vector<Row> m_rows;
};
