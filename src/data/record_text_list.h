#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>

// A list of texts of a record (a ticket's photo paths, its attachments) in eight bytes: one
// pointer to a shared block that holds the texts in UTF-8, each after the part it shares with
// the one before it. Most tickets
// have no photo and no attachment, and a QStringList took 24 bytes for that and some fifty more
// for each text of those that have one (its UTF-16 copy, its header, its slot); the paths are
// Latin text, which UTF-8 keeps in half the bytes.
//
// The list is read as a QStringList where one is needed (`toList()`, or the conversion); a
// change builds the block again. The null block is the empty list.
class RecordTextList
{
public:
    RecordTextList() noexcept = default;
    RecordTextList(const QStringList& texts);
    RecordTextList(std::initializer_list<QString> texts) : RecordTextList(QStringList(texts)) {}
    RecordTextList(const RecordTextList& other) noexcept;
    RecordTextList(RecordTextList&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    ~RecordTextList() { release(m_block); }
    RecordTextList& operator=(const RecordTextList& other) noexcept;
    RecordTextList& operator=(RecordTextList&& other) noexcept;

    QStringList toList() const;
    operator QStringList() const { return toList(); }

    bool isEmpty() const noexcept { return !m_block; }
    qsizetype size() const noexcept;
    qsizetype count() const noexcept { return size(); }
    QString join(const QString& separator) const { return toList().join(separator); }
    QString join(QChar separator) const { return toList().join(separator); }
    RecordTextList& operator<<(const QString& text);
    void append(const QString& text) { *this << text; }

    friend bool operator==(const RecordTextList& a, const RecordTextList& b) noexcept;
    friend bool operator==(const RecordTextList& a, const QStringList& b) { return a.toList() == b; }

private:
    struct Block;
    static void release(Block* block) noexcept;

    Block* m_block = nullptr;
};

static_assert(sizeof(RecordTextList) == sizeof(void*));
