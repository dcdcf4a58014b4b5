#pragma once

#include <functional>

// What the home canvas's summary tiles set before they open the list they stand for. The
// feature that owns those lists (the tickets) fills it from its module and empties it at its
// end; left empty, a tap opens the list as it stands.
struct HomeTileTargets
{
    enum class DeviceView { Status, Overdue, ScheduledToday };

    // Before the Devices section opens: the search emptied, every date, and either one status
    // (DeviceView::Status) or one of the two special views over every status.
    std::function<void(DeviceView view, int status)> showDevices;
    // Before the warranties pane opens: the search emptied, the active warranties.
    std::function<void()> showActiveWarranties;

    // The one set of the application (the home canvas is built by QML, not by the modules).
    static HomeTileTargets& instance();
};
