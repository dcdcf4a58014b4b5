#pragma once

#include "core/sorani_translations.h"

#include <initializer_list>
#include <span>
#include <vector>

// The parts of the Sorani dictionary that the pages under test show, added as their modules
// add them when the application is composed, and taken out again at the test's end.
class SoraniParts
{
public:
    SoraniParts(std::initializer_list<std::span<const SoraniEntry>> parts) : m_parts(parts)
    {
        for (std::span<const SoraniEntry> part : m_parts)
            addSoraniDictionary(part);
    }
    ~SoraniParts()
    {
        for (std::span<const SoraniEntry> part : m_parts)
            removeSoraniDictionary(part);
    }
    SoraniParts(const SoraniParts&) = delete;
    SoraniParts& operator=(const SoraniParts&) = delete;

private:
    std::vector<std::span<const SoraniEntry>> m_parts;
};
