#pragma once

#include "core/translation.h"
#include "inspection/rules/inspection_sections.h"
#include "inspection_test_paths.h"

#include <QtCore/QStringTokenizer>

#include <gtest/gtest.h>

#include <ostream>

// Blocks and properties of one phone, written by a test, and the report language; `input()`
// hands them to a section builder as an inspection does.
class SectionInput
{
public:
    explicit SectionInput(QString language = QStringLiteral("en"))
        : m_tr([language](const QString& ar, const QString& en) { return translate(language, ar, en); })
    {
    }

    // Every line of `text` (a final line feed ends the last line) goes to the block `name`.
    SectionInput& block(const QString& name, const QString& text)
    {
        m_blocks.start(name);
        QStringView lines(text);
        if (lines.endsWith(u'\n'))
            lines.chop(1);
        for (QStringView line : QStringTokenizer(lines, u'\n'))
            m_blocks.appendLine(line);
        return *this;
    }

    SectionInput& property(const QString& name, const QString& value)
    {
        m_properties.insert(name, value);
        return *this;
    }

    InspectionInput input() const { return InspectionInput{m_blocks, m_properties, m_device, m_tr, m_nowMs}; }
    const InspectionTranslate& tr() const { return m_tr; }

private:
    InspectionBlocks m_blocks;
    InspectionProperties m_properties;
    AdbDeviceInfo m_device{QStringLiteral("R58M123ABC"), QStringLiteral("device"), {}, {}};
    InspectionTranslate m_tr;
    qint64 m_nowMs = 1'765'000'000'000;
};

// The item of a section with that label; fails the test when there is none.
inline const InspectionItem& itemOf(const InspectionSection& section, const QString& label)
{
    for (const InspectionItem& item : section.items) {
        if (item.label == label)
            return item;
    }
    ADD_FAILURE() << "no item " << label.toStdString() << " in " << section.title.toStdString();
    static const InspectionItem none;
    return none;
}

inline std::ostream& operator<<(std::ostream& os, InspectionSeverity severity)
{
    switch (severity) {
    case InspectionSeverity::Ok:
        return os << "ok";
    case InspectionSeverity::Warning:
        return os << "warning";
    case InspectionSeverity::Issue:
        return os << "issue";
    }
    return os;
}
