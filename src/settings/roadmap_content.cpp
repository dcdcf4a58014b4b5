/*
 * Decodes the roadmap from a server reply, carries a built-in one, and turns either into the map
 * the user interface reads. Decoding accepts two names for its keys, drops groups without content
 * and sorts the rest. Arabic and English texts stay side by side in the data, and the accessors
 * that take a language fall back to the other one when the wanted text is empty. The keys
 * toVariantMap writes are the ones roadmapText looks up for the pane, so the two must change
 * together.
 */
#include "settings/roadmap_content.h"

#include "core/remote_values.h"

#include <algorithm>

// Passes two names for each field, the snake case one first for the texts, the lists and the
// order. The flag goes by `active` or `is_active`, with true as its fallback to match the field's
// own default. The group is returned unchecked; RoadmapContent::fromJson drops it when hasContent
// says no.
RoadmapGroup RoadmapGroup::fromJson(const QVariantMap& json)
{
    RoadmapGroup group;
    group.titleAr = remoteString(json, {"title_ar", "titleAr"});
    group.titleEn = remoteString(json, {"title_en", "titleEn"});
    group.itemsAr = remoteStringList(remoteFirstPresent(json, {"items_ar", "itemsAr"}));
    group.itemsEn = remoteStringList(remoteFirstPresent(json, {"items_en", "itemsEn"}));
    group.sortOrder = remoteInt(remoteFirstPresent(json, {"sort_order", "sortOrder"}));
    group.isActive = remoteBool(remoteFirstPresent(json, {"active", "is_active"}), true);
    return group;
}

// Title and items may come from different languages: a blank titleAr, titleEn "Plans" and items in
// Arabic alone still count. A title of spaces is blank, while items are judged by the number of
// entries, not by their text.
bool RoadmapGroup::hasContent() const
{
    return isActive && (!titleAr.trimmed().isEmpty() || !titleEn.trimmed().isEmpty()) &&
           (!itemsAr.isEmpty() || !itemsEn.isEmpty());
}

// Blank means empty after trimming: for Arabic, titleAr " " and titleEn " Plans " give "Plans".
// The result is empty only when both titles are blank, which hasContent rules out for groups taken
// from activeGroups.
QString RoadmapGroup::title(bool arabic) const
{
    const QString preferred = (arabic ? titleAr : titleEn).trimmed();
    return preferred.isEmpty() ? (arabic ? titleEn : titleAr).trimmed() : preferred;
}

QStringList RoadmapGroup::items(bool arabic) const
{
    // The fallback swaps the whole list and never mixes languages: one Arabic item against four
    // English ones still gives the single Arabic item.
    const QStringList& preferred = arabic ? itemsAr : itemsEn;
    return preferred.isEmpty() ? (arabic ? itemsEn : itemsAr) : preferred;
}

RoadmapContent RoadmapContent::fromJson(const QVariantMap& json)
{
    RoadmapContent content;
    const QVariant groups = json.value(QStringLiteral("groups"));
    // A missing or mistyped `groups` leaves the list empty without failing the decode, so the
    // taglines and features below are still read.
    if (groups.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : groups.toList()) {
            // One malformed element, such as a null or a plain string, costs only itself; the
            // groups around it are kept.
            if (element.typeId() != QMetaType::QVariantMap)
                continue;
            RoadmapGroup group = RoadmapGroup::fromJson(element.toMap());
            if (group.hasContent())
                content.groups.append(std::move(group));
        }
        // Stable, so groups with the same order keep the server's sequence: orders 20, 10, 20
        // become 10, then the first 20, then the second. The later readers rely on this order and
        // do not sort again.
        std::stable_sort(content.groups.begin(), content.groups.end(),
                         [](const RoadmapGroup& a, const RoadmapGroup& b) { return a.sortOrder < b.sortOrder; });
    }
    content.taglineAr = remoteString(json, {"tagline_ar", "taglineAr"});
    content.taglineEn = remoteString(json, {"tagline_en", "taglineEn"});
    content.completedBase = remoteInt(remoteFirstPresent(json, {"completed_base", "completedBase"}));
    content.latestFeaturesAr = remoteStringList(remoteFirstPresent(json, {"latest_features_ar", "latestFeaturesAr"}));
    content.latestFeaturesEn = remoteStringList(remoteFirstPresent(json, {"latest_features_en", "latestFeaturesEn"}));
    // When this ends up zero or negative, the network read in RoadmapOperations may fill it from
    // the reply's top level.
    content.updatedAtMs = remoteInt(remoteFirstPresent(json, {"updated_at_ms", "updatedAtMs"}));
    return content;
}

// Decides whether a decoded reply is worth showing. The count base and the update time do not
// count: a reply with nothing but a completed base of 30 is refused, so it cannot replace the
// roadmap on screen with an empty one.
bool RoadmapContent::hasDisplayContent() const
{
    return !taglineAr.trimmed().isEmpty() || !taglineEn.trimmed().isEmpty() || !latestFeaturesAr.isEmpty() ||
           !latestFeaturesEn.isEmpty() || !activeGroups().isEmpty();
}

// Filters again because `groups` is a public field that can be filled without fromJson, as builtIn
// does. It keeps the stored order and returns copies.
QList<RoadmapGroup> RoadmapContent::activeGroups() const
{
    QList<RoadmapGroup> active;
    for (const RoadmapGroup& group : groups)
        if (group.hasContent())
            active.append(group);
    return active;
}

// Falls back by whole list, like the items of a group. The length of the list returned also enters
// the count on the roadmap sheet.
QStringList RoadmapContent::latestFeatures(bool arabic) const
{
    const QStringList& preferred = arabic ? latestFeaturesAr : latestFeaturesEn;
    return preferred.isEmpty() ? (arabic ? latestFeaturesEn : latestFeaturesAr) : preferred;
}

// Carries both languages untrimmed, so the pane can switch language without a new map. The active
// flag is left out because groups that fail hasContent are not in the map at all.
QVariantMap RoadmapContent::toVariantMap() const
{
    QVariantList active;
    for (const RoadmapGroup& group : activeGroups())
        active.append(QVariantMap{{QStringLiteral("titleAr"), group.titleAr},
                                  {QStringLiteral("titleEn"), group.titleEn},
                                  {QStringLiteral("itemsAr"), group.itemsAr},
                                  {QStringLiteral("itemsEn"), group.itemsEn},
                                  {QStringLiteral("sortOrder"), group.sortOrder}});
    return {{QStringLiteral("taglineAr"), taglineAr},
            {QStringLiteral("taglineEn"), taglineEn},
            {QStringLiteral("completedBase"), completedBase},
            {QStringLiteral("latestFeaturesAr"), latestFeaturesAr},
            {QStringLiteral("latestFeaturesEn"), latestFeaturesEn},
            {QStringLiteral("updatedAtMs"), updatedAtMs},
            {QStringLiteral("activeGroups"), active}};
}

// Fills the fields directly, without the filter and sort of fromJson, so the groups must be
// written here with content and in display order. The update time stays 0.
RoadmapContent RoadmapContent::builtIn()
{
    RoadmapContent content;
    content.taglineAr = QStringLiteral("لن نتوقف حتى تصبح ورشتك أسرع، أدق، وأقوى كل يوم.");
    content.taglineEn = QStringLiteral("We will keep improving until your workshop is faster, smarter, and stronger every day.");
    // The sheet adds the number of latest features to this base: 30 plus the 12 below shows 42.
    content.completedBase = 30;
    content.latestFeaturesAr = {
        QStringLiteral("إضافة مدير سير العمل الذكي المدعوم بالذكاء الاصطناعي (تتبع قائمة التنفيذ من المواعيد وتقدير الوقت وخطوة وأولوية الأجهزة، توصيات المخزون الذكية التي تتدرب على بياناتك، واقتراحات إعادة توزيع الفنيين لتخفيف الضغط)."),
        QStringLiteral("إضافة نظام مبيعات كامل: بحث بالاسم والرقم المخزني، تحديد عدد القطع، خصم نسبة أو مبلغ ثابت، ملاحظات، موردين، وطباعة وصل مبيعات مميز."),
        QStringLiteral("إضافة نظام سند قبض للعميل مع إمكانية الطباعة."),
        QStringLiteral("إضافة نظام موردين خاص بقطع الغيار."),
        QStringLiteral("إضافة تحكم بمقاسات الطباعة 58mm و 80mm."),
        QStringLiteral("تعديل صفحة العميل لتتضمن سجلات متكاملة لسندات القبض والمشتريات وصيانة الهواتف."),
        QStringLiteral("ربط أرباح مخزون المبيعات مع الأرباح العامة للورشة لإظهار ربح شامل."),
        QStringLiteral("ربط التنبيهات مع مخزون قطع الغيار ومخزون المنتجات للمبيعات."),
        QStringLiteral("إضافة شعار الورشة على جميع أنواع الوصولات."),
        QStringLiteral("إضافة حالة \"لم يصلح\" للأجهزة (لا تُحتسب ضمن أرباح الورشة ولا ضمن سجل العميل)."),
        QStringLiteral("إضافة مرفقات للهاتف داخل أمر الصيانة."),
        QStringLiteral("إضافة إمكانية بيع قطعة من مخزون قطع الغيار مع ربح أو بدون ربح."),
    };
    // Keep this list as long as the Arabic one and in the same order; the count on the sheet uses
    // the list of the current language, so an entry added to one alone would make the two
    // languages show different totals.
    content.latestFeaturesEn = {
        QStringLiteral("Added AI Workflow Orchestrator (priority-aware execution tracking, smart inventory recommendations learned from your data, and technician load redistribution suggestions)."),
        QStringLiteral("Added a complete sales system: search by name/stock code, quantity, percent/fixed discounts, notes, suppliers, and a premium sales receipt."),
        QStringLiteral("Added customer payment voucher system with printing support."),
        QStringLiteral("Added dedicated suppliers system for spare parts."),
        QStringLiteral("Added thermal print size control for 58mm and 80mm."),
        QStringLiteral("Updated customer page with integrated records for vouchers, purchases, and device repairs."),
        QStringLiteral("Linked sales inventory profits with overall workshop profits for full visibility."),
        QStringLiteral("Linked alerts with both spare-parts inventory and product-sales inventory."),
        QStringLiteral("Added workshop logo support across all receipt types."),
        QStringLiteral("Added \"Not repaired\" device status (excluded from workshop profit and customer totals)."),
        QStringLiteral("Added phone attachments within repair orders."),
        QStringLiteral("Added selling spare parts with or without profit margin."),
    };
    RoadmapGroup operations;
    operations.titleAr = QStringLiteral("العمليات والذكاء");
    operations.titleEn = QStringLiteral("Operations & Intelligence");
    operations.sortOrder = 10;
    operations.itemsAr = {QStringLiteral("إضافة صفحة للتحكم بالموردين الخاصة بالمبيعات"),
                          QStringLiteral("إضافة صفحة للتحكم بالموردين الخاصة بقطع الغيار"),
                          QStringLiteral("إضافة طباعة وصل بيع قطعة الغيار"),
                          QStringLiteral("إضافة صفحة للتحكم في التصنيف في المبيعات وقطع الغيار")};
    operations.itemsEn = {QStringLiteral("Add a dedicated suppliers management page for sales inventory"),
                          QStringLiteral("Add a dedicated suppliers management page for spare parts"),
                          QStringLiteral("Add printing for spare-part sale receipts"),
                          QStringLiteral("Add category management page for both sales and spare parts")};
    RoadmapGroup experience;
    experience.titleAr = QStringLiteral("تجربة الاستخدام");
    experience.titleEn = QStringLiteral("User Experience");
    experience.sortOrder = 20;
    experience.itemsAr = {QStringLiteral("توسعة الذكاء الاصطناعي"), QStringLiteral("إضافة إمكانية لإنشاء باركود للمنتج"),
                          QStringLiteral("إضافة قراءة الباركود للكاشير عبر Scanner")};
    experience.itemsEn = {QStringLiteral("Expand AI capabilities"), QStringLiteral("Add product barcode generation"),
                          QStringLiteral("Add scanner-based barcode reading for cashier")};
    // Nothing sorts this list afterwards, so the group with order 10 has to stand before the one
    // with 20; the sheet numbers them 1 and 2 by position.
    content.groups = {operations, experience};
    return content;
}
