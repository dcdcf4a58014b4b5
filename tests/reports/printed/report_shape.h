#pragma once

#include "printing/report_text.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

// Every line of a report text is one of the shapes the renderers read: the workshop block,
// rules of exactly sixteen hyphens, headings in brackets, fields whose value is not empty,
// table rows, plain lines; the footer is the last line and only there; no blank line, no
// carriage return or tab, no line feed at the end.
inline void expectReportShape(const QString& text)
{
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    EXPECT_FALSE(text.contains(QLatin1Char('\t')));
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(isReportProductFooter(lines.last())) << lines.last().toStdString();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(line.trimmed().isEmpty());
        if (i + 1 < lines.size()) {
            EXPECT_FALSE(isReportProductFooter(line));
        }
        if (line == kReportSeparator || line.startsWith(QLatin1Char('[')))
            continue;
        // A line of hyphens that is not a rule would be read as one by nobody, and looks like one.
        EXPECT_FALSE(line.startsWith(QStringLiteral("--")));
        if (line.contains(QStringLiteral(" | ")) || line.endsWith(QStringLiteral(" |")))
            continue;
        const qsizetype colon = reportLabelColon(line.trimmed());
        if (colon > 0 && line.indexOf(QStringLiteral(": ")) == colon) {
            EXPECT_FALSE(line.mid(colon + 1).trimmed().isEmpty());
        }
        EXPECT_FALSE(line.trimmed().endsWith(QLatin1Char(':')));
    }
}
