#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

// The roadmap pane's subtitle: the tagline of the interface's language, else the other one.
QString roadmapTagline(const QString& arabic, const QString& english, bool isArabicLanguage);

// The roadmap content ({taglineAr, taglineEn, latestFeaturesAr, latestFeaturesEn,
// activeGroups: [{titleAr, titleEn, itemsAr, itemsEn}]}) in the interface's language: each
// text and list in it, else in the other one when it is blank, so a roadmap written in one
// language still shows in the other.
struct RoadmapGroupText
{
    QString title;
    QStringList items;
};
struct RoadmapText
{
    QString tagline;
    QStringList latest;
    QList<RoadmapGroupText> groups;
};
RoadmapText roadmapText(const QVariantMap& content, bool isArabicLanguage);

// The roadmap pane's texts in the interface's language (see roadmapText): the pane binds
// `content` to the roadmap it shows (RoadmapOps) and `arabicLanguage` to its language.
class RoadmapPaneState : public QObject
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
    explicit RoadmapPaneState(QObject* parent = nullptr);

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
