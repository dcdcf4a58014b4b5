#pragma once

#include "store/store_catalog_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What both editors share: the catalog they save into, the picture being edited with its view
// address, the visibility switch and the saving flag.
class OnlineStoreSheetBase : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(OnlineStoreCatalogOperations* catalog READ catalog WRITE setCatalog NOTIFY catalogChanged REQUIRED)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(QString imageDataUri READ imageDataUri NOTIFY imageChanged)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(bool isVisible READ isVisible WRITE setIsVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    using QObject::QObject;

    OnlineStoreCatalogOperations* catalog() const { return m_catalog; }
    void setCatalog(OnlineStoreCatalogOperations* catalog);
    virtual bool isEdit() const { return false; }
    const QString& imageDataUri() const { return m_imageDataUri; }
    QString imageUrl() const;
    bool hasImage() const { return !m_imageDataUri.trimmed().isEmpty(); }
    bool isVisible() const { return m_isVisible; }
    void setIsVisible(bool visible);
    bool saving() const { return m_saving; }

    Q_INVOKABLE void removeImage() { setImageDataUri(QString()); }
    // True and `saved` when the record was stored; false when a check refused it (the
    // catalog said why) or a save runs already.
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void catalogChanged();
    void loaded();
    void imageChanged();
    void isVisibleChanged();
    void savingChanged();
    void saved();

protected:
    void setImageDataUri(const QString& dataUri);
    void setSaving(bool saving);
    virtual bool store() { return false; }
    QString textFor(const QString& ar, const QString& en) const;
    static QString localPath(const QUrl& picked);

    QPointer<OnlineStoreCatalogOperations> m_catalog;
    QString m_imageDataUri;
    bool m_isVisible = true;
    bool m_saving = false;
};

// The category editor: a name, an exactly 512 × 512 picture and the visibility.
class OnlineStoreCategorySheetState : public OnlineStoreSheetBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit OnlineStoreCategorySheetState(QObject* parent = nullptr);

    // An empty id (or one no category has): a new category.
    Q_INVOKABLE void load(const QString& categoryId);
    bool isEdit() const override { return m_edited.has_value(); }
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    // Takes a 512 × 512 picture; any other gives the notice with the file's own size.
    Q_INVOKABLE bool pickImage(const QUrl& picked);

Q_SIGNALS:
    void nameChanged();

private:
    bool store() override;

    std::optional<OnlineStoreCategoryModel> m_edited;
    QString m_name;
};

// The product editor: the linked stock product (which fills the blank fields when chosen), a
// name and description of the store's own, the store category, the picture and the visibility.
class OnlineStoreProductSheetState : public OnlineStoreSheetBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY fieldsChanged)
    Q_PROPERTY(double linkedRetailProductId READ linkedRetailProductIdValue NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasStockLink READ hasStockLink NOTIFY fieldsChanged)
    Q_PROPERTY(QString stockText READ stockText NOTIFY fieldsChanged)
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY fieldsChanged)
    Q_PROPERTY(QVariantList categoryOptions READ categoryOptions NOTIFY fieldsChanged)
    Q_PROPERTY(int categoryIndex READ categoryIndex WRITE setCategoryIndex NOTIFY fieldsChanged)

public:
    explicit OnlineStoreProductSheetState(QObject* parent = nullptr);

    Q_INVOKABLE void load(const QString& productId);
    bool isEdit() const override { return m_edited.has_value(); }
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QString& description() const { return m_description; }
    void setDescription(const QString& description);
    std::optional<qint64> linkedRetailProductId() const { return m_linked; }
    double linkedRetailProductIdValue() const { return m_linked ? double(*m_linked) : 0.0; }
    bool hasStockLink() const;
    QString stockText() const;
    const QString& categoryId() const { return m_categoryId; }
    void setCategoryId(const QString& id);
    // "No specific category" first, then the store's categories in their order.
    QVariantList categoryOptions() const;
    int categoryIndex() const;
    void setCategoryIndex(int index);

    // The stock product the picker chose: linked, and the blank fields filled from it.
    Q_INVOKABLE void chooseStockProduct(double retailProductId);
    Q_INVOKABLE bool pickImage(const QUrl& picked);

Q_SIGNALS:
    void fieldsChanged();

private:
    bool store() override;

    std::optional<OnlineStoreProductModel> m_edited;
    QString m_name;
    QString m_description;
    std::optional<qint64> m_linked;
    QString m_categoryId;
};
