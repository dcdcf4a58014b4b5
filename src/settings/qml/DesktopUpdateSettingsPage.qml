import Korvanta.Settings

// The settings page of its own with the desktop update's sheet opened once over it: what the
// update indicators of the shell open.
SettingsStandalonePage {
    objectName: "desktopUpdateSettingsPage"
    openDesktopUpdateOnStart: true
}
