#pragma once

#include "technicians/technician_directory.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The technicians a search lists: the query (trimmed, lower-cased) found in the name, a
// space and the phone; most used first, equal counts by lower-cased name.
std::vector<TechnicianProfile> filterTechnicianProfiles(const std::vector<TechnicianProfile>& profiles,
                                                        const QString& query);

// The state of the saved-technician sheet: the profiles it was opened with and its search.
class TechnicianPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit TechnicianPickerState(QObject* parent = nullptr);

    // Starts a picking over these profiles with an empty search.
    Q_INVOKABLE void openWith(const QVariantList& profiles);
    void open(std::vector<TechnicianProfile> profiles);

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList rows() const;

Q_SIGNALS:
    void changed();

private:
    std::vector<TechnicianProfile> m_profiles;
    QString m_query;
};
