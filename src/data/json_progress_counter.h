#pragma once

// Shared by the backup's export and its import, which count the same rows.

#include "data/database_json.h"

#include <QtCore/QtGlobal>

namespace DatabaseJsonRows {

// Rows written so far of all the document's rows, reported now and then.
class ProgressCounter
{
public:
    ProgressCounter(const DatabaseJson::Progress& progress, qint64 total) : m_progress(progress), m_total(total) {}
    void step()
    {
        if ((++m_done & 0xFFF) == 0 && m_progress)
            m_progress(m_done, m_total);
    }
    void finish()
    {
        if (m_progress)
            m_progress(m_total, m_total);
    }

private:
    const DatabaseJson::Progress& m_progress;
    qint64 m_total;
    qint64 m_done = 0;
};

} // namespace DatabaseJsonRows
