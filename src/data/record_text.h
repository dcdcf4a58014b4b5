#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <QtCore/QVariant>

#include <string>
#include <utility>

// A text field of a record kept in eight bytes: one pointer to a Qt string block that holds
// exactly the text's characters (its capacity is its size, the characters start where Qt's
// own strings start theirs). A QString made from it shares that block, so reading a field as
// a QString copies no characters, and the texts a reader's cache shares between rows stay
// shared. The large lists hold hundreds of thousands of records with up to fifteen texts each;
// a QString's 24 bytes per text were most of their memory.
//
// An empty text and the null text are one value: the null pointer, which reads as the null
// QString, as the readers have always given an empty stored text.
//
// A field is read as a QString where one is needed (the conversion shares the block); the
// usual read-only calls are here too, answered from the characters in place. Never bind a
// `const QString&` that outlives the statement to a field through a function's return: the
// conversion's QString is a temporary. (-Werror=return-local-addr catches the direct case.)
class RecordText
{
    using Block = QTypedArrayData<char16_t>;

public:
    RecordText() noexcept = default;
    RecordText(const QString& text) : d(blockFor(text)) {}
    RecordText(QString&& text) : d(blockFor(text)) {}
    RecordText(QStringView text) : d(copyOf(text)) {}
    RecordText(QLatin1StringView text) : RecordText(QString(text)) {}
    RecordText(const char* utf8) : RecordText(QString::fromUtf8(utf8)) {}
    RecordText(const RecordText& other) noexcept : d(other.d)
    {
        if (d)
            d->ref();
    }
    RecordText(RecordText&& other) noexcept : d(std::exchange(other.d, nullptr)) {}
    ~RecordText() { release(d); }

    RecordText& operator=(const RecordText& other) noexcept
    {
        if (other.d)
            other.d->ref();
        release(std::exchange(d, other.d));
        return *this;
    }
    RecordText& operator=(RecordText&& other) noexcept
    {
        release(std::exchange(d, std::exchange(other.d, nullptr)));
        return *this;
    }
    RecordText& operator=(const QString& text) { return *this = RecordText(text); }
    RecordText& operator=(QString&& text) { return *this = RecordText(std::move(text)); }
    RecordText& operator=(QStringView text) { return *this = RecordText(text); }
    RecordText& operator=(QLatin1StringView text) { return *this = RecordText(text); }

    // The text as a QString sharing this block (the null QString for an empty text).
    QString toString() const
    {
        if (!d)
            return QString();
        d->ref();
        return QString(QString::DataPointer(d, Block::dataStart(d, alignof(Block::AlignmentDummy)), d->alloc));
    }
    operator QString() const { return toString(); }
    // As the QString it holds, for the QML side's maps and models.
    operator QVariant() const { return QVariant(toString()); }
    QStringView view() const noexcept { return d ? QStringView(chars(), d->alloc) : QStringView(); }

    bool isEmpty() const noexcept { return !d; }
    bool isNull() const noexcept { return !d; }
    qsizetype size() const noexcept { return d ? d->alloc : 0; }
    qsizetype length() const noexcept { return size(); }
    const QChar* constData() const noexcept { return reinterpret_cast<const QChar*>(d ? chars() : u""); }
    const QChar* unicode() const noexcept { return constData(); }
    QChar at(qsizetype i) const { return view().at(i); }
    QChar front() const { return view().front(); }
    QChar back() const { return view().back(); }
    void clear() noexcept { release(std::exchange(d, nullptr)); }
    // Asks the processor to bring the block's header and first characters in, ahead of a use.
    void prefetch() const noexcept
    {
        if (d) {
            __builtin_prefetch(d);
            __builtin_prefetch(chars());
        }
    }

    // Read-only calls as QString answers them.
    QString trimmed() const { return toString().trimmed(); }
    QString simplified() const { return toString().simplified(); }
    QString toLower() const { return toString().toLower(); }
    QString toUpper() const { return toString().toUpper(); }
    QString toCaseFolded() const { return toString().toCaseFolded(); }
    QString left(qsizetype n) const { return toString().left(n); }
    QString right(qsizetype n) const { return toString().right(n); }
    QString mid(qsizetype position, qsizetype n = -1) const { return toString().mid(position, n); }
    QString first(qsizetype n) const { return toString().first(n); }
    QString last(qsizetype n) const { return toString().last(n); }
    QStringList split(const QString& separator, Qt::SplitBehavior behavior = Qt::KeepEmptyParts,
                      Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return toString().split(separator, behavior, cs);
    }
    QStringList split(QChar separator, Qt::SplitBehavior behavior = Qt::KeepEmptyParts,
                      Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return toString().split(separator, behavior, cs);
    }
    template <typename... Args>
    QString arg(Args&&... args) const
    {
        return toString().arg(std::forward<Args>(args)...);
    }
    bool contains(QStringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().contains(text, cs);
    }
    bool contains(QLatin1StringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().contains(text, cs);
    }
    bool contains(QChar c, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept { return view().contains(c, cs); }
    bool startsWith(QStringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().startsWith(text, cs);
    }
    bool startsWith(QLatin1StringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().startsWith(text, cs);
    }
    bool startsWith(QChar c, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().startsWith(c, cs);
    }
    bool endsWith(QStringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().endsWith(text, cs);
    }
    bool endsWith(QLatin1StringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().endsWith(text, cs);
    }
    bool endsWith(QChar c, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept { return view().endsWith(c, cs); }
    qsizetype indexOf(QStringView text, qsizetype from = 0, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().indexOf(text, from, cs);
    }
    qsizetype indexOf(QChar c, qsizetype from = 0, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().indexOf(c, from, cs);
    }
    int compare(QStringView other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().compare(other, cs);
    }
    int compare(QLatin1StringView other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept
    {
        return view().compare(other, cs);
    }
    int localeAwareCompare(const QString& other) const { return toString().localeAwareCompare(other); }
    qint64 toLongLong(bool* ok = nullptr, int base = 10) const { return view().toLongLong(ok, base); }
    int toInt(bool* ok = nullptr, int base = 10) const { return view().toInt(ok, base); }
    double toDouble(bool* ok = nullptr) const { return view().toDouble(ok); }
    QByteArray toUtf8() const { return view().toUtf8(); }
    QByteArray toLatin1() const { return view().toLatin1(); }
    std::string toStdString() const
    {
        const QByteArray utf8 = toUtf8();
        return std::string(utf8.constData(), size_t(utf8.size()));
    }

    friend bool operator==(const RecordText& a, const RecordText& b) noexcept
    {
        return a.d == b.d || a.view() == b.view();
    }
    friend bool operator==(const RecordText& a, QStringView b) noexcept { return a.view() == b; }
    friend bool operator==(const RecordText& a, const QString& b) noexcept { return a.view() == QStringView(b); }
    friend bool operator==(const RecordText& a, QLatin1StringView b) noexcept { return a.view() == b; }
    friend bool operator==(const RecordText& a, const char16_t* b) noexcept { return a.view() == QStringView(b); }
    friend bool operator<(const RecordText& a, const RecordText& b) noexcept { return a.view() < b.view(); }
    friend bool operator<(const RecordText& a, const QString& b) noexcept { return a.view() < QStringView(b); }
    friend bool operator<(const QString& a, const RecordText& b) noexcept { return QStringView(a) < b.view(); }
    friend bool operator>(const RecordText& a, const RecordText& b) noexcept { return b < a; }
    friend bool operator<=(const RecordText& a, const RecordText& b) noexcept { return !(b < a); }
    friend bool operator>=(const RecordText& a, const RecordText& b) noexcept { return !(a < b); }
    friend QString operator+(const RecordText& a, const QString& b) { return a.toString() + b; }
    friend QString operator+(const QString& a, const RecordText& b) { return a + b.toString(); }
    friend QString operator+(const RecordText& a, const RecordText& b) { return a.toString() + b.toString(); }
    friend QString operator+(const RecordText& a, QChar b) { return a.toString() + b; }
    friend QString operator+(QChar a, const RecordText& b) { return a + b.toString(); }
    friend QString operator+(const RecordText& a, QLatin1StringView b) { return a.toString() + b; }
    friend QString operator+(QLatin1StringView a, const RecordText& b) { return a + b.toString(); }
    friend size_t qHash(const RecordText& text, size_t seed = 0) noexcept { return qHash(text.view(), seed); }

    // A QString of these characters in the block form a RecordText holds (the same QString
    // when it is already in that form, else an exact copy): texts that a cache shares are
    // made in this form once, so that every record holding them shares one block.
    static QString compacted(QString text)
    {
        if (text.isEmpty() || isCompact(text))
            return text;
        return QString(text.constData(), text.size());
    }

private:
    static const char16_t* charsOf(Block* block) noexcept
    {
        return Block::dataStart(block, alignof(Block::AlignmentDummy));
    }
    const char16_t* chars() const noexcept { return charsOf(d); }
    static bool isCompact(const QString& text) noexcept
    {
        Block* block = const_cast<QString&>(text).data_ptr().d_ptr();
        return block && block->alloc == text.size()
               && reinterpret_cast<const char16_t*>(text.constData()) == charsOf(block);
    }
    // A reference to the block of `text` where it has the compact form, else a copy in it.
    static Block* blockFor(const QString& text)
    {
        if (text.isEmpty())
            return nullptr;
        if (isCompact(text)) {
            Block* block = const_cast<QString&>(text).data_ptr().d_ptr();
            block->ref();
            return block;
        }
        return copyOf(text);
    }
    static Block* copyOf(QStringView text)
    {
        if (text.isEmpty())
            return nullptr;
        QString copy(text.data(), text.size());  // Qt allocates exactly its size
        Q_ASSERT(isCompact(copy));
        Block* block = copy.data_ptr().d_ptr();
        block->ref();
        return block;
    }
    static void release(Block* block) noexcept
    {
        if (block && !block->deref())
            Block::deallocate(block);
    }

    Block* d = nullptr;
};

static_assert(sizeof(RecordText) == sizeof(void*));
