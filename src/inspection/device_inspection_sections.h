#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtGui/QRgb>
#include <QtQml/qqmlregistration.h>

class DeviceInspectionState;

// A colour of the inspection rules as QML takes it ("#rrggbb").
QString inspectionColorName(QRgb rgb);

// The last report of the device-check page as its cards show it, in the page's language. A
// view over the page's report; `changed` follows a new report and a language change.
class DeviceInspectionFindings : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // The phone's output passed the cap on what is kept of it: the report's header says so.
    Q_PROPERTY(bool cut READ cut NOTIFY changed)
    Q_PROPERTY(QString cutNotice READ cutNotice NOTIFY changed)

public:
    explicit DeviceInspectionFindings(const DeviceInspectionState& page);

    bool hasReport() const;
    QVariantList sections() const;
    bool cut() const;
    QString cutNotice() const;

Q_SIGNALS:
    void changed();

private:
    const DeviceInspectionState& m_page;
};

// The layout steps of the device-check page's cards, by the width they have.
class InspectionLayoutSteps : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    Q_INVOKABLE bool headerSideBySide(qreal innerWidth) const;
    Q_INVOKABLE int dashboardColumns(qreal width) const;
    Q_INVOKABLE qreal dashboardCardWidth(qreal width) const;
};
