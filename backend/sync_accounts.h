#pragma once

#include "standin_server.h"

class StandinGoogle;
class StandinStore;
class StandinSync;

// The sync service's accounts: `bootstrap` turns an access token of the stand-in's Google into
// a session (one account and one workshop id per e-mail), `logout` revokes the session and
// `delete_account` removes the account with its sessions and snapshot. Every other sync action
// is refused with `session_invalid` unless its `sessionToken` is a live session; the action's
// own handler then answers. Accounts and sessions live in the stand-in's store, snapshots with
// `snapshots`.
void installSyncAccounts(StandinServer::Service& sync, StandinStore& store, StandinGoogle& google, StandinSync& snapshots);

// The e-mail of a live session token, or empty.
std::string syncSessionEmail(const StandinStore& store, const std::string& token);
// The e-mail of the live session a request body's `sessionToken` names, or empty.
std::string syncSessionEmail(const StandinStore& store, const nlohmann::ordered_json& body);

// The workshop of a live session named by the body's `sessionToken`, and of an account's
// e-mail; 0 when there is none.
qint64 syncWorkshopOfSession(const StandinStore& store, const nlohmann::ordered_json& body);
qint64 syncWorkshopOfEmail(const StandinStore& store, const std::string& email);
