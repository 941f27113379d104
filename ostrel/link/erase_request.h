// The requests that erase what the converter or its module holds - a
// logger's clear, the module's closing request - and how they go out: once
// per look.
//
// f_Str_Send sends a request again when no good reply comes. For a read that
// is sound; for an erase it is not: the converter may have carried the
// request out and only its reply was lost on the line, and a record logged
// during the wait would be erased by the second request, unread. So an erase
// goes out once, and a lost reply is followed by the same look that came
// before the erase, never by the erase sent blind: a logger that holds byte
// for byte what the files hold did not get it and gets it again; one that
// holds anything else got it, or logged meanwhile, and gets nothing more; one
// that does not answer the look gets nothing more either. What no look can
// see is a record logged between the look's last request and the erase: each
// erase sent again after a look has that gap once more.
#pragma once

#include <cstddef>
#include <functional>

#include "ostrel/link/frame_exchange.h"

namespace ostrel {

// How an erase went.
enum class EraseOutcome {
  None,             // no erase went out
  Confirmed,        // its reply came
  LostThenChanged,  // its reply was lost; the look after it found other contents
  LostThenSilent,   // its reply was lost; the look after it got no reply either
};

// Sends an erase request (its bytes before the checksum) once, with the
// usual time-out, and returns its variable-length reply. A reply that does
// not come, fails its checksum or is shorter than `shortest` bytes is the
// communication error, with no further try.
rt::Bytes f_Str_SendErase(SerialControl& control, const rt::Bytes& request, size_t shortest);

// The erase after a look that found the logger as the files hold it:
// `erase` sends the erase request once (f_Str_SendErase); `looksSame` makes
// the look again and is true only when the logger holds byte for byte what
// the files hold. A lost reply (the communication error from `erase`) is
// followed by that look, and only a look that finds the same is followed by
// the erase again: g_intSendRetries times more at most, as often as
// f_Str_Send would have sent it. When the last one's reply is lost too and
// the look after it still finds the same, the communication error comes: the
// logger keeps what it holds. Another error of `erase` or of the look goes
// to the caller as it is.
EraseOutcome eraseAfterTheLook(const std::function<void()>& erase,
                               const std::function<bool()>& looksSame);

}  // namespace ostrel
