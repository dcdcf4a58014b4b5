/*
 * Holds the shell script sent to the phone and turns the text that comes back into named blocks
 * and key-value maps. Each group of commands in the script follows an echoed marker, and
 * splitMarkedOutput uses those markers to drive an InspectionBlocks: start selects the target
 * block, and the append calls add to whichever block was selected last. Block texts can then be
 * read with parseGetprop or parseEqualsMap. Lines that do not fit the expected form are skipped
 * without an error, so a command that printed nothing just leaves an empty block.
 */
#include "inspection/rules/inspection_output.h"

#include <QtCore/QRegularExpression>

QString InspectionBlocks::text(QStringView name) const
{
    return m_texts.value(name.toString());
}

bool InspectionBlocks::contains(QStringView name) const
{
    return m_texts.contains(name.toString());
}

// A name enters m_names only on its first marker; a repeated marker finds the existing text, and
// appending goes on at its end.
void InspectionBlocks::start(const QString& name)
{
    auto it = m_texts.find(name);
    if (it == m_texts.end()) {
        m_names.append(name);
        it = m_texts.insert(name, QString());
    }
    // Taken after the insertion, because inserting into a QHash can move its values. Entries are
    // added only in this method, and each call sets the pointer anew before anything more is
    // appended.
    m_current = &it.value();
    m_currentName = name;
}

void InspectionBlocks::appendLine(QStringView line)
{
    if (!m_current)
        return;
    m_current->append(line);
    m_current->append(u'\n');
}

// Does nothing before the first start, which is how text ahead of the first marker gets dropped.
// Unlike appendLine it adds no line feed, so the caller must supply it.
void InspectionBlocks::appendText(QStringView text)
{
    if (m_current && !text.isEmpty())
        m_current->append(text);
}

namespace InspectionOutput {

namespace {

// Kept as the phone must receive it: every line ends in a line feed, none in a carriage return.
constexpr char16_t kScript[] = uR"SCRIPT(echo __KRV_GETPROP__
getprop 2>/dev/null
echo __KRV_IMEI__
cmd phone get-imei 0 2>/dev/null
cmd phone get-imei 1 2>/dev/null
service call iphonesubinfo 1 2>/dev/null
service call iphonesubinfo 2 2>/dev/null
service call iphonesubinfo 3 2>/dev/null
echo __KRV_BATTERY__
dumpsys battery 2>/dev/null
echo __KRV_BATTERY_SYSFS__
for f in capacity health charge_full charge_full_design charge_counter cycle_count temp voltage_now voltage_avg current_now current_avg status technology; do
  for d in /sys/class/power_supply/battery /sys/class/power_supply/*; do
    if [ -f "$d/$f" ]; then
      echo "$f=$(cat "$d/$f" 2>/dev/null)"
      break
    fi
  done
done
echo __KRV_DF__
df -k /data /storage/emulated 2>/dev/null || df -k 2>/dev/null
echo __KRV_MEMINFO__
cat /proc/meminfo 2>/dev/null
echo __KRV_CPUINFO__
cat /proc/cpuinfo 2>/dev/null
echo __KRV_CPUSTAT1__
cat /proc/stat 2>/dev/null | head -n 1
sleep 0.35
echo __KRV_CPUSTAT2__
cat /proc/stat 2>/dev/null | head -n 1
echo __KRV_CPUFREQ__
for c in /sys/devices/system/cpu/cpu[0-9]*; do
  if [ -f "$c/cpufreq/scaling_cur_freq" ]; then
    echo "$(basename "$c")=$(cat "$c/cpufreq/scaling_cur_freq" 2>/dev/null)"
  fi
done
echo __KRV_THERMAL__
dumpsys thermalservice 2>/dev/null | head -n 120
for t in /sys/class/thermal/thermal_zone*; do
  if [ -f "$t/temp" ] && [ -f "$t/type" ]; then
    echo "$(cat "$t/type" 2>/dev/null)=$(cat "$t/temp" 2>/dev/null)"
  fi
done
echo __KRV_FEATURES__
pm list features 2>/dev/null
echo __KRV_SETTINGS__
for ns in global secure system; do
  for key in adb_enabled development_settings_enabled bluetooth_on location_mode enabled_accessibility_services accessibility_enabled install_non_market_apps lock_screen_locking_enabled lockscreen.disabled find_my_device; do
    echo "$ns.$key=$(settings get $ns $key 2>/dev/null)"
  done
done
echo __KRV_PACKAGES_3P__
pm list packages -3 -i 2>/dev/null
echo __KRV_PACKAGE_TIMES__
i=0
for p in $(pm list packages -3 2>/dev/null | sed 's/^package://'); do
  if [ "$i" -ge 80 ]; then
    break
  fi
  line=$(dumpsys package "$p" 2>/dev/null | grep -m 1 'firstInstallTime=')
  echo "$p $line"
  i=$((i + 1))
done
echo __KRV_DEVICE_POLICY__
dumpsys device_policy 2>/dev/null
echo __KRV_APP_OPS_OVERLAY__
appops query-op SYSTEM_ALERT_WINDOW allow 2>/dev/null || cmd appops query-op SYSTEM_ALERT_WINDOW allow 2>/dev/null
echo __KRV_CONNECTIVITY__
dumpsys connectivity 2>/dev/null | head -n 180
echo __KRV_WIFI__
cmd wifi status 2>/dev/null || dumpsys wifi 2>/dev/null | head -n 120
echo __KRV_SENSORS__
dumpsys sensorservice 2>/dev/null | head -n 240
echo __KRV_DISPLAY__
wm size 2>/dev/null
wm density 2>/dev/null
echo __KRV_CAMERA__
dumpsys media.camera 2>/dev/null | head -n 180
echo __KRV_LOCKSETTINGS__
cmd lock_settings get-disabled 2>/dev/null
echo __KRV_ROOT__
command -v su 2>/dev/null
ls -l /system/bin/su /system/xbin/su /sbin/su /vendor/bin/su 2>/dev/null
getenforce 2>/dev/null
)SCRIPT";

bool isMarkerNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// "__KRV_" name "__" as the whole (trimmed) line; the name of capitals, digits and underscores.
QStringView markerName(QStringView line)
{
    // Prefix and suffix take 6 + 2 characters, so 9 is the shortest line with a name of at least
    // one. "__KRV_DF__" has 10 characters and gives mid(6, 2), "DF". The empty view returned
    // otherwise means that the line is ordinary text.
    if (line.size() < 9 || !line.startsWith(u"__KRV_") || !line.endsWith(u"__"))
        return {};
    const QStringView name = line.mid(6, line.size() - 8);
    if (!std::all_of(name.begin(), name.end(), isMarkerNameChar))
        return {};
    return name;
}

// The word null counts as absent because Android's settings command prints it for a key without a
// value.
bool isPresent(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0;
}

} // namespace

const QString& script()
{
    static const QString text = QString::fromUtf16(kScript);
    return text;
}

// These must match the markers echoed by kScript letter for letter. Splitting does not consult
// this list: a well-formed marker opens a block whether listed or not.
const QStringList& blockNames()
{
    static const QStringList names{
        QStringLiteral("GETPROP"),       QStringLiteral("IMEI"),          QStringLiteral("BATTERY"),
        QStringLiteral("BATTERY_SYSFS"), QStringLiteral("DF"),            QStringLiteral("MEMINFO"),
        QStringLiteral("CPUINFO"),       QStringLiteral("CPUSTAT1"),      QStringLiteral("CPUSTAT2"),
        QStringLiteral("CPUFREQ"),       QStringLiteral("THERMAL"),       QStringLiteral("FEATURES"),
        QStringLiteral("SETTINGS"),      QStringLiteral("PACKAGES_3P"),   QStringLiteral("PACKAGE_TIMES"),
        QStringLiteral("DEVICE_POLICY"), QStringLiteral("APP_OPS_OVERLAY"), QStringLiteral("CONNECTIVITY"),
        QStringLiteral("WIFI"),          QStringLiteral("SENSORS"),       QStringLiteral("DISPLAY"),
        QStringLiteral("CAMERA"),        QStringLiteral("LOCKSETTINGS"),  QStringLiteral("ROOT"),
    };
    return names;
}

// With / for a line feed, "x/__KRV_DF__/a/b  /c" drops x and starts DF, appends "a/b" and a line
// feed once the blanks after b end the run, then "c" and a line feed, so DF holds "a/b/c/".
InspectionBlocks splitMarkedOutput(QStringView output)
{
    // One pass over the text: line ends are found as the scan reaches them, and the lines between
    // markers are appended in whole runs; a run is cut only at a marker or at a line whose
    // trailing white space must go.
    InspectionBlocks blocks;
    const qsizetype size = output.size();
    qsizetype runStart = 0;
    qsizetype lineStart = 0;
    for (;;) {
        qsizetype lineEnd = output.indexOf(u'\n', lineStart);
        const bool lastLine = lineEnd < 0;
        if (lastLine)
            lineEnd = size;
        // White space includes the carriage return of a CRLF line end, so such lines are cut as
        // well.
        qsizetype contentEnd = lineEnd;
        while (contentEnd > lineStart && output.at(contentEnd - 1).isSpace())
            --contentEnd;
        // Leading white space is skipped only to recognise a marker; other lines keep theirs in
        // the block.
        qsizetype contentStart = lineStart;
        while (contentStart < contentEnd && output.at(contentStart).isSpace())
            ++contentStart;
        if (contentStart < contentEnd && output.at(contentStart) == u'_') {
            const QStringView name = markerName(output.sliced(contentStart, contentEnd - contentStart));
            if (!name.isEmpty()) {
                // The pending run ends where the marker line begins, and must reach the old block
                // before start switches the target.
                blocks.appendText(output.sliced(runStart, lineStart - runStart));
                blocks.start(name.toString());
                if (lastLine)
                    break;
                lineStart = runStart = lineEnd + 1;
                continue;
            }
        }
        if (lastLine || contentEnd != lineEnd) {
            // The run ends with this line, cut to its content and given its line feed; the text
            // after the last line feed is a line of its own too.
            blocks.appendText(output.sliced(runStart, contentEnd - runStart));
            // When the output ends in a line feed, the empty text after it still adds this one, so
            // the last block then ends in a blank line.
            blocks.appendText(u"\n");
            if (lastLine)
                break;
            runStart = lineEnd + 1;
        }
        // After an uncut line runStart has not moved, so the run grows and is copied later in one
        // piece, line feeds included.
        lineStart = lineEnd + 1;
    }
    return blocks;
}

InspectionProperties parseGetprop(QStringView block)
{
    InspectionProperties properties;
    for (QStringView line : block.split(u'\n')) {
        line = line.trimmed();
        // "[" name "]: [" value "]": the name holds no "]", the value runs to the last "]".
        if (line.size() < 6 || !line.startsWith(u'[') || !line.endsWith(u']'))
            continue;
        const qsizetype close = line.indexOf(u']');
        // A close below 2 means an empty name. In "[ro.x]: [[1]]" close is 5 and the size 13, so
        // the value is mid(9, 3), "[1]". An empty value, "[ro.x]: []", is kept as empty text.
        if (close < 2 || !line.mid(close).startsWith(u"]: [") || close + 4 > line.size() - 1)
            continue;
        properties.insert(line.mid(1, close - 1).toString(), line.mid(close + 4, line.size() - close - 5).toString());
    }
    return properties;
}

QHash<QString, QString> parseEqualsMap(QStringView block)
{
    QHash<QString, QString> values;
    for (QStringView line : block.split(u'\n')) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf(u'=');
        // Covers both -1, no "=" at all, and 0, an empty name. Only the first "=" splits, so
        // "a=b=c" gives a the value "b=c".
        if (equals <= 0)
            continue;
        values.insert(line.left(equals).trimmed().toString(), line.mid(equals + 1).trimmed().toString());
    }
    return values;
}

QString firstNonEmpty(std::initializer_list<QString> texts)
{
    for (const QString& text : texts) {
        if (isPresent(text))
            return text.trimmed();
    }
    return {};
}

// The order of the names is the order of preference; a property the phone did not report reads as
// empty text and is passed over like a blank one.
QString firstProperty(const InspectionProperties& properties, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString value = properties.value(QString::fromLatin1(name));
        if (isPresent(value))
            return value.trimmed();
    }
    return {};
}

} // namespace InspectionOutput
