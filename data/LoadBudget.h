#pragma once

#include <QString>
#include <QtGlobal>

// How large a file a load may take on, worked out from the memory this process can have: the
// machine's memory, or less where a control group or an address-space limit says so. A load
// holds a piece of the file per core and then the cells, which take about as much as the file
// in the common shapes (a float for a number field, the bytes and an offset for a text), and
// the budget leaves the rest of the memory to the program and the machine.
namespace LoadBudget {

// The bytes of memory a load may count on; read once.
qint64 memoryBytes();

// The largest file a load reads: a quarter of memoryBytes().
qint64 maxFileSize();

// The refusal of a file of `size` bytes beyond maxFileSize(), as one line.
QString refusal(qint64 size);

} // namespace LoadBudget
