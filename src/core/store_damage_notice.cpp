/*
 * Keeps a failed integrity check's verdict as a finding, from which the message is rebuilt on
 * every read. The check's finished signal leads through onChecked() to noteDamage().
 */
#include "core/store_damage_notice.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"

#include <QtCore/QDebug>

StoreDamageNotice::StoreDamageNotice(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
}

// Defined here because the header only forward-declares StoreIntegrityCheck, which the unique_ptr
// needs complete to delete.
StoreDamageNotice::~StoreDamageNotice() = default;

QString StoreDamageNotice::message() const
{
    if (m_finding.isEmpty())
        return {};
    return m_workshop.tr(QStringLiteral("ملف بيانات الورشة تالف. خذ نسخة احتياطية الآن، ثم تواصل مع الدعم الفني."),
                         QStringLiteral("The workshop's data file is damaged. Make a backup now, then contact support."));
}

void StoreDamageNotice::start()
{
    if (m_workshop.m_closed || !m_workshop.db().isOpen())
        return;
    // Made and connected once: connecting again on a second start() would deliver each verdict
    // twice.
    if (!m_check) {
        m_check = std::make_unique<StoreIntegrityCheck>();
        connect(m_check.get(), &StoreIntegrityCheck::finished, this, &StoreDamageNotice::onChecked);
        connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, [this] {
            if (isDamaged())
                Q_EMIT changed();
        });
    }
    m_check->start(m_workshop.db().database().path());
}

void StoreDamageNotice::onChecked(const QString& verdict)
{
    if (verdict != QLatin1String("ok"))
        noteDamage(verdict);
    Q_EMIT checked();
}

void StoreDamageNotice::noteDamage(const QString& verdict)
{
    qCritical().noquote() << QStringLiteral("The store failed its integrity check: %1. The user is asked to make "
                                            "a backup and contact support.")
                                 .arg(verdict);
    // An empty finding means undamaged, so an empty verdict is kept as "no answer"; otherwise
    // isDamaged() would stay false.
    const QString finding = verdict.isEmpty() ? QStringLiteral("no answer") : verdict;
    // A repeated finding is logged again but not announced.
    if (finding == m_finding)
        return;
    m_finding = finding;
    Q_EMIT changed();
}
