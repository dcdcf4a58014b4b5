#pragma once

#include <stdexcept>
#include <string>

// The failures of a backend exchange. Callers recognise a backend code by testing whether the
// error's text contains it.

// A refusal or a client's own code (`cloud_sync_request_failed`, `whatsapp_api_url_missing`):
// the text is the code alone; screens put "Bad state: " before it.
class BackendStateError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A reply that is not a JSON object ("Invalid JSON object", or the decoder's own message).
class BackendFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The exchange did not finish within its time-out.
class BackendTimeoutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The connection failed, was closed before the whole reply arrived, or the reply was larger
// than the call allows; nothing of the reply is used.
class BackendNetworkError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
