// Runs a procedure on a worker while the main thread keeps serving its events, so the window repaints,
// handles its commands (Stop among them) and answers the worker's blocking calls until the worker ends.
#pragma once

#include "foundation/threads.h"

namespace tav {

// Returns when Proc has ended; an exception that escaped Proc is raised here, on the main thread.
void RunInWaitThread(const TThreadProc &Proc);

} // namespace tav
