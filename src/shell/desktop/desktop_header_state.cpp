/*
 * Holds the install id as given and derives the chip from it through the header rules; only
 * copying trims it here.
 */
#include "shell/desktop/desktop_header_state.h"

#include "shell/rules/desktop_header_rules.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

DesktopHeaderState::DesktopHeaderState(QObject* parent) : QObject(parent) {}

void DesktopHeaderState::setInstallId(const QString& installId)
{
    if (installId == m_installId)
        return;
    m_installId = installId;
    Q_EMIT installIdChanged();
}

bool DesktopHeaderState::hasInstallIdChip() const
{
    // The leading :: is needed, as the member of the same name hides the free function.
    return ::hasInstallIdChip(m_installId);
}

QString DesktopHeaderState::installIdChipText() const
{
    return ::installIdChipText(m_installId);
}

bool DesktopHeaderState::copyInstallId()
{
    const QString id = m_installId.trimmed();
    if (id.isEmpty())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // The signal follows the copy, so a blank id or a missing clipboard announces nothing.
    clipboard->setText(id);
    Q_EMIT installIdCopied();
    return true;
}
