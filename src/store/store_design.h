#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

class OnlineStoreOperations;
class WorkshopController;
class WorkshopLogoEditor;

// The store's look on the design tab (`StoreCatalogOps.design`): the workshop logo it shows and
// its two colours, each chosen from six. A change is stored as a setting of its own (not in
// the catalog) and then published in the background.
class OnlineStoreDesign : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool hasLogo READ hasLogo NOTIFY logoChanged)
    Q_PROPERTY(QUrl logoUrl READ logoUrl NOTIFY logoChanged)
    Q_PROPERTY(double primaryColorValue READ primaryColorValue NOTIFY colorsChanged)
    Q_PROPERTY(double accentColorValue READ accentColorValue NOTIFY colorsChanged)
    Q_PROPERTY(QVariantList primaryChoices READ primaryChoices CONSTANT)
    Q_PROPERTY(QVariantList accentChoices READ accentChoices CONSTANT)

public:
    OnlineStoreDesign(WorkshopController& workshop, OnlineStoreOperations& store, QObject* parent = nullptr);

    // The workshop logo the store shows and shares with the receipts (the settings feature's,
    // given by the store's module; it outlives the store). Without it the logo cannot change
    // here.
    void setLogoEditor(WorkshopLogoEditor* editor) { m_logo = editor; }
    const WorkshopLogoEditor* logoEditor() const { return m_logo; }

    // Alpha forced to 0xFF; stored also when unchanged, announced and published only on a change.
    Q_INVOKABLE void updateOnlineStorePrimaryColorValue(double argb);
    Q_INVOKABLE void updateOnlineStoreAccentColorValue(double argb);
    Q_INVOKABLE bool updateLogo(const QUrl& picked);
    Q_INVOKABLE void clearLogo();

    bool hasLogo() const;
    QUrl logoUrl() const;
    double primaryColorValue() const;
    double accentColorValue() const;
    QVariantList primaryChoices() const;
    QVariantList accentChoices() const;

Q_SIGNALS:
    void logoChanged();
    void colorsChanged();

private:
    void updateColor(bool primary, double argb);
    void notice(bool error, const QString& ar, const QString& en) const;

    WorkshopController& m_workshop;
    OnlineStoreOperations& m_store;
    WorkshopLogoEditor* m_logo = nullptr;
};
