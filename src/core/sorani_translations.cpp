/*
 * Holds Sorani text for Arabic interface text in two constant tables: whole texts matched exactly,
 * and patterns for texts that carry values. The first table is handed out as it stands and also
 * feeds a hash, built on the first lookup, that answers by the complete Arabic string. The pattern
 * table is handed out unevaluated, so matching a rule and filling its template fall to the caller.
 * Nothing here changes after that first lookup, and no call has to come before another.
 */
#include "core/sorani_translations.h"

#include <QtCore/QHash>

// Keep one entry per line, the Arabic text exactly as it is passed to tr. Values are free
// translations: digits may be written in Arabic-Indic form and words moved or added.
static constexpr SoraniEntry kSoraniTranslations[] = {
    {u"0", u"0"},
    {u"10+", u"10+"},
    {u"50%", u"50%"},
    {u"SKU", u"SKU"},
    {u"USB HID", u"USB HID"},
    {u"مم", u"مم"},
    {u"Bluetooth", u"بلوتوز"},
    {u"58 مم", u"58 ملم"},
    {u"آخر 30 يوم", u"٣٠ ڕۆژی ڕابردوو"},
    {u"أجهزة", u"ئامێرەکان"},
    {u"التقارير", u"ڕاپۆرتەکان"},
    {u"موديل", u"مۆدێل"},
    {u"مغلق", u"داخراوە"},
    {u"تمت إضافة المنتج بنجاح", u"بەرهەمەکە بە سەرکەوتوویی زیاد کراوە"},
    {u"هل تريد طباعة تقرير جميع الأجهزة الآن؟", u"ئایا دەتەوێت ئێستا ڕاپۆرتی هەموو ئامێرەکان چاپ بکەیت؟"},
    {u"🧰 بدأ التصليح", u"🧰 چاککردنەوە دەستی پێکردووە"},
    // Languages, numbers and dates
    {u"العربية", u"عەرەبی"},
    {u"الإنجليزية", u"ئینگلیزی"},
    {u"الكوردية (السورانية)", u"الكوردية (السورانية)"},
    {u"الأرقام والتاريخ (اختياري)", u"ژمارە و بەروار (ئارەزوومەندانە)"},
    {u"حسب لغة التطبيق", u"بەپێی زمانی بەرنامەکە"},
    {u"عربي", u"عەرەبی"},
    {u"إنجليزي", u"ئینگلیزی"},
    // Country and currency
    {u"تم", u"تەواو"},
    {u"خطأ", u"هەڵە"},
    {u"تم تفعيل تخصيص العملة", u"دیاریکردنی دراو بە دەست چالاک کرا"},
    {u"تم الرجوع لعملة الدولة", u"گەڕایەوە بۆ دراوی وڵات"},
    {u"رمز العملة غير صالح", u"کۆدی دراو دروست نییە"},
    {u"تم تحديث العملة يدويًا", u"دراو بە دەست نوێ کرایەوە"},
    // Controller start-up and feedback
    {u"كورفانتا", u"كورفانتا"},
    {u"تنبيه", u"ئاگاداری"},
    {u"معلومة", u"زانیاری"},
    {u"تعذر حفظ الإعدادات", u"نەتوانرا ڕێکخستنەکان پاشەکەوت بکرێن"},
    {u"تعذر تهيئة التطبيق", u"نەتوانرا بەرنامەکە ئامادە بکرێت"},
    {u"تم حفظ بيانات الورشة", u"زانیارییەکانی وۆرکشۆپ پاشەکەوت کران"},
    {u"تم تحديث لون صفحة التتبع", u"ڕەنگی پەڕەی بەدواداچوون نوێ کرایەوە"},
    {u"ورشتك", u"وۆرکشۆپەکەت"},
    {u"غير محدد", u"دیاری نەکراوە"},
    {u"متأخر", u"دواکەوتوو"},
    {u"مجدول", u"خشتەکراو"},
    {u"الديون المفتوحة", u"قەرزە کراوەکان"},
    {u"إجمالي الديون", u"کۆی قەرزەکان"},
    {u"قيد التصليح", u"لە چاککردنەوەدایە"},
    {u"جاهز", u"ئامادەیە"},
    {u"ضمان فعّال", u"گەرەنتیی چالاک"},
    {u"جدول اليوم", u"خشتەی ئەمڕۆ"},
    {u"تنبيهات المخزون", u"ئاگادارکردنەوەکانی کۆگا"},
    {u"قيد الفحص", u"لە پشکنیندایە"},
    {u"تم التسليم", u"ڕادەستکرا"},
    {u"لم يصلح", u"چاک نەکرا"},
    {u"غير معروف", u"نەزانراو"},
};

// Longest fixed text first (the pattern without "^", "$", its groups and escapes).
static constexpr SoraniDynamicTranslation kSoraniDynamicTranslations[] = {
    {u"^سيتم إرسال تذكير إلى (.+?) عميل عليهم أقساط مستحقة، رسالة واحدة كل (.+?)-(.+?) ثانية\\.$",
     u"بیرخستنەوەیەک دەنێردرێت بۆ کڕیاری @@0@@ بە قیستی نەدراو، یەک نامە لە هەر @@1@@-@@2@@ چرکەیەکدا."},
    {u"^تم إيقاف الإرسال\\. المرسل: (.+?)، الفاشل: (.+?)\\.$",
     u"گواستنەوە وەستاوە. نێردراوە: @@0@@، شکستی هێناوە: @@1@@."},
    {u"^تم حفظ البيع بنجاح\\.\nرقم الوصل: (.+?)$",
     u"فرۆشتنەکە بە سەرکەوتوویی پاشەکەوت کراوە.\nژمارەی پسوڵە: @@0@@"},
    {u"^(.+?) • المتبقي: (.+?) • الحد الأدنى: (.+?)$",
     u"@@0@@ • پاشماوە: @@1@@ • کەمترین: @@2@@"},
    {u"^تم اختيار الطابعة الثانية: (.+?)$", u"چاپکەری دووەم هەڵبژێردرا: @@0@@"},
    {u"^💳 \\*تذكير أقساط من (.+?)\\*$", u"💳 *بیرهێنانەوەی قیستەکان لە @@0@@*"},
    {u"^تم اختيار الطابعة: (.+?)$", u"چاپکەر هەڵبژێردرا: @@0@@"},
    {u"^\\+ (.+?) منتجات أخرى$", u"+ @@0@@ بەرهەمەکانی تر"},
    {u"^خصم (.+?)%$", u"@@0@@% داشکاندن"},
    {u"^(.+?) يوم$", u"@@0@@ ڕۆژ"},
    {u"^وفر (.+?)$", u"پاشەکەوت بکە @@0@@"},
};

// The span views the constant array without copying it, so it stays valid for the whole run and
// keeps the source order, which the hash behind soraniLookup does not.
std::span<const SoraniEntry> soraniTranslationEntries()
{
    return kSoraniTranslations;
}

// The match is exact, with no trimming or pattern rules: "58 مم" is found through its own entry,
// not through "مم", and the same text with a trailing space gives nullptr. The caller must not
// delete the result, which points into the shared hash.
const QString* soraniLookup(const QString& arabic)
{
    // Initialising a local static is thread-safe, so simultaneous first calls build one hash.
    // Being const, it never rehashes later, which keeps the returned pointers valid.
    static const QHash<QString, QString> dictionary = [] {
        QHash<QString, QString> map;
        map.reserve(std::size(kSoraniTranslations));
        // insert replaces the value of an equal key, so a repeated Arabic text would silently take
        // its last translation.
        for (const SoraniEntry& entry : kSoraniTranslations)
            map.insert(QString::fromUtf16(entry.arabic), QString::fromUtf16(entry.sorani));
        return map;
    }();
    // constFind leaves a missing key out of the hash, so a miss changes nothing.
    const auto it = dictionary.constFind(arabic);
    return it == dictionary.constEnd() ? nullptr : &*it;
}

// Order decides where rules overlap: "وفر 5 يوم" fits both of the last two rules, and the earlier
// one captures "وفر 5" as its value.
std::span<const SoraniDynamicTranslation> soraniDynamicTranslations()
{
    return kSoraniDynamicTranslations;
}
