#include "technicians/technicians_sorani.h"

// One entry per line, the Arabic text exactly as it is passed to tr. A text another
// feature or the shell uses too belongs in core's table (core/sorani_translations.cpp).

namespace {

constexpr SoraniEntry kEntries[] = {
    {u"الأسماء، الأرقام، والتكليفات", u"ناوەکان، ژمارەکان و ئەرکەکان"},
};

} // namespace

std::span<const SoraniEntry> techniciansSoraniEntries()
{
    return kEntries;
}
