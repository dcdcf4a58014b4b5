#pragma once

#include "core/page_state.h"
#include "data/inventory_records.h"
#include "settings/directories/category_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// Behind the spare-parts and the retail categories pages (`isRetail` picks the scope): the
// saved names of the scope merged with the categories in use, most used first, and the add,
// rename and delete the dialogs confirm. The list is built again only when a reload touched
// the items or the directory, or the language changed.
class CategoriesManagementState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CategoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool isRetail READ isRetail WRITE setIsRetail NOTIFY isRetailChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString headerText READ headerText NOTIFY textsChanged)
    // {name, usageCount, linkedText}
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)

public:
    explicit CategoriesManagementState(QObject* parent = nullptr);

    CategoryOperations* operations() const { return m_operations; }
    void setOperations(CategoryOperations* operations);
    bool isRetail() const { return m_isRetail; }
    void setIsRetail(bool isRetail);

    QString title() const;
    QString headerText() const;
    QVariantList categories() const;
    const std::vector<CategoryUsageProfile>& known() const { return m_known; }

    Q_INVOKABLE QString deleteQuestion(const QString& name) const;
    Q_INVOKABLE bool add(const QString& name);
    Q_INVOKABLE bool rename(const QString& newName, const QString& currentName);
    Q_INVOKABLE bool remove(const QString& name);

Q_SIGNALS:
    void operationsChanged();
    void isRetailChanged();
    void textsChanged();
    void categoriesChanged();

private:
    using PageState::tr;
    void rebuild() override;
    void rebuildAfter(const QStringList& reloaded) override;
    void retranslate() override;

    QPointer<CategoryOperations> m_operations;
    bool m_isRetail = false;
    std::vector<CategoryUsageProfile> m_known;
};
