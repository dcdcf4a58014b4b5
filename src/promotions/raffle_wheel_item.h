#pragma once

#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <array>

// The prize wheel: one segment per label (eight unnamed ones without any), clockwise from
// straight up, in a palette of six colours, thin separators, each label on its segment's
// middle ray (flipped where it shows on the left half, so it never reads upside down), three
// rings, and at its centre the hub with the workshop's logo (or its initial). The disc turns
// by `angle` under the hub, which stays upright. The disc is painted into a picture that is
// drawn turned: at rest the picture is painted for the angle it rests at, so the labels read
// right way up where they stand on screen; while `spinning` the last picture just turns, and
// it is painted again once the wheel comes to rest.
class RaffleWheelItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList labels READ labels WRITE setLabels NOTIFY labelsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    // The disc's turn in degrees, clockwise.
    Q_PROPERTY(qreal angle READ angle WRITE setAngle NOTIFY angleChanged)
    // True while the disc turns: the labels keep the sides they had at the last rest.
    Q_PROPERTY(bool spinning READ spinning WRITE setSpinning NOTIFY spinningChanged)
    // The logo as a file URL or path (empty: the initial on the rose-to-violet tile).
    Q_PROPERTY(QString logoSource READ logoSource WRITE setLogoSource NOTIFY logoChanged)
    Q_PROPERTY(QString logoInitial READ logoInitial WRITE setLogoInitial NOTIFY logoChanged)
    // False while the page shows something else on the hub (the draw's gift).
    Q_PROPERTY(bool showLogo READ showLogo WRITE setShowLogo NOTIFY logoChanged)
    Q_PROPERTY(QColor hubColor READ hubColor WRITE setHubColor NOTIFY hubColorChanged)

public:
    static constexpr std::array<QRgb, 6> kPalette{0xFFE11D48, 0xFF7C3AED, 0xFF059669, 0xFF0EA5E9, 0xFFF97316, 0xFF14B8A6};

    explicit RaffleWheelItem(QQuickItem* parent = nullptr);

    QStringList labels() const { return m_labels; }
    void setLabels(const QStringList& labels);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family);

    qreal angle() const { return m_angle; }
    void setAngle(qreal angle);
    bool spinning() const { return m_spinning; }
    void setSpinning(bool spinning);
    QString logoSource() const { return m_logoSource; }
    void setLogoSource(const QString& source);
    QString logoInitial() const { return m_hub.initial; }
    void setLogoInitial(const QString& initial);
    bool showLogo() const { return m_hub.showLogo; }
    void setShowLogo(bool show);
    QColor hubColor() const { return m_hub.face; }
    void setHubColor(const QColor& colour);

    void paint(QPainter* painter) override;

    // What the hub shows.
    struct Hub
    {
        QImage logo;      // null: the initial
        QString initial;
        QColor face = Qt::white;
        bool showLogo = true;
        bool dark = false;
    };
    static constexpr qreal kHubDiameter = 92;
    static constexpr qreal kLogoTileSide = 58;

    // The disc painted on `painter` inside a square of `side` at the origin (tests render it
    // to an image), its labels turned to read right way up once the disc is shown turned by
    // `shownAt` degrees clockwise.
    static void paintWheel(QPainter* painter, qreal side, const QStringList& labels, bool dark,
                           const QString& fontFamily = {}, qreal shownAt = 0);
    // Whether segment `index` of `count` carries its label flipped (read towards the centre)
    // on a disc shown turned by `shownAt` degrees: its middle lies on the screen's left half.
    static bool labelFlipped(int index, int count, qreal shownAt);
    // The turn the disc's current picture was painted for (its labels' sides).
    qreal labelsShownAt() const { return m_discShownAt; }
    // The hub at the centre of that square.
    static void paintHub(QPainter* painter, qreal side, const Hub& hub, const QString& fontFamily = {});
    // The whole item as it shows on screen, into an image of `side` (what paint() draws).
    QImage renderImage(int side, qreal devicePixelRatio = 1.0);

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
    void angleChanged();
    void spinningChanged();
    void logoChanged();
    void hubColorChanged();

private:
    void discChanged();
    void paintTo(QPainter* painter, qreal side, qreal devicePixelRatio);

    QStringList m_labels;
    bool m_dark = false;
    QString m_fontFamily;
    qreal m_angle = 0;
    bool m_spinning = false;
    QString m_logoSource;
    Hub m_hub;
    // The disc at rest, painted at the size (and pixel ratio) it was last shown in.
    QImage m_disc;
    bool m_discStale = true;
    qreal m_discShownAt = 0;
};
