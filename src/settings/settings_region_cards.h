#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class WorkshopController;

// The country and currency cards of the settings page (`SettingsOps.region`): the country's
// flag, name and dial line, the currency's code, name and a money preview in the workshop's
// formats. Told again when the language, the country, the currency or the number formats
// change.
class SettingsRegionCards : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString countryFlag READ countryFlag NOTIFY changed)
    Q_PROPERTY(QString countryName READ countryName NOTIFY changed)
    Q_PROPERTY(QString countryLine READ countryLine NOTIFY changed)
    Q_PROPERTY(QString currencyCardTitle READ currencyCardTitle NOTIFY changed)
    Q_PROPERTY(QString currencyCardSubtitle READ currencyCardSubtitle NOTIFY changed)
    Q_PROPERTY(QString currencyPreview READ currencyPreview NOTIFY changed)

public:
    SettingsRegionCards(WorkshopController& workshop, QObject* parent = nullptr);

    QString countryFlag() const;
    QString countryName() const;
    QString countryLine() const;
    QString currencyCardTitle() const;
    QString currencyCardSubtitle() const;
    QString currencyPreview() const;

Q_SIGNALS:
    void changed();

private:
    WorkshopController& m_workshop;
};
