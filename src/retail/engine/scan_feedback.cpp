/*
 * Plays the scan beep through a player that is created on first need, and calls the fallback when
 * that player is missing, not ready or throws.
 */
#include "retail/engine/scan_feedback.h"

#include <QtCore/QDebug>
#include <QtMultimedia/QSoundEffect>
#include <QtWidgets/QApplication>

ScanFeedback::ScanFeedback(QObject* parent)
    : QObject(parent), m_source(defaultSource()), m_fallback([] { QApplication::beep(); })
{
}

// Defined here because destroying the unique_ptr needs the full QSoundEffect type, which the
// header only declares.
ScanFeedback::~ScanFeedback() = default;

QUrl ScanFeedback::defaultSource()
{
    return QUrl(QStringLiteral("qrc:/Korvanta/Retail/Engine/sounds/scan_beep.wav"));
}

void ScanFeedback::prepare()
{
    if (m_prepared)
        return;
    // Marked first: a setup that throws is not repeated on every scan.
    m_prepared = true;
    try {
        m_player = std::make_unique<QSoundEffect>();
        m_player->setVolume(1.0);
        m_player->setLoopCount(1);
        m_player->setSource(m_source);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Scan beep could not be prepared:" << e.what();
        m_player.reset();
    }
}

void ScanFeedback::play()
{
    try {
        prepare();
        // Loading can still be under way after setSource, so an early scan may take the fallback.
        if (m_player && m_player->status() == QSoundEffect::Ready) {
            m_player->stop();
            m_player->play();
            return;
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Scan beep failed:" << e.what();
    }
    if (m_fallback)
        m_fallback();
}

void ScanFeedback::dispose()
{
    // The prepared mark stays set, so later plays use the fallback instead of building a new
    // player.
    m_player.reset();
}
