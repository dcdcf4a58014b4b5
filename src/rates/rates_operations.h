#pragma once

#include "core/remote_values.h"
#include "rates/tivrano_quote.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The exchange-rate quotes of the Iraqi markets: the load with its 45-second reuse and its
// one shared request, the GET of the quote service, the price text and the failure text, and
// the quote state the pages read (the quotes, the loading flag, the error and the time of the
// last load that brought quotes). The quote service is outside the vendor backend: nothing of
// the installation (install id, session, backend token) is sent to it.
class RatesOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RatesOps)
    QML_SINGLETON
    // Every quote of the last load that brought any, as maps of the record's fields.
    Q_PROPERTY(QVariantList tivranoQuotes READ tivranoQuotes NOTIFY tivranoQuotesChanged)
    Q_PROPERTY(bool isLoadingTivranoQuotes READ isLoadingTivranoQuotes NOTIFY isLoadingTivranoQuotesChanged)
    // "" or the offline message.
    Q_PROPERTY(QString tivranoQuotesError READ tivranoQuotesError NOTIFY tivranoQuotesErrorChanged)
    // Epoch milliseconds at which the last load that brought quotes finished; 0 before one.
    Q_PROPERTY(qint64 tivranoQuotesFetchedAtMs READ tivranoQuotesFetchedAtMs NOTIFY tivranoQuotesFetchedAtMsChanged)
public:
    static constexpr qint64 kReuseMs = 45000;
    static constexpr int kTimeoutMs = 8000;
    static constexpr qint64 kMaxReplyBytes = 2 * 1024 * 1024;

    using QuoteList = std::vector<TivranoBorsaQuote>;

    explicit RatesOperations(WorkshopController& workshop, std::function<QUrl()> apiUri = &tivranoBorsaApiUri,
                             QObject* parent = nullptr);
    ~RatesOperations() override;

    static void setQmlInstance(RatesOperations* operations);
    static RatesOperations* qmlInstance();
    static RatesOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }

    // The quote service's address: https, the host of the build (KORVANTA_TIVRANO_HOST) and the
    // fixed path. KORVANTA_TIVRANO_ORIGIN in the environment may name a loopback origin (the
    // stand-in backend) for development and tests; any other value is ignored.
    static QUrl tivranoBorsaApiUri();

    // Brings the controller's quote state up to date; does nothing while the gate is closed.
    QCoro::Task<void> loadTivranoBorsaQuotes(bool forceRefresh = false, bool notifyOnFailure = false);
    // The same, started without waiting (the pages and the shell).
    Q_INVOKABLE void startLoadingQuotes(bool forceRefresh, bool notifyOnFailure);
    // One GET of the service: the active quotes with a price above 0, sorted by index and then
    // by name; empty for every failure.
    QCoro::Task<QuoteList> fetchTivranoBorsaQuotesNetwork();

    // The public configuration read that may open or close the section (forced or not).
    void setPublicConfigLoader(std::function<QCoro::Task<void>(bool forceRefresh)> loader);
    // The page's first load: the configuration and the quotes both started, neither awaited,
    // so the quotes follow the switch in force before the configuration arrives.
    Q_INVOKABLE void openTivrano();
    // The page's refresh: the forced configuration first, then the forced quotes with the notice.
    QCoro::Task<void> refreshTivrano();
    Q_INVOKABLE void startRefreshingTivrano();

    Q_INVOKABLE QString tivranoOfflineMessage() const;
    // "-" for 0 or less, else "#,##0.##" in ar_IQ or en_IQ after the number-and-date language.
    Q_INVOKABLE QString formatTivranoPrice(double price) const;

    // The shell's action for the page of its own: asks the shell's host to push it while the
    // section may be shown; false, and nothing asked, while it may not.
    Q_INVOKABLE bool openTivranoBorsa();
    // The quotes are offered while the remote switch is on and the country is Iraq: the gate
    // of the shell's entry, the page and every load.
    bool canShowTivranoSection() const;

    const QuoteList& quotes() const { return m_quotes; }
    QVariantList tivranoQuotes() const { return m_published; }
    bool isLoadingTivranoQuotes() const { return m_isLoading; }
    QString tivranoQuotesError() const { return m_error; }
    qint64 tivranoQuotesFetchedAtMs() const { return m_fetchedAtMs; }

Q_SIGNALS:
    void tivranoQuotesChanged();
    void isLoadingTivranoQuotesChanged();
    void tivranoQuotesErrorChanged();
    void tivranoQuotesFetchedAtMsChanged();
    // A setting behind the gate changed (it may still read the same).
    void canShowTivranoSectionChanged();
    // The shell's host pushes the quotes page as a page of its own.
    void pageRequested();

public:
    // Puts quotes on screen as a load that brought them would (the screenshot tool's pictures;
    // an empty list clears them).
    void showQuotes(QuoteList quotes) { applyQuotes(std::move(quotes)); }
    // The load sets these; public for the page tests' states.
    void setIsLoadingTivranoQuotes(bool loading);
    void setTivranoQuotesError(const QString& error);

private:

    using Read = SharedRead<QuoteList>;
    QCoro::Task<void> runRead(std::shared_ptr<Read> read);
    void applyQuotes(QuoteList quotes);

    WorkshopController& m_workshop;
    std::function<QUrl()> m_apiUri;
    std::function<QCoro::Task<void>(bool)> m_loadConfig;
    QuoteList m_quotes;
    QVariantList m_published;
    bool m_isLoading = false;
    QString m_error;
    qint64 m_fetchedAtMs = 0;
    std::shared_ptr<Read> m_inFlight;
    int m_runningReads = 0;
    quint64 m_lastSerial = 0;
    quint64 m_appliedSerial = 0;  // the newest read whose answer reached the controller
};
