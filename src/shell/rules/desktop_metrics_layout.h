#pragma once

// How the metrics strip under the top header divides its width into cards. `widthFactor` is
// the scale profile's factor for the window width; `compact` is the command-deck form.
struct DesktopMetricsLayout
{
    double targetWidth = 0;
    int columns = 1;
    double gap = 0;
    double cardWidth = 0;
};

DesktopMetricsLayout desktopMetricsLayout(double availableWidth, double widthFactor, bool compact);
