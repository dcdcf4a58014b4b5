import QtQuick
import Korvanta.AppUi

// The green sparkles on a tinted tile that marks the orchestrator.
Rectangle {
    width: 44
    height: 44
    radius: Theme.radiusXl
    color: Theme.alpha(Theme.accent, 0.14)
    AppIcon { anchors.centerIn: parent; name: "sparkles"; size: 22; color: Theme.accent }
}
