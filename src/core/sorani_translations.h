#pragma once

#include <QtCore/QString>

#include <span>
#include <vector>

// Sorani Kurdish derived from the Arabic text of a pair: a dictionary of whole texts and,
// for texts that carry values, an ordered list of pattern rules. Core's table holds the texts
// of core and the shell and those several features share; each feature module adds the part
// of its own texts while the application is composed.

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

// Core's dictionary entries, in source order (keys unique, no value empty).
std::span<const SoraniEntry> soraniTranslationEntries();

// A feature's part of the dictionary, added by its module (AppContext::addSoraniDictionary)
// and taken out with the composition. Its keys appear in no other part. On the owner thread,
// before anything translates on a worker.
void addSoraniDictionary(std::span<const SoraniEntry> entries);
void removeSoraniDictionary(std::span<const SoraniEntry> entries);
// Core's entries, then every part added, in the order they were added.
std::vector<std::span<const SoraniEntry>> soraniDictionaries();

// The Sorani text of a whole Arabic text, or nullptr when no part of the dictionary has one.
const QString* soraniLookup(const QString& arabic);

// The rules, longest fixed text first, so that a more specific rule is tried before a shorter
// one that would also match.
std::span<const SoraniDynamicTranslation> soraniDynamicTranslations();
