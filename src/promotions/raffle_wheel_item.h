#pragma once

#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <array>

// The prize wheel: one segment per label (eight unnamed ones without any), clockwise from
// straight up, in a palette of six colours, thin separators, each label on its segment's
// middle ray (flipped on the left half so it never reads upside down), and three rings.
// The page turns the item; the picture is painted again only when the labels, the theme or
// the size change.
class RaffleWheelItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList labels READ labels WRITE setLabels NOTIFY labelsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)

public:
    static constexpr std::array<QRgb, 6> kPalette{0xFFE11D48, 0xFF7C3AED, 0xFF059669, 0xFF0EA5E9, 0xFFF97316, 0xFF14B8A6};

    explicit RaffleWheelItem(QQuickItem* parent = nullptr);

    QStringList labels() const { return m_labels; }
    void setLabels(const QStringList& labels);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family);

    void paint(QPainter* painter) override;
    // The wheel painted on `painter` inside a square of `side` at the origin (tests render it
    // to an image).
    static void paintWheel(QPainter* painter, qreal side, const QStringList& labels, bool dark,
                           const QString& fontFamily = {});

    // The text shown on segment `index` of `count` for these labels.
    static QString segmentText(const QStringList& labels, int index);
    static qreal labelFontSize(int count);
    static qreal separatorWidth(int count);
    // The widest a label may be, as a share of the radius.
    static qreal labelWidthShare(int count);
    // White on a dark segment colour, deep green on a light one.
    static QColor labelColor(QColor segment);

Q_SIGNALS:
    void labelsChanged();
    void darkChanged();
    void fontFamilyChanged();

private:
    QStringList m_labels;
    bool m_dark = false;
    QString m_fontFamily;
};
