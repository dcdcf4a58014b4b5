#pragma once

#include "modularity/shell_action_runner.h"
#include "modularity/shell_registry.h"

// The shell's actions as its registry runs them: what a module gives its feature.
class RegistryShellActions final : public ShellActionRunner
{
public:
    bool run(ShellAction::Action action) const override
    {
        return ShellRegistry::instance().run(ShellAction::name(action));
    }
};
