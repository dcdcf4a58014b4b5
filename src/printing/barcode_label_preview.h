#pragma once

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

// The texts of the on-screen barcode label card, from what the sheet gives it.
class BarcodeLabelPreviewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY changed)
    // Bound to the interface language so the texts follow a change of it.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString priceLine READ priceLine NOTIFY changed)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY changed)
    Q_PROPERTY(QString displayCode READ displayCode NOTIFY changed)
public:
    using QObject::QObject;
    QString name() const { return m_name; }
    QString code() const { return m_code; }
    QString priceText() const { return m_priceText; }
    QString language() const { return m_language; }
    void setName(const QString& v);
    void setCode(const QString& v);
    void setPriceText(const QString& v);
    void setLanguage(const QString& v);
    QString displayName() const;
    QString priceLine() const;
    bool hasCode() const { return !m_code.trimmed().isEmpty(); }
    QString displayCode() const;
Q_SIGNALS:
    void changed();
private:
    QString m_name, m_code, m_priceText, m_language;
};

// The strip of bars on the card: a fixed pattern (not an encoding of the code), black with a
// code and pale grey without.
class BarcodePreviewStrip : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCode READ hasCode WRITE setHasCode NOTIFY hasCodeChanged)
public:
    explicit BarcodePreviewStrip(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
    bool hasCode() const { return m_hasCode; }
    void setHasCode(bool v);
    void paint(QPainter* painter) override;
Q_SIGNALS:
    void hasCodeChanged();
private:
    bool m_hasCode = false;
};
