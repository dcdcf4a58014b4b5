#pragma once

#include <QtCore/QString>

#include <span>

// Sorani Kurdish derived from the Arabic text of a pair: a dictionary of whole texts and,
// for texts that carry values, an ordered list of pattern rules.

struct SoraniEntry
{
    const char16_t* arabic;
    const char16_t* sorani;
};

// A rule: `pattern` matches a whole Arabic text ("^...$"), each value a lazy group "(.+?)",
// the characters . * ( ) + of the fixed text escaped; `templ` is the Sorani text with
// "@@0@@", "@@1@@", "@@2@@" for the groups, each once and in ascending order.
struct SoraniDynamicTranslation
{
    const char16_t* pattern;
    const char16_t* templ;
};

// Every dictionary entry, in source order (keys unique, no value empty).
std::span<const SoraniEntry> soraniTranslationEntries();

// The Sorani text of a whole Arabic text, or nullptr when the dictionary has none.
const QString* soraniLookup(const QString& arabic);

// The rules, longest fixed text first, so that a more specific rule is tried before a shorter
// one that would also match.
std::span<const SoraniDynamicTranslation> soraniDynamicTranslations();
