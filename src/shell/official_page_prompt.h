#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class Timer;
#include "core/workshop_controller.h"

// The one prompt the application shows by itself: once per installation, a short moment
// after the main shell is on screen, the invitation to follow the product's official page.
// The answer time is stored, whatever the answer, so it is never asked again.
class OfficialPagePrompt : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged)
    Q_PROPERTY(bool isShowing READ isShowing NOTIFY isShowingChanged)
public:
    static constexpr qint64 kDelayMs = 420;
    static QUrl officialPageUrl();

    explicit OfficialPagePrompt(QObject* parent = nullptr);
    ~OfficialPagePrompt() override;

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);
    bool isShowing() const { return m_showing; }
    bool isPending() const { return m_pending; }

    // Checks, after the delay, whether the prompt is due; `context` is the item that asks
    // (the shell): when it is gone by then, nothing is shown or recorded.
    Q_INVOKABLE void maybeShow(QObject* context);
    // The dialog's answer: true to open the page, false for later. Either way the time is
    // recorded.
    Q_INVOKABLE void answer(bool openPage);
    // Records the current time unless a time is already recorded.
    Q_INVOKABLE void markSeen();

    // Tests and the composition root: how the page is opened (the default asks the desktop).
    void setUrlOpener(std::function<bool(const QUrl&)> opener);

Q_SIGNALS:
    void workshopChanged();
    void isShowingChanged();
    // The dialog should open now.
    void showRequested();

private:
    void onDelayElapsed();
    void setShowing(bool showing);
    void openOfficialPage();

    QPointer<WorkshopController> m_workshop;
    QPointer<QObject> m_context;
    std::unique_ptr<Timer> m_delay;
    std::function<bool(const QUrl&)> m_openUrl;
    bool m_pending = false;
    bool m_showing = false;
    // Answered in this run, even when the answer could not be stored.
    bool m_answered = false;
};
