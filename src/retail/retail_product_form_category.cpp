/*
 * Holds the category text the product form saves, in step with the mode (saved name or typed text)
 * and the saved name chosen. load sets the text, the names and the mode together; a pick by index
 * then goes through setSelectedSaved, which overwrites the text.
 */
#include "retail/retail_product_form_category.h"

#include "retail/retail_product_form_state.h"

#include <algorithm>

RetailProductFormCategory::RetailProductFormCategory(RetailProductFormState& form) : QObject(&form), m_form(form) {}

void RetailProductFormCategory::load(const QString& stored, QStringList savedNames)
{
    std::sort(savedNames.begin(), savedNames.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    m_text = stored;
    m_saved = savedNames;
    const QString current = m_text.trimmed();
    // A stored name that is not among the saved ones starts in typed mode, with its text kept.
    m_useSaved = !m_saved.isEmpty() && (current.isEmpty() || m_saved.contains(current));
    if (m_useSaved) {
        m_selectedSaved = m_saved.contains(current) ? current : QString();
        m_text = m_selectedSaved;
    }
    Q_EMIT changed();
}

void RetailProductFormCategory::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT changed();
}

void RetailProductFormCategory::setUseSaved(bool saved)
{
    if (saved == m_useSaved)
        return;
    m_useSaved = saved;
    if (m_useSaved) {
        if (!m_saved.contains(m_selectedSaved))
            m_selectedSaved.clear();
        // Back on the saved names, the typed text gives way to the last chosen name, or to an
        // empty text.
        m_text = m_selectedSaved;
    } else if (!m_selectedSaved.isEmpty() && m_text.trimmed().isEmpty()) {
        m_text = m_selectedSaved;
    }
    Q_EMIT changed();
}

void RetailProductFormCategory::setSelectedSaved(const QString& name)
{
    const QString trimmed = name.trimmed();
    m_selectedSaved = trimmed;
    m_text = trimmed;
    Q_EMIT changed();
}

QStringList RetailProductFormCategory::choices() const
{
    return QStringList{m_form.tr(QStringLiteral("بدون تصنيف"), QStringLiteral("No category"))} + m_saved;
}

int RetailProductFormCategory::selectedIndex() const
{
    // indexOf gives -1 for a name not in the list, which lands on 0, "No category"; the second
    // saved name gives 1 + 1 = 2.
    return int(m_saved.indexOf(m_selectedSaved)) + 1;
}

void RetailProductFormCategory::setSelectedIndex(int index)
{
    setSelectedSaved(index >= 1 && index <= m_saved.size() ? m_saved.at(index - 1) : QString());
}
