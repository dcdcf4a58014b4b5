#pragma once

#include <QtCore/QString>

// Runs one of the shell's actions (a page pushed, a handler run) for a feature that only
// knows the action's name: "openStorehouse", "openInventoryCategories". False when nothing
// composed handles it.
class ShellActionRunner
{
public:
    virtual ~ShellActionRunner() = default;
    virtual bool run(const QString& actionWithArgument) const = 0;
};
