/*
 * Calls the system dark when the palette's window colour is darker than its text, and checks again
 * on each application palette change; equal lightness counts as light.
 */
#include "shell/app_ui/system_appearance.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

SystemAppearance::SystemAppearance(QObject* parent) : QObject(parent), m_isDark(paletteIsDark())
{
    if (qApp)
        qApp->installEventFilter(this);
}

bool SystemAppearance::paletteIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application object sees other objects' events too, hence the test of the
    // receiver.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = paletteIsDark();
        if (dark != m_isDark) {
            m_isDark = dark;
            Q_EMIT isDarkChanged();
        }
    }
    return QObject::eventFilter(watched, event);
}
