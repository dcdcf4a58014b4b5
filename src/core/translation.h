#pragma once

#include <QtCore/QString>

// Interface languages: "ar" (the source language of every text), "en", and "ckb" (Sorani
// Kurdish), which is derived from the Arabic text when it is shown.

// Any language code or locale name ("AR_iq", "ku-IQ", "fr", "") to "ar", "en" or "ckb";
// anything unknown, the empty text included, counts as English.
QString normalizeLanguage(const QString& value);

// The operating system's interface language, normalised.
QString deviceLanguageCode();

// Right to left and Arabic-side wording: every language but English, so Sorani too.
bool isArabicLanguage(const QString& language);
bool isKurdishLanguage(const QString& language);

// The text of a pair for the given interface language. A null `ckb` means "no Sorani text at
// the place of use": Sorani then comes from the dictionary, then from the pattern rules, and
// falls back to Arabic. A Sorani text given at the place of use wins even when it is empty
// (an empty result then shows the Arabic text).
QString translate(const QString& language, const QString& ar, const QString& en,
                  const QString& ckb = QString());
// The same for texts written in the code (a null `ckb` as above): only the text shown is
// copied into a string, where the pair above takes both.
QString translate(const QString& language, const char16_t* ar, const char16_t* en, const char16_t* ckb = nullptr);

// The Sorani text built by the first pattern rule that matches the whole Arabic text,
// or a null string when none matches.
QString soraniDynamicTranslation(const QString& arabic);

// The display name of a language code, written in `currentLanguage`.
QString appLanguageLabel(const QString& currentLanguage, const QString& code);
