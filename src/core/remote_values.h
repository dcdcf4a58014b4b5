#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <coroutine>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// Tolerant readers of values decoded from an outside JSON reply (QJsonValue::toVariant): a
// missing or ill-typed value gives the field's default, never a failure.

// The value's text form: a JSON text as it is, a number or boolean as written, null, a list or
// an object as the empty text.
QString remoteValueText(const QVariant& value);
// An integer: integers as they are, other numbers truncated toward zero, else the trimmed text
// of a whole number (an optional sign and decimal digits, or hexadecimal digits after "0x");
// otherwise 0.
qint64 remoteInt(const QVariant& value);
// "1", "true", "yes", "on" are true; "0", "false", "no", "off" false (trimmed, any letter
// case); anything else, the empty text included, gives `fallback`.
bool remoteBool(const QVariant& value, bool fallback);
// A real: numbers as they are, else the trimmed text of a real number; otherwise 0.
double remoteDouble(const QVariant& value);
// The first of `keys` whose value's text form, trimmed, is not empty; else the empty text.
QString remoteString(const QVariantMap& map, std::initializer_list<const char*> keys);
// A list gives its elements' trimmed text forms without the empty ones; null the empty list;
// any other value its text form split into trimmed, non-empty lines (CR LF read as LF).
QStringList remoteStringList(const QVariant& value);
// The value of the first of `keys` that is present and not null; an invalid QVariant if none.
QVariant remoteFirstPresent(const QVariantMap& map, std::initializer_list<const char*> keys);

// Whether an outside text may be taken at all: no longer than `maxChars` and free of NUL and of
// every control character but line breaks and tabs.
bool isAcceptableRemoteText(const QString& text, qsizetype maxChars);
// An outside text as it is kept and shown: every control character (NUL, line breaks and tabs
// included) and every run of white space as one blank, trimmed, and cut to `maxChars`
// characters (never through a character outside the basic plane).
QString cleanedRemoteText(const QString& text, qsizetype maxChars);

// One network read shared by every caller that awaits it: each gets the same result once the
// read finishes. `serial` orders reads so that an answer overtaken by a newer one can be
// recognised and left unapplied.
template <typename T>
struct SharedRead
{
    quint64 serial = 0;
    bool done = false;
    T result{};
    std::vector<std::coroutine_handle<>> waiters;

    void finish(T value)
    {
        result = std::move(value);
        done = true;
        const std::vector<std::coroutine_handle<>> waiting = std::move(waiters);
        for (const std::coroutine_handle<> waiter : waiting)
            waiter.resume();
    }

    struct Awaiter
    {
        std::shared_ptr<SharedRead> read;
        bool await_ready() const noexcept { return read->done; }
        void await_suspend(std::coroutine_handle<> waiter) { read->waiters.push_back(waiter); }
        T await_resume() const { return read->result; }
    };
};
