/*
 * Turns a prepared receipt page into one HTML document for printing, with its logo and QR code
 * embedded as data URIs. The page overload fills a table of values keyed by placeholder name,
 * escaping free text and building the icon, logo and QR markup, then swaps the values into the
 * fixed template in a single pass. The other overload first builds that page from a workshop and a
 * ticket. Placeholder names tie the template to the table, and the compiler does not check that
 * the two agree.
 */
#include "printing/document_receipt_html.h"

#include "printing/printer_sizes.h"
#include "printing/receipt_icons.h"
#include "printing/receipt_qr.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

// Makes text fit to stand both between tags and inside quoted attributes, which is why the two
// quote characters are replaced as well. Apply it once per value: a second pass would escape the
// ampersands that the first one wrote.
QString htmlEscape(const QString& text)
{
    QString out = text;
    // The ampersand has to go first. The later replacements bring in ampersands of their own, and
    // handling it after them would make a less-than sign show up on the page as the text &lt;
    // instead.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

// Gives the #rrggbb form used in the template's style sheet. Alpha is dropped, so a translucent
// colour comes out opaque.
QString cssColor(const QColor& colour)
{
    // Each component is padded to two hex digits, because a lost zero would shift the digits and
    // change the colour. Red 17, green 24, blue 39 gives #111827, and a component of 5 is written
    // 05.
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'));
}

// Embeds the whole logo file in the returned string, so the page has no file to load when it is
// rendered. A blank path, a path that is not a file, a file that cannot be opened and one that
// yields no bytes all give an empty string, which buildDocumentReceiptHtml takes as the cue to
// print the initials.
QString workshopLogoDataUri(const QString& logoPath)
{
    const QString path = logoPath.trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // readAll returns an empty array for a failed read as well as for an empty file, so both cases
    // end here instead of producing an image with no data.
    if (bytes.isEmpty())
        return {};
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The type is taken from the lower-cased suffix and not from the contents, so LOGO.JPG is
    // labelled image/jpeg. Anything other than jpg, jpeg and webp is labelled image/png; another
    // format needs its own branch.
    const QString type = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? QStringLiteral("image/jpeg")
        : suffix == QLatin1String("webp")                                                  ? QStringLiteral("image/webp")
                                                                                           : QStringLiteral("image/png");
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing. It also contains no quotes
    // or angle brackets, which lets the caller put the result in a src attribute without escaping.
    return QStringLiteral("data:") + type + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

// Walks the template once from left to right, copying the text between placeholders and putting
// values in their place. Inserted values are not scanned again, so a customer name typed as
// {DEPOSIT} prints as typed; a chain of replace calls over the growing text could not promise
// that.
QString fillReceiptTemplate(const QString& templ, const QHash<QString, QString>& values)
{
    // The name must touch both braces, start with a capital and hold only capitals, digits and
    // underscores. Style rules in the template have a space or line break after their opening
    // brace, so they do not match. Being static, the expression is built once and reused by later
    // calls.
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Z][A-Z0-9_]*)\\}"));
    QString out;
    // Twice the template's length is only a starting capacity to save reallocations. A longer
    // result, such as one with a large embedded logo, still makes the string grow.
    out.reserve(templ.size() * 2);
    qsizetype at = 0;
    auto matches = placeholder.globalMatch(templ);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const auto found = values.constFind(match.captured(1));
        // An unknown name is left in the text as it stands. Because the copy position does not
        // move, the next piece copied includes it: for a{X}b{NAME}c with only NAME known, the
        // pieces are a{X}b, the value and c.
        if (found == values.constEnd())
            continue;
        out += QStringView(templ).mid(at, match.capturedStart() - at);
        out += *found;
        at = match.capturedEnd();
    }
    // Copies what follows the last replaced placeholder. If nothing was replaced, the position is
    // still 0 and this is the whole template.
    out += QStringView(templ).mid(at);
    return out;
}

namespace {

// The drawing is filled with currentColor, so the surrounding style decides its colour: white
// inside the filled badges, the primary colour beside the table labels. Its size comes from the
// parent box too, since the svg.ico rule stretches it to full width and height. The even-odd fill
// lets an inner outline cut a hole in an outer one.
QString icon(const QString& key)
{
    return QStringLiteral("<svg class=\"ico\" viewBox=\"0 0 24 24\" aria-hidden=\"true\"><path fill-rule=\"evenodd\" "
                          "fill=\"currentColor\" d=\"")
        + receiptIconPath(key) + QStringLiteral("\"/></svg>");
}

// Uses the C locale because CSS accepts only a point as the decimal separator and Western digits,
// whatever language the program runs in. The shortest form avoids trailing zeros: 148 becomes
// 148mm and 209.5 becomes 209.5mm.
QString millimetres(double value)
{
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest) + QStringLiteral("mm");
}

// The fixed Arabic page. Placeholders in braces; {IC_*} are the inline icons.
const char* const kTemplate = R"HTML(<!doctype html>
<html lang="{LANG}" dir="{DIR}">
<head>
<meta charset="utf-8">
<style>
:root {
  --primary: {PRIMARY}; --primary-dark: {PRIMARY_DARK}; --primary-light: {PRIMARY_LIGHT}; --primary-lighter: {PRIMARY_LIGHTER};
  --text-main: #111827; --text-muted: #6b7280; --line-color: #e2e6ea;
  --pad-page: 9mm; --gap-lg: 4mm; --gap-md: 2.8mm; --gap-sm: 1.4mm;
  --font-shop: 6.2mm; --font-title: 4.6mm; --font-label: 3.6mm; --font-value: 3.9mm; --font-small: 3.1mm;
  --icon-sm: 6mm; --row-pad: 2.6mm 4mm; --radius: 2.4mm;
}
.sheet.compact {
  --pad-page: 5.2mm; --gap-lg: 2.2mm; --gap-md: 1.55mm; --gap-sm: 0.75mm;
  --font-shop: 4.15mm; --font-title: 3.25mm; --font-label: 2.45mm; --font-value: 2.75mm; --font-small: 2.2mm;
  --icon-sm: 3.85mm; --row-pad: 1.15mm 2.1mm; --radius: 1.8mm;
}
@page { size: {PAGE_WIDTH} {PAGE_HEIGHT}; margin: 0; }
* { box-sizing: border-box; overflow-wrap: anywhere; word-break: break-word; }
html, body {
  width: {PAGE_WIDTH}; height: {PAGE_HEIGHT}; margin: 0; background: #ffffff; color: var(--text-main);
  font-family: IBMPlexSansArabic, -apple-system, BlinkMacSystemFont, "Segoe UI", Tahoma, Arial, sans-serif;
  direction: {DIR}; text-align: right; overflow: hidden;
  -webkit-print-color-adjust: exact; print-color-adjust: exact;
}
svg.ico { width: 100%; height: 100%; display: block; fill: currentColor; }
.sheet { width: {PAGE_WIDTH}; height: {PAGE_HEIGHT}; padding: var(--pad-page); overflow: hidden;
  display: flex; flex-direction: column; gap: var(--gap-lg); }
.header { display: flex; flex-wrap: wrap; direction: ltr; gap: var(--gap-md); align-items: stretch; }
.compact .header { flex-wrap: nowrap; }
.contact-info { order: 0; flex: 1 1 auto; min-width: 38mm; display: flex; flex-direction: column; gap: 1.8mm;
  direction: rtl; text-align: right; justify-content: center; }
.compact .contact-info { flex: 0.95 1 0; min-width: 0; }
.contact-item { display: flex; align-items: center; gap: 1.7mm; font-size: var(--font-small); font-weight: 700; line-height: 1.2; }
.contact-icon { flex: 0 0 var(--icon-sm); width: var(--icon-sm); height: var(--icon-sm); border-radius: 50%;
  background: var(--primary); color: #ffffff; display: flex; align-items: center; justify-content: center; }
.contact-icon svg { width: 55%; height: 55%; }
.contact-item span { max-width: calc(100% - var(--icon-sm) - 1.7mm); unicode-bidi: plaintext; }
.brand { order: 1; flex: 1 1 auto; min-width: 40mm; display: flex; flex-direction: column; align-items: center; gap: 1mm; }
.compact .brand { flex: 1.05 1 0; min-width: 0; }
.logo-wrap { width: 38mm; height: 22mm; background: #ffffff; border-radius: var(--radius); overflow: hidden;
  display: flex; align-items: center; justify-content: center; }
.compact .logo-wrap { width: 25mm; height: 14mm; }
.logo-img { width: 100%; height: 100%; object-fit: contain; }
.logo-fallback { font-size: calc(var(--font-title) + 1mm); font-weight: 700; color: var(--primary-dark); }
.shop-name { font-size: var(--font-shop); font-weight: 800; color: var(--primary-dark); line-height: 1.15; text-align: center; }
.receipt-badge { order: 2; flex: 1 1 auto; min-width: 38mm; padding: var(--gap-md); gap: 1mm; direction: rtl;
  background: var(--primary); color: #ffffff; text-align: center; border-radius: var(--radius);
  display: flex; flex-direction: column; align-items: center; justify-content: center; }
.compact .receipt-badge { flex: 0.95 1 0; min-width: 0; padding: 1.2mm; gap: 0.45mm; }
.receipt-title { font-size: var(--font-title); font-weight: 800; }
.receipt-label { font-size: var(--font-small); opacity: 0.85; }
.receipt-number { font-size: var(--font-value); font-weight: 800; padding: 0.75mm 0; align-self: stretch;
  border-top: 1px solid rgba(255,255,255,0.32); border-bottom: 1px solid rgba(255,255,255,0.32); }
.compact .receipt-number { padding: 0.35mm 0; }
.receipt-date { font-size: var(--font-value); font-weight: 700; }
.receipt-print-date { font-size: calc(var(--font-small) * 0.82); font-weight: 800; line-height: 1.15; opacity: 0.9; }
.compact .receipt-print-date { font-size: calc(var(--font-small) * 0.78); }
.status-section { display: grid; grid-template-columns: 39mm 1fr 39mm; gap: var(--gap-sm); align-items: center;
  direction: ltr; break-inside: avoid; }
.compact .status-section { grid-template-columns: 30mm 1fr 30mm; }
.status-qr { grid-column: 1; justify-self: start; width: 36mm; border: 1.6px solid var(--primary); border-radius: var(--radius);
  background: var(--primary-lighter); padding: 1.2mm; display: flex; flex-direction: column; align-items: center; }
.compact .status-qr { width: 29mm; }
.qr-img { width: 18mm; height: 18mm; background: #ffffff; padding: 1mm; border-radius: 1.4mm; margin-bottom: 0.8mm; }
.compact .qr-img { width: 14.5mm; height: 14.5mm; }
.qr-img img { width: 100%; height: 100%; display: block; }
.qr-text { font-size: 2.55mm; font-weight: 800; color: var(--primary-dark); line-height: 1.1; text-align: center; }
.compact .qr-text { font-size: 2mm; }
.status-box { grid-column: 2; justify-self: center; width: 42mm; background: #ffffff; border: 1.4px solid var(--primary);
  border-radius: var(--radius); padding: var(--gap-sm) var(--gap-md); direction: rtl; display: flex; align-items: center; gap: var(--gap-sm); }
.compact .status-box { width: 34mm; }
.status-icon { flex: 0 0 var(--icon-sm); width: var(--icon-sm); height: var(--icon-sm); color: var(--primary); }
.status-text { flex: 1; text-align: center; }
.status-text .lbl { display: block; font-size: 2.45mm; color: var(--text-muted); }
.status-text .val { display: block; font-size: 3.45mm; font-weight: 800; color: var(--primary-dark); }
.section { position: relative; border: 1.4px solid var(--primary); border-radius: var(--radius); background: #ffffff;
  margin-top: var(--gap-sm); break-inside: avoid; }
.section-title { position: absolute; top: -3.2mm; background: #ffffff; padding: 0 2mm; display: flex; align-items: center;
  gap: 1.4mm; font-size: var(--font-title); font-weight: 800; color: var(--primary-dark); line-height: 1; }
[dir="rtl"] .section-title { right: 5mm; }
[dir="ltr"] .section-title { left: 5mm; }
.title-icon { width: calc(var(--icon-sm) * 1.1); height: calc(var(--icon-sm) * 1.1); background: var(--primary);
  border-radius: 1.4mm; color: #ffffff; display: flex; align-items: center; justify-content: center; }
.title-icon svg { width: 55%; height: 55%; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; margin-top: var(--gap-md); }
td, th { padding: var(--row-pad); font-size: var(--font-value); vertical-align: middle; unicode-bidi: plaintext; }
.info tr + tr td, .fin tbody tr + tr td { border-top: 1px solid var(--line-color); }
.info tr:nth-child(even) { background: var(--primary-lighter); }
.col-label { width: 36%; font-weight: 700; color: var(--primary-dark); }
.col-value { width: 64%; text-align: center; }
[dir="rtl"] .col-value, [dir="rtl"] .fin-value { border-right: 1px solid var(--line-color); }
[dir="ltr"] .col-value, [dir="ltr"] .fin-value { border-left: 1px solid var(--line-color); }
.cell-icon { display: inline-block; vertical-align: middle; width: var(--icon-sm); height: var(--icon-sm); color: var(--primary);
  margin-inline-end: 2.5mm; }
.fin th { background: var(--primary-dark); color: #ffffff; font-size: var(--font-label); font-weight: 800; }
.fin th.stmt { width: 65%; text-align: right; }
.fin th.amt { width: 35%; text-align: center; }
.fin-label { font-weight: 700; }
.fin-value { text-align: center; font-weight: 700; }
.row-total { background: var(--primary-lighter); }
.row-total td { color: var(--primary-dark); }
.row-remaining { background: var(--primary-light); }
.row-remaining td { color: var(--primary-dark); font-size: calc(var(--font-value) + 0.5mm); font-weight: 800; }
.sec-notes { padding: var(--gap-lg) var(--gap-md) var(--gap-md); }
.note-line { height: 3mm; border-bottom: 1px solid var(--line-color); margin: 2.5mm 4mm; }
.compact .note-line { height: 2.1mm; margin: 1.6mm 3mm; }
.bottom-boxes { display: grid; grid-template-columns: 1fr; gap: var(--gap-md); break-inside: avoid; }
.official-note { background: var(--primary-lighter); border: 1.4px solid var(--primary); border-radius: var(--radius);
  padding: var(--gap-md); display: grid; grid-template-columns: auto 1fr; gap: var(--gap-md); align-items: center; }
.box-title { display: flex; align-items: center; gap: 1.4mm; white-space: nowrap; font-size: var(--font-label);
  font-weight: 800; color: var(--primary-dark); }
.box-title .box-icon { width: calc(var(--icon-sm) * 0.85); height: calc(var(--icon-sm) * 0.85); background: var(--primary);
  border-radius: 1mm; padding: 0.6mm; color: #ffffff; }
.official-note-text { font-size: var(--font-small); font-weight: 800; color: var(--primary-dark); line-height: 1.32; }
.official-note-extra { margin-top: 0.9mm; padding-top: 0.9mm; border-top: 1px solid var(--line-color);
  font-size: var(--font-small); font-weight: 700; color: var(--text-main); line-height: 1.25; }
.footer-powered { margin-top: auto; display: flex; align-items: center; gap: var(--gap-md); font-size: var(--font-small);
  color: var(--text-muted); line-height: 1.25; text-align: center; break-inside: avoid; }
.compact .footer-powered { font-size: 2mm; line-height: 1.12; }
.footer-powered .rule { flex: 1; border-top: 1px solid var(--line-color); }
.rights-meta { color: var(--primary-dark); font-weight: 900; white-space: nowrap; direction: ltr; unicode-bidi: isolate; }
.rights-ar { direction: rtl; unicode-bidi: isolate; }
.footer-bar { background: var(--primary-dark); color: #ffffff; text-align: center; font-size: var(--font-title); font-weight: 800;
  border-radius: var(--radius); padding: var(--gap-sm) var(--gap-md); }
.compact .footer-bar { padding: 1.1mm 2mm; font-size: 3mm; }
</style>
</head>
<body>
<div class="sheet {VARIANT}">
<div class="header">
<div class="contact-info">
<div class="contact-item"><div class="contact-icon">{IC_PHONE}</div><span>{PHONE_NUMBER}</span></div>
<div class="contact-item"><div class="contact-icon">{IC_LOCATION}</div><span>{ADDRESS}</span></div>
</div>
<div class="brand"><div class="logo-wrap">{SHOP_LOGO}</div><div class="shop-name">{SHOP_NAME}</div></div>
<div class="receipt-badge">
<div class="receipt-title">وصل استلام صيانة</div>
<div class="receipt-label">رقم الوصل</div>
<div class="receipt-number">{RECEIPT_NUMBER}</div>
<div class="receipt-label">تاريخ الاستلام</div>
<div class="receipt-date">{RECEIPT_DATE}</div>
<div class="receipt-label">وقت الطباعة</div>
<div class="receipt-print-date">{PRINTED_AT}</div>
</div>
</div>
<div class="status-section">
<div class="status-qr"><div class="qr-img">{TRACKING_QR}</div><div class="qr-text">امسح لتتبع<br>حالة جهازك</div></div>
<div class="status-box"><div class="status-icon">{IC_STATUS}</div><div class="status-text"><span class="lbl">حالة الطلب</span><span class="val">{ORDER_STATUS}</span></div></div>
<div></div>
</div>
<div class="section sec-customer">
<div class="section-title"><span>بيانات العميل</span><span class="title-icon">{IC_USER}</span></div>
<table class="info">
<tr><td class="col-label"><span class="cell-icon">{IC_USER}</span>الاسم</td><td class="col-value">{CUSTOMER_NAME}</td></tr>
<tr><td class="col-label"><span class="cell-icon">{IC_PHONE}</span>الهاتف</td><td class="col-value">{CUSTOMER_PHONE}</td></tr>
</table>
</div>
<div class="section sec-device">
<div class="section-title"><span>بيانات الجهاز</span><span class="title-icon">{IC_DEVICE}</span></div>
<table class="info">
<tr><td class="col-label"><span class="cell-icon">{IC_DEVICE}</span>نوع الجهاز</td><td class="col-value">{DEVICE_TYPE}</td></tr>
<tr><td class="col-label"><span class="cell-icon">{IC_WARNING}</span>العطل</td><td class="col-value">{PROBLEM_DESCRIPTION}</td></tr>
<tr><td class="col-label"><span class="cell-icon">{IC_GEAR}</span>الحالة عند الاستلام</td><td class="col-value">{DEVICE_CONDITION}</td></tr>
<tr><td class="col-label"><span class="cell-icon">{IC_SHIELD}</span>تاريخ انتهاء الضمان</td><td class="col-value">{WARRANTY_EXPIRY}</td></tr>
</table>
</div>
<div class="section sec-finance">
<div class="section-title"><span>البيانات المالية</span><span class="title-icon">{IC_MONEY}</span></div>
<table class="fin">
<thead><tr><th class="stmt">البيان</th><th class="amt">المبلغ</th></tr></thead>
<tbody>
<tr><td class="fin-label"><span class="cell-icon">{IC_RECEIPT}</span>التكلفة المتوقعة</td><td class="fin-value">{ESTIMATED_COST}</td></tr>
<tr><td class="fin-label"><span class="cell-icon">{IC_WALLET}</span>العربون</td><td class="fin-value">{DEPOSIT}</td></tr>
<tr><td class="fin-label"><span class="cell-icon">{IC_CALENDAR}</span>دفعات لاحقة</td><td class="fin-value">{FUTURE_PAYMENTS}</td></tr>
<tr class="row-total"><td class="fin-label"><span class="cell-icon">{IC_STATUS}</span>إجمالي المدفوع</td><td class="fin-value">{TOTAL_PAID}</td></tr>
<tr class="row-remaining"><td class="fin-label"><span class="cell-icon">{IC_CARD}</span>المتبقي</td><td class="fin-value">{REMAINING_AMOUNT}</td></tr>
</tbody>
</table>
</div>
<div class="section sec-notes">
<div class="section-title"><span>ملاحظات الفني</span><span class="title-icon">{IC_NOTE}</span></div>
<div class="note-line"></div><div class="note-line"></div><div class="note-line"></div>
</div>
<div class="bottom-boxes">
<div class="box-sm official-note">
<div class="box-title"><span class="box-icon">{IC_RECEIPT}</span><span>إيصال إلكتروني رسمي</span></div>
<div><div class="official-note-text">يعتبر هذا الإيصال الإلكتروني مستنداً رسمياً صادراً من المركز ولا يحتاج إلى توقيع أو ختم.</div>{OFFICIAL_NOTE_EXTRA}</div>
</div>
</div>
<div class="footer-powered"><span class="rule"></span><span class="rights-meta">Powered by Korvanta Ruzo <span>|</span> <span class="rights-ar">نظام كورفانتا rez</span></span><span class="rule"></span></div>
<div class="footer-bar">شكراً لثقتكم بنا</div>
</div>
</body>
</html>
)HTML";

} // namespace

// The table must be complete before the template is filled on the last line. A name absent from
// the table stays visible on the page in its braces, while a value whose name the template lacks
// is ignored. Optional parts are therefore inserted as empty strings instead of being left out.
QString buildDocumentReceiptHtml(const DocumentReceiptPage& page)
{
    QHash<QString, QString> values;
    // For plain text only. Markup goes into the table through values.insert directly, since
    // escaping it here would print its tags as text.
    const auto text = [&](const char* name, const QString& value) {
        values.insert(QLatin1String(name), htmlEscape(receiptValueOrDash(value)));
    };
    values.insert(QStringLiteral("LANG"), page.languageCode);
    // The direction is used twice, as the dir attribute and as the CSS direction. The attribute
    // also picks the side for section titles and column borders, so the two must agree. The
    // template's own wording stays Arabic either way.
    values.insert(QStringLiteral("DIR"), page.rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    values.insert(QStringLiteral("PRIMARY"), cssColor(page.colors.primary));
    values.insert(QStringLiteral("PRIMARY_DARK"), cssColor(page.colors.primaryDark));
    values.insert(QStringLiteral("PRIMARY_LIGHT"), cssColor(page.colors.primaryLight));
    values.insert(QStringLiteral("PRIMARY_LIGHTER"), cssColor(page.colors.primaryLighter));
    // The same width and height set the print page, the body and the sheet. The template hides
    // overflow, so content taller than the page is cut off rather than carried to a second one;
    // longer content has to be made to fit the sheet.
    values.insert(QStringLiteral("PAGE_WIDTH"), millimetres(page.widthMm));
    values.insert(QStringLiteral("PAGE_HEIGHT"), millimetres(page.heightMm));
    // Sheets narrower than 180 mm get the compact class, which overrides the sizes set on :root
    // and tightens several boxes. A5 at 148 mm is compact and A4 at 210 mm is regular. No style
    // rule names the regular class; it simply leaves the base sizes in force.
    values.insert(QStringLiteral("VARIANT"), page.widthMm < 180 ? QStringLiteral("compact") : QStringLiteral("regular"));
    // One list serves both sides: the lower-case key looks up the drawing and its upper-case form
    // completes the placeholder, so phone fills {IC_PHONE}. An icon newly used in the template
    // must be added here as well.
    for (const char* key : {"phone", "location", "status", "user", "device", "warning", "gear", "shield", "money",
                            "receipt", "wallet", "calendar", "card", "note"})
        values.insert(QStringLiteral("IC_") + QString::fromLatin1(key).toUpper(), icon(QString::fromLatin1(key)));

    // Two phone numbers are in play: PHONE_NUMBER is the workshop's, shown in the header, and
    // CUSTOMER_PHONE belongs in the customer table.
    text("PHONE_NUMBER", page.workshopPhone);
    text("ADDRESS", page.workshopAddress);
    text("SHOP_NAME", page.shopNameTranslated);
    text("RECEIPT_NUMBER", page.receiptNumber);
    text("RECEIPT_DATE", page.intakeDate);
    text("PRINTED_AT", page.printedAt);
    text("ORDER_STATUS", page.orderStatus);
    text("CUSTOMER_NAME", page.customerName);
    text("CUSTOMER_PHONE", page.customerPhone);
    text("DEVICE_TYPE", page.deviceType);
    text("PROBLEM_DESCRIPTION", page.fault);
    text("DEVICE_CONDITION", page.condition);
    // A missing end date prints the page's own wording for an unset warranty, chosen before the
    // general handling of empty values in the text helper can apply.
    text("WARRANTY_EXPIRY", page.warrantyEnd.isEmpty() ? page.warrantyNotSet : page.warrantyEnd);
    // The amounts arrive as finished text and no arithmetic is done here, so the total and the
    // remainder must already agree with the other rows when the page is built.
    text("ESTIMATED_COST", page.estimatedCost);
    text("DEPOSIT", page.deposit);
    text("FUTURE_PAYMENTS", page.laterPayments);
    text("TOTAL_PAID", page.totalPaid);
    text("REMAINING_AMOUNT", page.remaining);

    // With a logo the box holds an image, otherwise the initials in a styled block. The initials
    // are free text and need escaping; the logo string is a data URI built above and goes in as it
    // is.
    const QString logo = workshopLogoDataUri(page.logoPath);
    values.insert(QStringLiteral("SHOP_LOGO"),
                  logo.isEmpty() ? QStringLiteral("<div class=\"logo-fallback\">") + htmlEscape(receiptValueOrDash(page.initials))
                          + QStringLiteral("</div>")
                                 : QStringLiteral("<img class=\"logo-img\" src=\"") + logo + QStringLiteral("\" alt=\"\">"));
    // Without a QR image the entry is still inserted, as an empty string, so that {TRACKING_QR}
    // does not appear on the page. The white box and its caption belong to the template and remain
    // in place.
    const QString qr = qrPngDataUri(page.trackingLink);
    values.insert(QStringLiteral("TRACKING_QR"),
                  qr.isEmpty() ? QString() : QStringLiteral("<img src=\"") + qr + QStringLiteral("\" alt=\"QR\">"));
    // Trimmed first, so a note of only spaces counts as none. The whole block is then left out,
    // because its style draws a dividing line and padding that would otherwise show with no text
    // below.
    const QString note = page.receiptNote.trimmed();
    values.insert(QStringLiteral("OFFICIAL_NOTE_EXTRA"),
                  note.isEmpty() ? QString()
                                 : QStringLiteral("<div class=\"official-note-extra\">") + htmlEscape(note)
                          + QStringLiteral("</div>"));
    // The template literal holds Arabic text and has to be decoded as UTF-8; a Latin-1 conversion
    // would garble each Arabic letter into two characters.
    return fillReceiptTemplate(QString::fromUtf8(kTemplate), values);
}

// Converts the format's width from points to millimetres, the unit that the page and the compact
// test work in: about 595.28 points is 210 mm, and about 419.53 points is 148 mm. Only the width
// is passed on, so the height used in the document is the one buildDocumentReceiptPage puts in the
// page, not the format's own.
QString buildDocumentReceiptHtml(const WorkshopController& workshop, const DeviceModel& ticket,
                                 const PrintPageFormat& format)
{
    return buildDocumentReceiptHtml(buildDocumentReceiptPage(workshop, ticket, format.widthPt / kPointsPerMm));
}
