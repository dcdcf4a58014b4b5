#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

// What the shared input fields ask about the text in them while it is typed: whether a money
// field holds an amount the store cannot keep. The notes' texts are the fields' own.
class TypedInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TypedInput(QObject* parent = nullptr);

    Q_INVOKABLE bool moneyExceedsLimit(const QString& text) const;
    // The largest amount kept, as the notes quote it.
    Q_INVOKABLE QString moneyLimitText() const;
};
