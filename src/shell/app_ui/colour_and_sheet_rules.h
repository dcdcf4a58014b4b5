#pragma once

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

// "#" and the red, green and blue bytes as six upper-case hex digits; the alpha is not shown.
QString hexColorText(quint32 argb);
// "#1e90ff", "0X1E90FF", "801E90FF", "#0x1E90FF": after trimming and one leading "#" and one
// "0x" (any case), exactly six or eight hex digits; the result is opaque and keeps the low 24
// bits, so the first two of eight digits are ignored. Nothing for any other text.
std::optional<quint32> parseHexColorValue(const QString& text);

// The box of a section sheet in a window: at most min(W − 64, 1080) by min(H − 56, 860).
QSizeF sectionSheetSize(const QSizeF& window);

// The same rules for QML, which must not compute them itself.
class UiRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit UiRules(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString hexColorText(double argb) const;
    // -1 when the text is no colour.
    Q_INVOKABLE double parseHexColor(const QString& text) const;
    Q_INVOKABLE QSizeF sectionSheetSize(qreal windowWidth, qreal windowHeight) const;
    // The ARGB value of a colour, opaque.
    Q_INVOKABLE double opaqueArgb(const QColor& colour) const;
    // The colour `amount` (0 to 1) of the way toward black.
    Q_INVOKABLE QColor towardBlack(const QColor& colour, qreal amount) const;
};
