#pragma once

#include <QtCore/QString>

#include <stdexcept>

// A store operation refused or failed as a whole; nothing it started was kept.
// `code()` is the upper-case code that operations map to a message (PHONE_ALREADY_EXISTS...).
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString& code) : std::runtime_error(code.toStdString()), m_code(code) {}
    const QString& code() const { return m_code; }

private:
    QString m_code;
};
