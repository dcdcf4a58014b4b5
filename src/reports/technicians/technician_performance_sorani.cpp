#include "reports/technicians/technician_performance_sorani.h"

// One entry per line, the Arabic text exactly as it is passed to tr. A text another
// feature or the shell uses too belongs in core's table (core/sorani_translations.cpp).

namespace {

constexpr SoraniEntry kEntries[] = {
    {u"ربح المسلّم", u"قازانجی ڕادەستکراوەکان"},
    {u"مستلم", u"وەرگیراو"},
    {u"مُسلّم", u"ڕادەستکراو"},
    {u"لا يوجد رقم هاتف", u"ژمارەی تەلەفۆن نییە"},
    {u"نسبة التسليم", u"ڕێژەی ڕادەستکردن"},
    {u"صافي الربح", u"قازانجی پوخت"},
    {u"تقرير أداء الفني", u"ڕاپۆرتی کارکردی تەکنیکار"},
    {u"لا توجد أجهزة لهذا الفني", u"هیچ ئامێرێک بۆ ئەم تەکنیکارە نییە"},
    {u"لا يوجد فنيون بعد", u"هێشتا هیچ تەکنیکارێک نییە"},
};

} // namespace

std::span<const SoraniEntry> technicianPerformanceSoraniEntries()
{
    return kEntries;
}
