#pragma once

#include "rates/tivrano_quote.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "rates/rates_operations.h"

// What the quotes page shows, derived anew from the controller's quote state whenever it
// changes: the header line, the three figures, the state element and one card per market.
// The page keeps no copy of the quotes.
class TivranoBorsaPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RatesOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
    Q_PROPERTY(QString averageSellText READ averageSellText NOTIFY changed)
    Q_PROPERTY(QString averageBuyText READ averageBuyText NOTIFY changed)
    Q_PROPERTY(QString openMarketsText READ openMarketsText NOTIFY changed)
    Q_PROPERTY(double averageSell READ averageSell NOTIFY changed)
    Q_PROPERTY(double averageBuy READ averageBuy NOTIFY changed)
    Q_PROPERTY(int stateKind READ stateKind NOTIFY changed)
    Q_PROPERTY(QString infoTitle READ infoTitle NOTIFY changed)
    Q_PROPERTY(QString infoMessage READ infoMessage NOTIFY changed)
    Q_PROPERTY(bool canOpenCalculator READ canOpenCalculator NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
public:
    enum StateKind { NotIraq, Disabled, Loading, Failed, Quotes, Empty };
    Q_ENUM(StateKind)

    explicit TivranoBorsaPageState(QObject* parent = nullptr);
    explicit TivranoBorsaPageState(RatesOperations& rates, QObject* parent = nullptr);

    RatesOperations* operations() const { return m_rates; }
    void setOperations(RatesOperations* operations);

    QString headerSubtitle() const;
    QString averageSellText() const;
    QString averageBuyText() const;
    QString openMarketsText() const;
    double averageSell() const;
    double averageBuy() const;
    int stateKind() const;
    QString infoTitle() const;
    QString infoMessage() const;
    bool canOpenCalculator() const;
    // Per market: name, dateText, isClosed, statusText, sellText, buyText, sellDelta and
    // buyDelta ({shown, rising, text}), spreadText ("" when none).
    QVariantList cards() const;

    // The mean of the values above 0; 0 when there is none.
    static double average(const std::vector<double>& values);
    static qint64 latestQuoteDateMs(const std::vector<TivranoBorsaQuote>& quotes);
    // Quote cards a row: 3 from 1,180, 2 from 740, else 1; the figures: 3 from 760, else 1.
    Q_INVOKABLE static int quoteColumns(double width);
    Q_INVOKABLE static int metricColumns(double width);
    // A card's width in a row of `columns` with gaps of 10.
    Q_INVOKABLE static double cellWidth(double width, int columns);
    // A change chip: none below 0.001 or without a previous price; "+" for a rise, "-" for a fall.
    QVariantMap deltaChip(double current, double previous) const;
    // The spread line: only when both prices are there and differ by more than 0.001.
    QString spreadText(double sell, double buy) const;

Q_SIGNALS:
    void operationsChanged();
    void changed();

private:
    const std::vector<TivranoBorsaQuote>& quotes() const;
    QString tr(const QString& ar, const QString& en, const QString& ckb = QString()) const;
    QString price(double value) const;

    QPointer<RatesOperations> m_rates;
    QList<QMetaObject::Connection> m_connections;
};
