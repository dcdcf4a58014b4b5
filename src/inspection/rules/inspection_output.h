#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <initializer_list>

// The inspection's exchange with the phone: one shell script whose commands are grouped under
// marker lines (`__KRV_GETPROP__`), and the pure functions that cut the phone's output back into
// named blocks and read the property and name=value lines the section builders share.

// Block name -> block text, in the order the names first occurred. A missing block reads as
// empty text.
class InspectionBlocks
{
public:
    QString text(QStringView name) const;
    bool contains(QStringView name) const;
    const QStringList& names() const { return m_names; }
    // The block the last lines went to: where an output that was cut short stopped, so that
    // block may be incomplete. Empty before the first marker.
    const QString& currentName() const { return m_currentName; }

    // Makes `name` the block that following lines go to (created empty the first time).
    void start(const QString& name);
    // Appends one line and a line feed to the current block.
    void appendLine(QStringView line);
    // Appends text as it stands (whole lines with their line feeds) to the current block.
    void appendText(QStringView text);

private:
    QStringList m_names;
    QHash<QString, QString> m_texts;
    QString* m_current = nullptr;
    QString m_currentName;
};

using InspectionProperties = QHash<QString, QString>;

namespace InspectionOutput {

// The script sent to the phone, exactly: line feeds only, a final line feed.
const QString& script();

// The 24 block names of the script, in its order.
const QStringList& blockNames();

// Lines after a marker line form its block (trailing white space removed, each followed by a
// line feed); a marker seen again continues its block; text before the first marker is dropped.
InspectionBlocks splitMarkedOutput(QStringView output);

// "[name]: [value]" lines; the value runs to the line's last "]", so it may hold brackets.
// Other lines are skipped; a later name overwrites an earlier one.
InspectionProperties parseGetprop(QStringView block);

// "name=value" lines, split at the first "="; lines without one or starting with it are skipped.
QHash<QString, QString> parseEqualsMap(QStringView block);

// The first text that is present, not blank and not "null" (any case), trimmed; else empty.
QString firstNonEmpty(std::initializer_list<QString> texts);
// The same over properties read by name.
QString firstProperty(const InspectionProperties& properties, std::initializer_list<const char*> names);

} // namespace InspectionOutput
