/*
 * Declares the read-only QML view of the sheet's eligibility result, whose properties share one
 * change signal.
 */
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

// Declared only, because the sheet's header includes this one to hold the preview by value;
// including it back would be circular.
class DistributionSheetState;

// Who qualifies under the sheet's rule as it was last refreshed, and the texts around it.
class DistributionSheetPreview : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString names READ names NOTIFY changed)
    Q_PROPERTY(QString zeroReason READ zeroReason NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(QString messagesChipText READ messagesChipText NOTIFY changed)

public:
    explicit DistributionSheetPreview(DistributionSheetState& sheet);

    int count() const;
    QString headline() const;
    QString names() const;
    QString zeroReason() const;
    QString buttonText() const;
    QString messagesChipText() const;

Q_SIGNALS:
    void changed();

private:
    // The sheet holds this object as a member, so the reference lasts as long as the preview does.
    DistributionSheetState& m_sheet;
};
