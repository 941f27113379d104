// The data-logger downloads of the external module, from the graphic-display
// window while the module is addressed.
//
// Generation 2 reads the module's configuration and its records one request
// each, builds the report in a temporary file of its own (see TemporaryFile:
// made with mkstemp, so it never touches a file of the user's) and
// appends it to the TXT file only once every record is in: a cancelled or
// abandoned download leaves the TXT file as it was. A module logs on while it
// is read: after its records the count is read again and the records logged
// meanwhile are read too, for a few rounds. The closing request goes out once
// the TXT file is on the disk, and only when the look right before it, no
// other request between, finds the log as the file holds it: the first
// record, read again, is byte for byte the one written (a full log drops its
// oldest record for each one it logs, at the same count), and the count,
// asked last, shows no record that is not in the file (a module can also
// announce more than the 65510 a request can reach). Otherwise a box says
// that the module keeps
// its records. A communication failure
// asks whether to go on: Yes sends the failed request (or the step's
// requests) again, No ends the download (after the report is appended, that
// leaves the closing request unsent).
//
// Generation 3 reads the configuration block, the record counts, each
// channel's configuration and its records block by block, and appends the
// report (TXT) and the table (CSV) as the records come; no request of it
// erases or closes anything in the module. A request that fails is sent
// again a few times; then the user is asked whether to go on; the cancel
// button is honoured after each failed attempt, each block and each
// channel. A download that a communication failure ends (No, or the cancel
// while a request keeps failing) takes back what its files got, as every
// failed download does, and a box names the channels not read. A
// configuration block that cannot be read ends the download with
// the error box; a module that announces more records in a block than a
// block holds ends it with a message, and a unit index outside the unit
// table is named in a message and leaves the record's unit empty. A channel
// is read up to the record count the module announced for it: records past
// it (a module that never sends its empty last block) are left unread and
// named in a message once the files are closed. The module moves on with
// each next-block request, so one whose reply is lost is not sent again: the
// channel is read again from its first block, the records written skipped
// (passes that bring no record count as failed attempts) once the last one
// written is found in its place, byte for byte. A channel that holds another
// record there moved on meanwhile (a full channel drops its oldest record
// for each one it logs): nothing more of it is written, as its records no
// longer follow on from the files. Records a channel still lacks at its end
// are named, by channel, in a message once the files are closed.
//
// A download that an error ends (a disk that fills, a file that cannot be
// opened) takes back what it appended - each file cut back to its size at
// open - and its error box says that the files are as they were. On every
// path the files are closed, the temporary file removed, the window's
// download controls given back and the cancel request cleared.
#pragma once

namespace ostrel {

class Form2;

// The generation-3 download's attempts of a request before the user is asked.
constexpr int kModuleAttempts = 3;

// Each runs one whole download; the window's polling loop calls them.
void s_DownLoadDataLoggerExtDorn2(Form2& window);
void s_DownLoadDataLoggerExtDorn3(Form2& window);

}  // namespace ostrel
