#pragma once

// Gives the shell's entries the pages the features of this version provide. Call once,
// before the shell's views are built (the application, the screenshot tool, view tests).
void addFeaturePagesToShell();
