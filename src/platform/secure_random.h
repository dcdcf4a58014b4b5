#pragma once

#include <QtCore/QtGlobal>

// The operating system's secure random generator, behind a seam so that tests can script the
// draws. Used where a number must not be guessable or repeat by chance (receipt numbers).
class SecureRandom
{
public:
    virtual ~SecureRandom() = default;

    // Four random bytes as one unsigned number.
    virtual quint32 next32() = 0;

    // A whole number in 0 ... bound - 1, every value equally likely: draws from the uneven top
    // of the 32-bit range (where a plain modulo would favour the low values) are drawn again.
    quint32 uniform(quint32 bound);

    // The process-wide source; the system's unless a test installed another.
    static SecureRandom& instance();
    // nullptr restores the system source; the caller keeps the installed one alive.
    static void setInstance(SecureRandom* source);
};

class SystemSecureRandom final : public SecureRandom
{
public:
    quint32 next32() override;
};
