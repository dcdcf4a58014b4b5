#pragma once

class CustomerCalls;
class TechniciansPage;
class TicketChats;
class TicketStockPages;
class TrackingLinks;

// What the ticket pages hand to features above them, each an interface its feature provides
// and the tickets module takes: a phone call (customers), the spare-parts page and the
// damaged-part form (inventory), the technicians page (directories), the public tracking link
// (tracking) and a chat with the ticket's customer (whatsapp).
// Null where that feature is not composed: the button says the feature is not there yet (the
// link is empty).
struct TicketActions
{
    CustomerCalls* calls = nullptr;
    TicketStockPages* stock = nullptr;
    TechniciansPage* technicians = nullptr;
    TrackingLinks* tracking = nullptr;
    TicketChats* chats = nullptr;
};
