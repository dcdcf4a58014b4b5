#include "core/sorani_translations.h"
#include "core/translation.h"

#include <benchmark/benchmark.h>

#include <QtCore/QHash>
#include <QtCore/QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// 10,000 texts as a Sorani page rebuild sees them: half are whole texts of the dictionary,
// half carry values and so miss it and go through the pattern rules.
QStringList mixedTexts()
{
    QStringList texts;
    const auto entries = soraniTranslationEntries();
    const QStringList valueTexts = {u"تم اختيار الطابعة: طابعة %1"_s, u"%1 يوم"_s,
                                    u"خصم %1%"_s, u"وفر %1"_s,
                                    u"شاشة %1 • المتبقي: 2 • الحد الأدنى: 5"_s};
    for (int i = 0; i < 5000; ++i) {
        texts << QString::fromUtf16(entries[size_t(i) % entries.size()].arabic);
        texts << valueTexts[i % valueTexts.size()].arg(i);
    }
    return texts;
}

} // namespace

static void BM_TrSoraniHalfRules(benchmark::State& state)
{
    const QStringList texts = mixedTexts();
    const QString language = u"ckb"_s;
    const QString english = u"English"_s;
    for (auto _ : state) {
        for (const QString& text : texts)
            benchmark::DoNotOptimize(translate(language, text, english));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_TrSoraniHalfRules)->Unit(benchmark::kMillisecond);

// The floor: the same 10,000 texts looked up in a plain hash that holds every one of them.
static void BM_PlainHashLookup(benchmark::State& state)
{
    const QStringList texts = mixedTexts();
    QHash<QString, QString> table;
    for (const QString& text : texts)
        table.insert(text, text);
    for (auto _ : state) {
        for (const QString& text : texts)
            benchmark::DoNotOptimize(table.value(text));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_PlainHashLookup)->Unit(benchmark::kMillisecond);

// Arabic and English pay one normalisation and two comparisons.
static void BM_TrArabic(benchmark::State& state)
{
    const QStringList texts = mixedTexts();
    const QString language = u"ar"_s;
    const QString english = u"English"_s;
    for (auto _ : state) {
        for (const QString& text : texts)
            benchmark::DoNotOptimize(translate(language, text, english));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_TrArabic)->Unit(benchmark::kMillisecond);
