#pragma once

#include <QString>

namespace shelvix::report {

// Sends a finished file to a printer queue as a raw job (CUPS `lp -o raw`), so a dot-matrix
// printer prints its text as it is. The queue name goes to lp as one argument of its own, never
// through a shell.
namespace RawPrintQueue {

// Whether a dot-matrix Port setting names a printer queue: not empty and not a port of the old
// systems (LPT1..9, COM1..9, PRN, AUX, NUL, FILE:), which mean "the file only".
bool isQueue(const QString& port);
// Whether a name can be a CUPS queue's: printable ASCII without blanks, '/', '#', '\', quotes,
// and not starting with '-', at most 127 characters.
bool isValidQueueName(const QString& name);
// Queues the file on the printer queue; throws AppError naming the queue when the name is not a
// queue's or lp refuses the job (no such queue, no scheduler).
void submit(const QString& queue, const QString& fileName, const QString& title);

} // namespace RawPrintQueue

} // namespace shelvix::report
