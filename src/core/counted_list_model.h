#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QObject>

#include <cstddef>

// A list model for QML whose rows are replaced all at once (a page's cards, a short list): it
// gives QML the `count`, and a replacement tells of a new count only when the count changed.
// A derived model keeps its rows, gives data() and roleNames(), and replaces the rows through
// resetRows().
class CountedListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return m_count; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }

Q_SIGNALS:
    void countChanged();

protected:
    // Whether `index` names one of the rows.
    bool holdsRow(const QModelIndex& index) const
    {
        return index.isValid() && index.row() >= 0 && index.row() < m_count;
    }
    // One reset: `replace` puts the `count` new rows in place inside it.
    template <class Replace>
    void resetRows(std::size_t count, Replace&& replace)
    {
        const bool countChanges = int(count) != m_count;
        beginResetModel();
        replace();
        m_count = int(count);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
    }

private:
    int m_count = 0;
};
