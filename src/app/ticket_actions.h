#pragma once

class TicketOperations;

// The shell's ticket actions: a new device opens the device form, the tracking pane's copy
// button copies the ticket's link.
void registerTicketActions(TicketOperations& operations);
