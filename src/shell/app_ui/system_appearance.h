#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// The operating system's brightness as the application palette reports it, followed while
// the application runs (Qt 6.4 has no colour-scheme hint of its own).
class SystemAppearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
public:
    explicit SystemAppearance(QObject* parent = nullptr);

    bool isDark() const { return m_isDark; }
    static bool paletteIsDark();

Q_SIGNALS:
    void isDarkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_isDark = false;
};
