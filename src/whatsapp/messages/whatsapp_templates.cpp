/*
 * Picks, fills, checks and stores the message texts sent to customers. A text is looked up by id
 * in the workshop's settings first and falls back to the built-in Arabic or English one; rendering
 * then puts the caller's values into its braces and tidies the blank lines. The catalogue says
 * which variables each id has, and the placeholder check compares an edited text with it. Decoding
 * and encoding turn the edited texts from and to one JSON object, dropping blank texts and unknown
 * ids both ways. Nothing here sends a message or changes a setting.
 */
#include "whatsapp/messages/whatsapp_templates.h"

#include "core/workshop_controller.h"
#include "data/json_limits.h"

#include <nlohmann/json.hpp>

#include <QtCore/QRegularExpression>
#include <QtCore/QStringView>

#include <algorithm>
#include <QtCore/QStringList>

namespace {

// The ids are listed here and again in whatsappMessageTemplateCatalogue(), and both lists have to
// name the same ones. An id added only to the catalogue would be listed with its variables, yet
// isKnownWhatsappMessageTemplateId() would refuse it and its edited text would be dropped when
// encoded or decoded.
const QStringList& catalogueIds()
{
    static const QStringList ids = {
        QStringLiteral("device_received"),          QStringLiteral("device_status_diagnosing"),
        QStringLiteral("device_status_repairing"),  QStringLiteral("device_status_ready"),
        QStringLiteral("device_status_delivered"),  QStringLiteral("device_status_not_repaired"),
        QStringLiteral("device_follow_up"),         QStringLiteral("debt_reminder"),
        QStringLiteral("installment_reminder"),     QStringLiteral("discount_coupon"),
        QStringLiteral("raffle_winner"),
    };
    return ids;
}

// Not an entry of the catalogue, so the functions that accept it test for it by name. It has no
// trailing underscore and therefore does not match the "device_status_" prefix either.
const QString kGeneralDeviceId = QStringLiteral("device_status");

// Brings a text to the form that is stored and used: "\n" line ends and no blanks at either end. A
// text of blanks alone comes out empty, which the callers read as "no text of its own".
QString clean(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}

// The settings are searched with the id exactly as given, so callers pass it trimmed. A missing id
// and a blank text both come out empty, and the callers need only that one test.
QString editedText(const WorkshopController& w, const QString& id)
{
    return clean(w.settings().whatsapp().whatsappMessageTemplates().value(id).toString());
}

// QString::trimmed() would also strip the start of the line and lose an indent, so only the end is
// walked back. A line of blanks alone ends at 0 and becomes empty, which the collapsing of breaks
// in renderTemplateText() relies on.
QString trimmedRight(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

} // namespace

bool isKnownWhatsappMessageTemplateId(const QString& id)
{
    // The match is exact after trimming: " debt_reminder " is known, "Debt_Reminder" is not.
    const QString trimmed = id.trimmed();
    return trimmed == kGeneralDeviceId || catalogueIds().contains(trimmed);
}

// The prefix alone is not enough: "device_status_lost" begins right but is not in the catalogue,
// so it is refused. "device_status" itself and "device_follow_up" give false as well, and that
// keeps the follow-up from taking the general device text in whatsappMessageTemplate().
bool isDeviceMaintenanceWhatsappTemplate(const QString& id)
{
    const QString trimmed = id.trimmed();
    return trimmed == QStringLiteral("device_received")
           || (trimmed.startsWith(QStringLiteral("device_status_")) && catalogueIds().contains(trimmed));
}

// The device ids and the general one share one text; what differs between "ready" and "delivered"
// comes in through the values of {statusTitle}, {statusBody} and {statusLabel}. Both languages of
// a text have to use the same placeholders, and only ones the catalogue lists for the id, since
// rendering leaves any other name in the message as written. The text is chosen through tr() at
// each call, so nothing is cached here.
QString defaultWhatsappMessageTemplate(const WorkshopController& w, const QString& id)
{
    const QString trimmed = id.trimmed();
    if (trimmed == kGeneralDeviceId || isDeviceMaintenanceWhatsappTemplate(trimmed)) {
        return w.tr(QStringLiteral("🛠️ *تحديث من {workshop}*\n\nمرحباً {customerName} 👋\n\n{statusTitle}\n{statusBody}\nرقم الوصل: {ticketId}\nالجهاز: {deviceName}\nالحالة: {statusLabel}\nوقت التحديث: {updateTime}\n{supportLine}\n\nشكراً لثقتك بنا 🌟\n*{workshop}*"),
                    QStringLiteral("🛠️ *Update from {workshop}*\n\nHello {customerName} 👋\n\n{statusTitle}\n{statusBody}\nTicket: {ticketId}\nDevice: {deviceName}\nStatus: {statusLabel}\nUpdate time: {updateTime}\n{supportLine}\n\nThank you for trusting us 🌟\n*{workshop}*"));
    }
    if (trimmed == u"device_follow_up") {
        return w.tr(QStringLiteral("🌟 *اطمئنان من {workshop}*\n\nمرحباً {customerName} 👋\nنحب نطمئن عليك بخصوص جهازك: {deviceName}\nرقم الوصل: {ticketId}\nتاريخ التسليم: {deliveredAt}\n\nهل الجهاز يعمل بشكل جيد بعد الاستلام؟ إذا احتجت أي مساعدة نحن بالخدمة.\n{supportLine}\n\n*{workshop}*"),
                    QStringLiteral("🌟 *Follow-up from {workshop}*\n\nHello {customerName} 👋\nWe are checking in about your device: {deviceName}\nTicket: {ticketId}\nDelivered on: {deliveredAt}\n\nIs the device working well after pickup? If you need any help, we are here.\n{supportLine}\n\n*{workshop}*"));
    }
    if (trimmed == u"debt_reminder") {
        return w.tr(QStringLiteral("💳 *تذكير من {workshop}*\n\nمرحباً {customerName} 👋\n{debtIntro}\n{referenceLine}\n{amountLine}\n\nللتفاصيل أو التسديد تواصل معنا.\nشكراً لتعاونك 🌟\n{supportLine}\n*{workshop}*"),
                    QStringLiteral("💳 *Reminder from {workshop}*\n\nHello {customerName} 👋\n{debtIntro}\n{referenceLine}\n{amountLine}\n\nFor details or payment, contact us.\nThank you for your cooperation 🌟\n{supportLine}\n*{workshop}*"));
    }
    if (trimmed == u"installment_reminder") {
        return w.tr(QStringLiteral("💳 *تذكير قسط من {workshop}*\n\nمرحباً {customerName} 👋\n{installmentIntro}\n{planLine}\n{referenceLine}\n{dueLine}\n{remainingLine}\n{monthlyLine}\n{paidLine}\n{paymentsLine}\n{nextDueLine}\n\nللتفاصيل أو التسديد تواصل معنا.\nشكراً لتعاونك 🌟\n{supportLine}\n*{workshop}*"),
                    QStringLiteral("💳 *Installment reminder from {workshop}*\n\nHello {customerName} 👋\n{installmentIntro}\n{planLine}\n{referenceLine}\n{dueLine}\n{remainingLine}\n{monthlyLine}\n{paidLine}\n{paymentsLine}\n{nextDueLine}\n\nFor details or payment, contact us.\nThank you for your cooperation 🌟\n{supportLine}\n*{workshop}*"));
    }
    if (trimmed == u"discount_coupon") {
        return w.tr(QStringLiteral("🎟️ *خصم من {workshop}*\n\nمرحباً {customerName} 👋\nتم إصدار كوبون خصم لك لاستخدامه في {couponTarget}.\nكود الخصم: *{couponCode}*\nقيمة الخصم: {discountValue}\n{minimumLine}\nالصلاحية لغاية {expiresAt}\nيرجى إبراز الكود عند الزيارة القادمة.\n{supportLine}\n\n*{workshop}*"),
                    QStringLiteral("🎟️ *Discount from {workshop}*\n\nHello {customerName} 👋\nA discount coupon was issued for your {couponTarget}.\nCoupon code: *{couponCode}*\nDiscount value: {discountValue}\n{minimumLine}\nValid until {expiresAt}\nPlease show the code on your next visit.\n{supportLine}\n\n*{workshop}*"));
    }
    if (trimmed == u"raffle_winner") {
        return w.tr(QStringLiteral("🎁 *تهانينا من {workshop}*\n\nمرحباً {customerName} 👋\nتم اختيارك ضمن الفائزين في {raffleTitle}.\n{prizeLine}\nراجع المركز لاستلام الجائزة أو لمعرفة التفاصيل.\n{supportLine}\n\nشكراً لثقتك بنا 🌟\n*{workshop}*"),
                    QStringLiteral("🎁 *Congratulations from {workshop}*\n\nHello {customerName} 👋\nYou were selected as a winner in {raffleTitle}.\n{prizeLine}\nPlease contact the center to receive the prize or for details.\n{supportLine}\n\nThank you for trusting us 🌟\n*{workshop}*"));
    }
    // No built-in text is empty, so an empty result tells the caller that the id has none.
    return {};
}

// Built once, on first use, and returned by reference, which stays good for the rest of the run.
// It takes no controller and so cannot know the language: each entry carries both titles and both
// descriptions, and the reader picks.
const std::vector<WhatsappMessageTemplateDefinition>& whatsappMessageTemplateCatalogue()
{
    static const std::vector<WhatsappMessageTemplateDefinition> catalogue = [] {
        // One set for the six maintenance ids, which share one built-in text;
        // whatsappTemplateVariables() borrows it for the general id through "device_received".
        const QStringList device = {QStringLiteral("workshop"),   QStringLiteral("customerName"), QStringLiteral("statusTitle"),
                                    QStringLiteral("statusBody"), QStringLiteral("ticketId"),     QStringLiteral("deviceName"),
                                    QStringLiteral("statusLabel"), QStringLiteral("updateTime"),  QStringLiteral("supportLine")};
        // The titles and descriptions hold Arabic, so the literals are read as UTF-8. The variable
        // names in the helper below are plain ASCII, for which Latin-1 is enough.
        const auto entry = [](const char* id, const char* titleAr, const char* titleEn, const char* descriptionAr,
                              const char* descriptionEn, QStringList variables) {
            return WhatsappMessageTemplateDefinition{QString::fromUtf8(id),          QString::fromUtf8(titleAr),
                                                     QString::fromUtf8(titleEn),     QString::fromUtf8(descriptionAr),
                                                     QString::fromUtf8(descriptionEn), std::move(variables)};
        };
        const auto names = [](std::initializer_list<const char*> list) {
            QStringList out;
            for (const char* name : list)
                out.append(QString::fromLatin1(name));
            return out;
        };
        return std::vector<WhatsappMessageTemplateDefinition>{
            entry("device_received", "استلام جهاز جديد", "New device received",
                  "ترسل عند تسجيل جهاز جديد وفتح وصل الصيانة.", "Sent when a new device and repair ticket are created.", device),
            entry("device_status_diagnosing", "حالة: قيد الفحص", "Status: Diagnosing",
                  "ترسل عندما تنتقل حالة الجهاز إلى قيد الفحص.", "Sent when the device moves to diagnosis.", device),
            entry("device_status_repairing", "حالة: قيد التصليح", "Status: Repairing",
                  "ترسل عندما يبدأ العمل على تصليح الجهاز.", "Sent when repair work starts.", device),
            entry("device_status_ready", "حالة: جاهز للاستلام", "Status: Ready for pickup",
                  "ترسل عندما يصبح الجهاز جاهزاً للاستلام.", "Sent when the device is ready for pickup.", device),
            entry("device_status_delivered", "حالة: تم التسليم", "Status: Delivered",
                  "ترسل بعد تسجيل تسليم الجهاز إلى العميل.", "Sent after the device is delivered to the customer.", device),
            entry("device_status_not_repaired", "حالة: لم يصلح", "Status: Not repaired",
                  "ترسل عند تعذر إكمال تصليح الجهاز.", "Sent when the repair cannot be completed.", device),
            entry("device_follow_up", "الاطمئنان بعد التسليم", "Post-delivery follow-up",
                  "ترسل بعد عدد الأيام الذي تختاره للاطمئنان على الجهاز.",
                  "Sent after your selected number of days to check on the device.",
                  names({"workshop", "customerName", "deviceName", "ticketId", "deliveredAt", "supportLine"})),
            entry("debt_reminder", "تذكير الديون", "Debt reminder", "تستخدم عند إرسال تذكير دين منفرد أو جماعي.",
                  "Used for single or grouped debt reminders.",
                  names({"workshop", "customerName", "debtIntro", "referenceLine", "amountLine", "supportLine"})),
            entry("installment_reminder", "تذكير الأقساط", "Installment reminder", "تستخدم لتذكير العميل بالأقساط المستحقة.",
                  "Used to remind customers about due installments.",
                  names({"workshop", "customerName", "installmentIntro", "planLine", "referenceLine", "dueLine",
                         "remainingLine", "monthlyLine", "paidLine", "paymentsLine", "nextDueLine", "supportLine"})),
            entry("discount_coupon", "كوبون الخصم", "Discount coupon", "ترسل عند توزيع كوبونات الخصم على العملاء.",
                  "Sent when discount coupons are distributed.",
                  names({"workshop", "customerName", "couponTarget", "couponCode", "discountValue", "minimumLine",
                         "expiresAt", "supportLine"})),
            entry("raffle_winner", "تهنئة الفائزين", "Winner congratulations", "ترسل للفائزين في السحب.",
                  "Sent to prize draw winners.",
                  names({"workshop", "customerName", "raffleTitle", "prizeLine", "supportLine"})),
        };
    }();
    return catalogue;
}

// Searches the catalogue by exact id after trimming. An id that is not found gives an empty list,
// and unknownWhatsappTemplatePlaceholders() then reports every placeholder it matches in the text.
QStringList whatsappTemplateVariables(const QString& id)
{
    const QString trimmed = id.trimmed();
    // The general text stands in for every device id, which all take the device set.
    const QString lookup = trimmed == u"device_status" ? QStringLiteral("device_received") : trimmed;
    for (const WhatsappMessageTemplateDefinition& d : whatsappMessageTemplateCatalogue()) {
        if (d.id == lookup)
            return d.variables;
    }
    return {};
}

QStringList unknownWhatsappTemplatePlaceholders(const QString& id, const QString& text)
{
    // A name between braces, blanks around it allowed: what a person means as a placeholder.
    // Rendering fills only "{name}" exactly, so "{ workshop }" would go out raw as well.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\s*[A-Za-z_][A-Za-z0-9_]*\\s*\\}"));
    const QStringList known = whatsappTemplateVariables(id);
    QStringList unknown;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QString written = it.next().captured(0);
        // Only the braces are cut, not the blanks inside them: "{ workshop }" gives " workshop ",
        // which is not among the known names, so it is reported although "{workshop}" passes.
        // Braces around something that is no name, such as "{1}", do not match the expression and
        // are not reported.
        const QString name = written.mid(1, written.size() - 2);
        // Repeats are recognised by their written form: "{code}" used twice is reported once,
        // while "{code}" and "{ code }" make two entries.
        if (known.contains(name) || unknown.contains(written))
            continue;
        unknown.append(written);
    }
    return unknown;
}

// The empty string is the "no problem" answer, so callers test for empty. The text is only
// examined, never altered.
QString whatsappTemplatePlaceholderProblem(const WorkshopController& w, const QString& id, const QString& text)
{
    const QStringList unknown = unknownWhatsappTemplatePlaceholders(id, text);
    if (unknown.isEmpty())
        return {};
    QStringList known;
    for (const QString& name : whatsappTemplateVariables(id))
        known.append(QLatin1Char('{') + name + QLatin1Char('}'));
    // The names are code: left to right inside an Arabic sentence.
    const auto isolated = [](const QStringList& names) {
        // U+2066 opens a left-to-right isolate and U+2069 closes it. They have to stay a pair:
        // without the closing one the rest of the sentence would be laid out left to right as
        // well.
        return QChar(0x2066) + names.join(QStringLiteral(", ")) + QChar(0x2069);
    };
    // Both lists go through one arg() call, which fills %1 and %2 in a single pass, so what is put
    // in for %1 is not searched for %2.
    return w.tr(QStringLiteral("لا يملأ التطبيق %1 في هذا القالب، فتصل إلى العميل كما كُتبت. المتغيرات المتاحة: %2"),
                QStringLiteral("The app does not fill %1 in this template, so the customer would get it as written. "
                               "Known placeholders: %2"))
        .arg(isolated(unknown), isolated(known));
}

// Searches a fixed table by the trimmed name and translates only the row that matches. A name
// without a row gets the general line, so a variable added to the catalogue alone still shows a
// description; its own wording needs a row here.
QString whatsappTemplateVariableDescription(const WorkshopController& w, const QString& name)
{
    struct Description
    {
        const char* name;
        const char* ar;
        const char* en;
    };
    // The rows point at string literals, so no QString is made until a row is found. The first
    // match wins, which makes the order irrelevant as long as each name appears once.
    static const Description kDescriptions[] = {
        {"workshop", "اسم المركز المحفوظ في التطبيق.", "The workshop name saved in the app."},
        {"customerName", "اسم العميل الذي يستلم الرسالة.", "The customer name receiving the message."},
        {"statusTitle", "عنوان تحديث حالة الجهاز.", "The device status update title."},
        {"statusBody", "تفاصيل تحديث حالة الجهاز.", "The device status update details."},
        {"ticketId", "رقم الوصل أو رقم العمل.", "The ticket or job number."},
        {"deviceName", "اسم الجهاز أو موديله.", "The device name or model."},
        {"statusLabel", "اسم الحالة الحالية للجهاز.", "The current device status name."},
        {"updateTime", "وقت آخر تحديث للحالة.", "The latest status update time."},
        {"deliveredAt", "تاريخ تسليم الجهاز إلى العميل.", "The date the device was delivered to the customer."},
        {"supportLine", "سطر رقم التواصل، يظهر فقط عند حفظ رقم المركز.",
         "The contact phone line, shown only when the workshop phone is saved."},
        {"debtIntro", "النص الافتتاحي لتذكير الدين.", "The opening text for the debt reminder."},
        {"referenceLine", "سطر الوصولات أو المراجع المرتبطة.", "The related tickets or references line."},
        {"amountLine", "سطر مبلغ الدين.", "The debt amount line."},
        {"installmentIntro", "النص الافتتاحي لتذكير القسط.", "The opening text for the installment reminder."},
        {"planLine", "سطر اسم خطة التقسيط.", "The installment plan name line."},
        {"dueLine", "سطر المبلغ المستحق حالياً.", "The currently due amount line."},
        {"remainingLine", "سطر الرصيد المتبقي على العميل.", "The remaining customer balance line."},
        {"monthlyLine", "سطر مبلغ القسط الشهري.", "The monthly installment amount line."},
        {"paidLine", "سطر عدد الأقساط المدفوعة.", "The paid installments count line."},
        {"paymentsLine", "سطر الدفعات المسجلة.", "The recorded payments line."},
        {"nextDueLine", "سطر تاريخ الاستحقاق القادم.", "The next due date line."},
        {"couponTarget", "مكان استخدام الكوبون.", "Where the coupon can be used."},
        {"couponCode", "كود الخصم الذي يرسله التطبيق.", "The discount code sent by the app."},
        {"discountValue", "قيمة الخصم أو نسبته.", "The discount amount or percentage."},
        {"minimumLine", "سطر الحد الأدنى للشراء عند توفره.", "The minimum purchase line when available."},
        {"expiresAt", "تاريخ انتهاء صلاحية الكوبون.", "The coupon expiry date."},
        {"raffleTitle", "اسم السحب أو عنوانه.", "The raffle name or title."},
        {"prizeLine", "سطر الجائزة عند توفره.", "The prize line when available."},
    };
    const QString trimmed = name.trimmed();
    for (const Description& d : kDescriptions) {
        if (trimmed == QLatin1String(d.name))
            return w.tr(QString::fromUtf8(d.ar), QString::fromUtf8(d.en));
    }
    return w.tr(QStringLiteral("قيمة يملؤها التطبيق تلقائياً عند إرسال الرسالة."),
                QStringLiteral("A value filled automatically by the app when the message is sent."));
}

// With a general text saved and none for "device_status_ready", that id takes the general text,
// and so does "device_received"; "device_follow_up" goes on to its built-in one. Each step moves
// on when the text is blank, so clearing an edited text brings back the next one in line.
QString whatsappMessageTemplate(const WorkshopController& w, const QString& id)
{
    const QString trimmed = id.trimmed();
    if (const QString own = editedText(w, trimmed); !own.isEmpty())
        return own;
    if (isDeviceMaintenanceWhatsappTemplate(trimmed)) {
        if (const QString general = editedText(w, kGeneralDeviceId); !general.isEmpty())
            return general;
    }
    return defaultWhatsappMessageTemplate(w, trimmed);
}

// Works in two stages: the values are put in from left to right, then the lines of the whole
// result are tidied, so that an empty value leaves no wide gap. The template's line ends are
// unified first because the tidying splits on "\n" alone.
QString renderTemplateText(QString text, const TemplateValues& values)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One pass over the template: what a value brings in is never read as a placeholder.
    QString filled;
    filled.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        if (open < 0) {
            filled.append(QStringView(text).mid(at));
            break;
        }
        filled.append(QStringView(text).mid(at, open - at));
        // The nearest "}" ends the name. Without one, `found` is set to the end, and the brace is
        // copied as plain text just as for an unknown name.
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        // The name is a view into `text`, so `text` must not change inside the loop; the output
        // grows in `filled` instead.
        const QStringView name = close < 0 ? QStringView() : QStringView(text).mid(open + 1, close - open - 1);
        const auto found = close < 0 ? values.end()
                                     : std::find_if(values.begin(), values.end(),
                                                    [name](const auto& entry) { return entry.first == name; });
        // Only the brace itself is copied and the search goes on right behind it, so that a
        // placeholder inside the failed one is still found. In "{ {workshop}" the first try reads
        // the name " {workshop" (positions 1 to 10), which is unknown; the second starts at
        // position 2 and fills "workshop". Jumping behind the "}" would lose it.
        if (found == values.end()) {
            filled.append(QLatin1Char('{'));
            at = open + 1;
            continue;
        }
        // A value of blanks alone counts as empty. `at` is a position in the template, not in
        // `filled`, so moving it behind the "}" passes over the inserted value.
        filled.append(found->second.trimmed());
        at = close + 1;
    }
    text = filled;
    // Blanks at line ends have to go before the breaks are counted: in "a\n  \n\nb" the blanks
    // split the run, and only after trimming do three breaks stand in a row. A "\r" that a value
    // brought in before a "\n" is a blank too and goes here.
    QStringList split = text.split(QLatin1Char('\n'));
    for (QString& line : split)
        line = trimmedRight(line);
    text = split.join(QLatin1Char('\n'));
    static const QRegularExpression manyBreaks(QStringLiteral("\n{3,}"));
    // Three or more breaks become two, that is one empty line. With an empty support line,
    // "{updateTime}\n{supportLine}\n\nThank you" has three breaks after the time and is cut to
    // two. One empty value between two filled lines gives only two breaks, so one empty line stays
    // there.
    text.replace(manyBreaks, QStringLiteral("\n\n"));
    return text.trimmed();
}

QString renderWhatsappMessageTemplate(const WorkshopController& w, const QString& id, const TemplateValues& values)
{
    return renderTemplateText(whatsappMessageTemplate(w, id), values);
}

QVariantMap decodeWhatsappMessageTemplates(const QString& stored)
{
    QVariantMap result;
    if (stored.trimmed().isEmpty())
        return result;
    // Within the limits the import keeps: a text nested past them (from a store written before
    // they were checked) reads as no templates, and the built-in texts stay in force.
    const nlohmann::ordered_json document = parseJsonTextInValue(stored.toStdString()).value_or(nullptr);
    // A text that does not parse has become JSON null through value_or(), so it leaves here
    // together with arrays, numbers and bare strings.
    if (!document.is_object())
        return result;
    for (const auto& [key, value] : document.items()) {
        const QString id = QString::fromStdString(key).trimmed();
        QString text;
        // A string is taken by its content, since dump() would add quotes and escapes. Another
        // value is kept as its JSON text, so 5 becomes "5". Null leaves the text empty, and the
        // entry is skipped below.
        if (value.is_string())
            text = QString::fromStdString(value.get<std::string>());
        else if (!value.is_null())
            text = QString::fromStdString(value.dump());
        text = clean(text);
        // An entry that fails is dropped alone; the others are still read.
        if (text.isEmpty() || !isKnownWhatsappMessageTemplateId(id))
            continue;
        // When two keys differ only by the blanks around them, the later one in the document
        // replaces the earlier.
        result.insert(id, text);
    }
    return result;
}

// Applies the same cleaning and the same two tests as the decoder, so that a text read back equals
// the one written. Nothing to keep gives "{}", which decodes to an empty map. QVariantMap is
// sorted by key, so the ids come out in that order ("debt_reminder" before "device_received"),
// whatever the order of insertion.
QString encodeWhatsappMessageTemplates(const QVariantMap& templates)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (auto it = templates.cbegin(); it != templates.cend(); ++it) {
        const QString id = it.key().trimmed();
        const QString text = clean(it.value().toString());
        if (text.isEmpty() || !isKnownWhatsappMessageTemplateId(id))
            continue;
        object[id.toStdString()] = text.toStdString();
    }
    return QString::fromStdString(object.dump());
}

// The built-in texts set {workshop} between asterisks, so a blank name is replaced by the
// controller's default instead of leaving "**" in the message.
QString customerWhatsappWorkshopName(const WorkshopController& w)
{
    const QString name = w.settings().identity().workshopName().trimmed();
    return name.isEmpty() ? w.defaultWorkshopName() : name;
}

// Gives the greeting a word to address when the name is blank. nameOrDear() in the reminder
// messages uses the same two wordings, so a change here belongs there as well.
QString customerWhatsappName(const WorkshopController& w, const QString& customerName)
{
    const QString name = customerName.trimmed();
    return name.isEmpty() ? w.tr(QStringLiteral("عميلنا العزيز"), QStringLiteral("Dear customer")) : name;
}

// A blank model becomes the plain word for a device, so that a line such as "Device: {deviceName}"
// is not left open.
QString customerWhatsappDeviceName(const WorkshopController& w, const QString& deviceModel)
{
    const QString name = deviceModel.trimmed();
    return name.isEmpty() ? w.tr(QStringLiteral("الجهاز"), QStringLiteral("Device")) : name;
}

// Returns a whole line or nothing: without a phone the label would stand alone, while an empty
// value lets {supportLine} vanish from the message. The phone is tested after normalizing, so one
// that normalizing leaves blank counts as missing.
QString whatsappSupportLine(const WorkshopController& w)
{
    const QString phone = w.regional()->normalizePhoneNumber(w.settings().identity().workshopPhone()).trimmed();
    if (phone.isEmpty())
        return {};
    return w.tr(QStringLiteral("📞 للاستفسار: %1"), QStringLiteral("📞 Questions: %1")).arg(phone);
}
