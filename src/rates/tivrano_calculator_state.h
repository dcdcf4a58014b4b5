#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include "rates/rates_operations.h"

class WorkshopController;

// The dollar and dinar calculator: a rate in dinars for one dollar (the market's sell or buy
// rate, their middle, or one the user types), a dollar and a dinar field of which the one
// written last is the source and the other the result. The fields hold the text the money
// input formatter leaves (digits, one point, commas between thousands); the state writes
// en_US numbers back, whole dinars and dollars to at most two decimals. Nothing is stored:
// every calculator starts with 100 dollars at the sell rate.
class TivranoCalculatorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Only for the texts (the interface language).
    Q_PROPERTY(RatesOperations* operations READ operations WRITE setOperations NOTIFY changed)
    Q_PROPERTY(int rateMode READ rateMode NOTIFY changed)
    Q_PROPERTY(int inputSide READ inputSide NOTIFY changed)
    Q_PROPERTY(QString usdText READ usdText NOTIFY changed)
    Q_PROPERTY(QString iqdText READ iqdText NOTIFY changed)
    Q_PROPERTY(QString rateText READ rateText NOTIFY changed)
    Q_PROPERTY(bool hasRate READ hasRate NOTIFY changed)
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    // The four chips in order: {mode, label, selected}.
    Q_PROPERTY(QVariantList rateChips READ rateChips NOTIFY changed)
public:
    enum RateMode { Sell, Buy, Average, Manual };
    Q_ENUM(RateMode)
    enum InputSide { Usd, Iqd };
    Q_ENUM(InputSide)

    explicit TivranoCalculatorState(QObject* parent = nullptr);
    TivranoCalculatorState(RatesOperations& rates, double sellRate, double buyRate, QObject* parent = nullptr);

    RatesOperations* operations() const { return m_rates; }
    void setOperations(RatesOperations* operations);
    // A fresh calculator over these market rates: 100 dollars at the sell rate.
    Q_INVOKABLE void start(double sellRate, double buyRate);
    // The two amount fields stand side by side from 700 of width.
    Q_INVOKABLE static bool fieldsSideBySide(double width) { return width >= 700; }
    QVariantList rateChips() const;

    int rateMode() const { return m_rateMode; }
    int inputSide() const { return m_inputSide; }
    const QString& usdText() const { return m_usd; }
    const QString& iqdText() const { return m_iqd; }
    const QString& rateText() const { return m_rate; }
    // The rate in use is above 0.
    bool hasRate() const { return effectiveRate() > 0; }
    // "100 USD = 148,000 IQD" in the interface language, or the prompt for an amount.
    QString resultText() const;

    // The rate of a mode for these market rates: a missing side falls back to the other.
    static double marketRateFor(double sellRate, double buyRate, RateMode mode, double manualRate);
    double effectiveRate() const;
    // "" unless a finite value above 0; else en_US with at most that many decimals.
    static QString formatInputNumber(double value, int fractionDigits = 2);

    // New market rates from the page; a manual rate is left alone.
    Q_INVOKABLE void setMarketRates(double sellRate, double buyRate);
    Q_INVOKABLE void selectRateMode(int mode);
    // The user's typing in each field.
    Q_INVOKABLE void editUsd(const QString& text);
    Q_INVOKABLE void editIqd(const QString& text);
    Q_INVOKABLE void editRate(const QString& text);
    // A tap in the rate field selects the manual mode.
    Q_INVOKABLE void rateFieldTapped();
    Q_INVOKABLE void applyUsdPreset(double amount);
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();

private:
    void recalculate();
    double marketRate(RateMode mode) const;

    QString tr(const QString& ar, const QString& en, const QString& ckb = QString()) const;

    QPointer<RatesOperations> m_rates;
    double m_sellRate = 0;
    double m_buyRate = 0;
    RateMode m_rateMode = Sell;
    InputSide m_inputSide = Usd;
    QString m_usd = QStringLiteral("100");
    QString m_iqd;
    QString m_rate;
};
