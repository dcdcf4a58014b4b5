#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

// One group of work in progress on the vendor's roadmap.
struct RoadmapGroup
{
    QString titleAr{};
    QString titleEn{};
    QStringList itemsAr{};
    QStringList itemsEn{};
    qint64 sortOrder = 0;
    bool isActive = true;

    static RoadmapGroup fromJson(const QVariantMap& json);
    // Active, with a title in either language and items in either language.
    bool hasContent() const;
    // The preferred language's title or items, else the other's.
    QString title(bool arabic) const;
    QStringList items(bool arabic) const;

    friend bool operator==(const RoadmapGroup&, const RoadmapGroup&) = default;
};

// What the last version brought and what the vendor is working on.
struct RoadmapContent
{
    QString taglineAr{};
    QString taglineEn{};
    qint64 completedBase = 0;
    QStringList latestFeaturesAr{};
    QStringList latestFeaturesEn{};
    QList<RoadmapGroup> groups{};  // only groups with content, by sort order
    qint64 updatedAtMs = 0;

    // The roadmap object of a reply, decoded to a map; never fails.
    static RoadmapContent fromJson(const QVariantMap& json);
    // The roadmap the application carries, shown until a read succeeds.
    static RoadmapContent builtIn();

    bool hasDisplayContent() const;
    QList<RoadmapGroup> activeGroups() const;
    QStringList latestFeatures(bool arabic) const;
    // The map the shell's roadmap pane reads: the taglines, the count base, both feature lists,
    // the update time and `activeGroups` ({titleAr, titleEn, itemsAr, itemsEn, sortOrder}).
    QVariantMap toVariantMap() const;

    friend bool operator==(const RoadmapContent&, const RoadmapContent&) = default;
};
