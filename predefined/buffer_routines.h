// Routines that fill a buffer passed by address (MoveMemory's destination, StrCopy's destination, ...):
// which argument positions of a call are written, and which carry further API information.
#pragma once

namespace tav {

class TAbsElement;

// Whether argument `paramIndex` of a call of `routine` is an output buffer; `apiInfo` tells whether that
// position of a Windows routine carries API information.
bool IsBufferParameter(const TAbsElement *routine, int paramIndex, bool &apiInfo);
// The lookup in the Windows table alone.
bool IsWindowsBufferParameter(const TAbsElement *routine, int paramIndex, bool &apiInfo);

} // namespace tav
