#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

// The ESC/POS commands a thermal receipt or label printer takes, built byte by byte. The
// builder remembers the text style the printer is in, so a text line sends only the style
// changes it needs, as the printers keep their style between lines.
enum class EscPosAlign { Left = 0, Centre = 1, Right = 2 };

struct EscPosTextStyle
{
    EscPosAlign align = EscPosAlign::Left;
    bool bold = false;
    bool doubleWidth = false;
    bool doubleHeight = false;
    friend bool operator==(const EscPosTextStyle&, const EscPosTextStyle&) = default;
};

class EscPosCommands
{
public:
    using Align = EscPosAlign;
    using TextStyle = EscPosTextStyle;
    enum class QrLevel { L = 48, M = 49, Q = 50, H = 51 };

    // 58 or 80 mm paper: the number of characters a rule of dashes takes (32 or 48).
    explicit EscPosCommands(int paperMm = 58);

    int paperMm() const { return m_paperMm; }
    int charactersPerLine() const { return m_paperMm >= 80 ? 48 : 32; }

    // ESC @: the printer and the remembered style back to their defaults.
    EscPosCommands& initialise();
    EscPosCommands& align(Align align);
    EscPosCommands& bold(bool on);
    // GS ! with the width and height multipliers (1 or 2).
    EscPosCommands& characterSize(bool doubleWidth, bool doubleHeight);
    // ESC $ nL nH: the print position from the line's start, in dots.
    EscPosCommands& absolutePosition(int dots);
    // FS .: leaves double-byte mode, so every following byte is one Latin-1 character.
    EscPosCommands& cancelKanji();
    // One text line: position 0, the style changes, Kanji cancelled, the encoded text and
    // a line feed. Throws std::runtime_error for a character Latin-1 cannot carry.
    EscPosCommands& textLine(const QString& text, const TextStyle& style = {});
    // GS v 0, mode 0: eight pixels a byte, the leftmost in the high bit, black below grey 128.
    EscPosCommands& rasterImage(const QImage& image);
    // GS ( k: module size, error correction, store, print.
    EscPosCommands& qrCode(const QString& data, QrLevel level = QrLevel::L, int moduleSize = 5);
    // ESC d n.
    EscPosCommands& feedLines(int lines);
    // LF.
    EscPosCommands& lineFeed();
    // GS V 48.
    EscPosCommands& fullCut();

    const QByteArray& bytes() const { return m_bytes; }

    // The typographic ’ ´ » • made plain, then Latin-1; throws for anything Latin-1 has not.
    static QByteArray encodeLatin1(const QString& text);
    // The raster rows alone (no header), as rasterImage sends them.
    static QByteArray packRaster(const QImage& image);

private:
    void put(std::initializer_list<int> values);
    void applyStyle(const TextStyle& style);

    int m_paperMm;
    TextStyle m_style;
    QByteArray m_bytes;
};
