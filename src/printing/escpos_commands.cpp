/*
 * Collects printer commands as one growing byte string, with calls that can be chained. Beside the
 * bytes it keeps a copy of the text style the printer should be in, so that text lines send only
 * the style changes they need. That copy is right only if initialise() opens the job and style
 * changes go through these methods. Text and QR data are sent as Latin-1, images as one-bit rows.
 */
#include "printing/escpos_commands.h"

#include <stdexcept>

namespace {

constexpr int ESC = 0x1B;
constexpr int GS = 0x1D;
constexpr int FS = 0x1C;
constexpr int LF = 0x0A;

} // namespace

// Just two widths exist: 80 and above count as 80, anything less as 58, so 72 becomes 58.
EscPosCommands::EscPosCommands(int paperMm) : m_paperMm(paperMm >= 80 ? 80 : 58) {}

// Keeps only the low byte, so larger values must be split by the caller.
void EscPosCommands::put(std::initializer_list<int> values)
{
    for (int v : values)
        m_bytes.append(char(v & 0xFF));
}

EscPosCommands& EscPosCommands::initialise()
{
    put({ESC, '@'});
    // The command resets the printer's style, so the copy must be reset with it, or applyStyle
    // would skip changes that are needed.
    m_style = {};
    return *this;
}

EscPosCommands& EscPosCommands::align(Align align)
{
    // The character '0'..'2', which every printer reads the same as 0..2.
    put({ESC, 'a', '0' + int(align)});
    m_style.align = align;
    return *this;
}

EscPosCommands& EscPosCommands::bold(bool on)
{
    put({ESC, 'E', on ? 1 : 0});
    m_style.bold = on;
    return *this;
}

EscPosCommands& EscPosCommands::characterSize(bool doubleWidth, bool doubleHeight)
{
    put({GS, '!', (doubleWidth ? 0x10 : 0) | (doubleHeight ? 0x01 : 0)});
    m_style.doubleWidth = doubleWidth;
    m_style.doubleHeight = doubleHeight;
    return *this;
}

EscPosCommands& EscPosCommands::absolutePosition(int dots)
{
    // Low byte first: 300 dots are sent as 44, 1.
    put({ESC, '$', dots % 256, dots / 256});
    return *this;
}

EscPosCommands& EscPosCommands::cancelKanji()
{
    put({FS, '.'});
    return *this;
}

void EscPosCommands::applyStyle(const TextStyle& style)
{
    if (style.align != m_style.align)
        align(style.align);
    if (style.bold != m_style.bold)
        bold(style.bold);
    if (style.doubleWidth != m_style.doubleWidth || style.doubleHeight != m_style.doubleHeight)
        characterSize(style.doubleWidth, style.doubleHeight);
}

// Swaps a few typographic marks for plain ones, then throws on anything above U+00FF, such as the
// euro sign (U+20AC), instead of printing a wrong character.
QByteArray EscPosCommands::encodeLatin1(const QString& text)
{
    QString plain = text;
    plain.replace(QChar(0x2019), QLatin1Char('\''))
        .replace(QChar(0x00B4), QLatin1Char('\''))
        .replace(QChar(0x00BB), QLatin1Char('"'))
        .replace(QChar(0x2022), QLatin1Char('.'));
    QByteArray out;
    out.reserve(plain.size());
    for (const QChar c : plain) {
        if (c.unicode() > 0xFF)
            throw std::runtime_error("Latin-1 cannot carry the character U+"
                                     + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')).toStdString());
        out.append(char(c.unicode()));
    }
    return out;
}

EscPosCommands& EscPosCommands::textLine(const QString& text, const TextStyle& style)
{
    // Encoded first: a line that cannot be sent leaves nothing half-written behind.
    const QByteArray encoded = encodeLatin1(text);
    absolutePosition(0);
    applyStyle(style);
    // In Kanji mode a printer may read bytes above 0x7F as halves of double-byte characters.
    cancelKanji();
    m_bytes.append(encoded);
    put({LF});
    return *this;
}

// One bit per pixel, leftmost in the highest bit, set for grey below 128. A row of 10 pixels takes
// 2 bytes, and pixel 9 is bit 0x40 of the second; the unused bits stay 0, which is white.
QByteArray EscPosCommands::packRaster(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int widthBytes = (grey.width() + 7) / 8;
    QByteArray rows(qsizetype(widthBytes) * grey.height(), '\0');
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        char* out = rows.data() + qsizetype(y) * widthBytes;
        for (int x = 0; x < grey.width(); ++x)
            if (line[x] < 128)
                out[x / 8] = char(uchar(out[x / 8]) | (0x80 >> (x % 8)));
    }
    return rows;
}

EscPosCommands& EscPosCommands::rasterImage(const QImage& image)
{
    // Must round as packRaster does, since the printer takes exactly width bytes times height as
    // image data.
    const int widthBytes = (image.width() + 7) / 8;
    const int height = image.height();
    put({GS, 'v', '0', 0, widthBytes % 256, widthBytes / 256, height % 256, height / 256});
    m_bytes.append(packRaster(image));
    return *this;
}

EscPosCommands& EscPosCommands::qrCode(const QString& data, QrLevel level, int moduleSize)
{
    // Encoded before any command is written, so a failure leaves the job unchanged. Size and
    // correction level come before the data, and printing comes last. A 300-byte link gives 303,
    // sent as 47, 1.
    const QByteArray payload = encodeLatin1(data);
    // The length counts the three bytes cn, fn and m ahead of the data, and runs past one
    // byte for links over 252 bytes: both length bytes carry it.
    const int stored = int(payload.size()) + 3;
    put({GS, '(', 'k', 3, 0, 49, 67, moduleSize});
    put({GS, '(', 'k', 3, 0, 49, 69, int(level)});
    put({GS, '(', 'k', stored % 256, stored / 256, 49, 80, 48});
    m_bytes.append(payload);
    put({GS, '(', 'k', 3, 0, 49, 81, 48});
    return *this;
}

EscPosCommands& EscPosCommands::feedLines(int lines)
{
    put({ESC, 'd', lines});
    return *this;
}

EscPosCommands& EscPosCommands::lineFeed()
{
    put({LF});
    return *this;
}

// Cuts without feeding, so feed the last lines past the blade first.
EscPosCommands& EscPosCommands::fullCut()
{
    put({GS, 'V', '0'});
    return *this;
}
