/*
 * Starts a check of the store's file and turns a bad verdict into a message for the user. The
 * verdict comes back through a signal; anything but "ok" is kept as the damage finding, and the
 * message stays empty while that finding is empty.
 */
#include "core/workshop_controller.h"

#include "data/app_database.h"

#include <QtCore/QDebug>

QString WorkshopController::storeDamageMessage() const
{
    if (m_storeDamageFinding.isEmpty())
        return {};
    return tr(QStringLiteral("ملف بيانات الورشة تالف. خذ نسخة احتياطية الآن، ثم تواصل مع الدعم الفني."),
              QStringLiteral("The workshop's data file is damaged. Make a backup now, then contact support."));
}

void WorkshopController::startStoreIntegrityCheck()
{
    if (m_closed || !db().isOpen())
        return;
    // Connected once, on the first start, so repeated checks do not stack handlers.
    if (!m_storeCheck) {
        m_storeCheck = std::make_unique<StoreIntegrityCheck>();
        connect(m_storeCheck.get(), &StoreIntegrityCheck::finished, this,
                &WorkshopController::onStoreIntegrityChecked);
        // The message is worded by language, so a switch must announce it again.
        connect(this, &WorkshopController::appLanguageChanged, this, [this] {
            if (isStoreDamaged())
                Q_EMIT storeDamageChanged();
        });
    }
    m_storeCheck->start(db().database().path());
}

void WorkshopController::onStoreIntegrityChecked(const QString& verdict)
{
    if (verdict != QLatin1String("ok"))
        noteStoreDamage(verdict);
    // Comes after the finding is stored, so listeners already see the damage.
    Q_EMIT storeIntegrityChecked();
}

void WorkshopController::noteStoreDamage(const QString& verdict)
{
    qCritical().noquote() << QStringLiteral("The store failed its integrity check: %1. The user is asked to make "
                                            "a backup and contact support.")
                                 .arg(verdict);
    // An empty finding means undamaged, so an empty verdict needs a text of its own.
    const QString finding = verdict.isEmpty() ? QStringLiteral("no answer") : verdict;
    if (finding == m_storeDamageFinding)
        return;
    m_storeDamageFinding = finding;
    Q_EMIT storeDamageChanged();
}
