#pragma once

// The realtime sync loop as the sign-in and the automatic-sync switch call it; the feature that
// runs the loop joins the sync pass with it. With none joined, a sign-in schedules one pass
// (automatic sync on, in the foreground) and a sign-out cancels the pending one.
class CloudSyncLoop
{
public:
    // Starts or stops the loop for the current foreground state, automatic-sync switch and
    // session; with `scheduleOnResume`, also schedules a pass.
    virtual void refreshCloudAutoSyncLifecycle(bool scheduleOnResume) = 0;
    // Asks the loop to stop and drops its socket.
    virtual void stopCloudHeartbeat() = 0;

protected:
    ~CloudSyncLoop() = default;
};
