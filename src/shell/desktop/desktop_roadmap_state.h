#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

// The roadmap pane's texts in the interface's language (see roadmapText): the pane binds
// `content` to the controller's roadmap and `arabicLanguage` to its language.
class DesktopRoadmapState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(bool arabicLanguage READ arabicLanguage WRITE setArabicLanguage NOTIFY contentChanged)
    Q_PROPERTY(QString tagline READ tagline NOTIFY textsChanged)
    Q_PROPERTY(QStringList latest READ latest NOTIFY textsChanged)
    // [{title, items}], one per group being worked on.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY textsChanged)
public:
    explicit DesktopRoadmapState(QObject* parent = nullptr);

    QVariant content() const { return m_content; }
    void setContent(const QVariant& content);
    bool arabicLanguage() const { return m_arabic; }
    void setArabicLanguage(bool arabic);
    QString tagline() const { return m_tagline; }
    QStringList latest() const { return m_latest; }
    QVariantList groups() const { return m_groups; }

Q_SIGNALS:
    void contentChanged();
    void textsChanged();

private:
    void rebuild();

    QVariant m_content;
    bool m_arabic = true;
    QString m_tagline;
    QStringList m_latest;
    QVariantList m_groups;
};
