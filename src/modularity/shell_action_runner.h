#pragma once

#include "modularity/shell_action.h"

#include <QtCore/QString>

// Runs one of the shell's actions (a page pushed, a handler run) for a feature that only
// knows the action: ShellAction::OpenStorehouse, OpenInventoryCategories. False when nothing
// composed handles it.
class ShellActionRunner
{
public:
    virtual ~ShellActionRunner() = default;
    virtual bool run(ShellAction::Action action) const = 0;
};
