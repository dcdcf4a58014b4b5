#pragma once

#include <QtCore/QObject>

// The usual start of a setter of `operations` on a state that makes its own connections to
// them: false when they are the ones `held` already. Otherwise every connection to `state`
// from the held operations, their workshop and the objects of theirs that `parts` give (each
// takes the operations and returns a QObject*) ends, and the new operations are held; the
// setter then makes its connections to them. Without this a state handed other operations
// would still be driven by the old ones.
template <class Held, class Operations, class... Parts>
bool holdOperations(QObject& state, Held& held, Operations* operations, Parts... parts)
{
    if (held == operations)
        return false;
    if (Operations* old = held) {
        QObject::disconnect(old, nullptr, &state, nullptr);
        (QObject::disconnect(parts(*old), nullptr, &state, nullptr), ...);
        QObject::disconnect(&old->workshop(), nullptr, &state, nullptr);
    }
    held = operations;
    return true;
}
