/*
 * Out-of-range index errors thrown by TDbgList's read and write checks.
 */
#include "components/office/OxDbgList.h"

void DbgListReadError() { throw EDbgListError("Index out of bounds in list read access"); }

void DbgListWriteError() { throw EDbgListError("Index out of bounds in list write access"); }
