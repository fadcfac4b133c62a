// SIGTERM, SIGINT and SIGHUP as a request to stop: a flag the motion thread reads, a flag of
// the caller's raised in the handler, and a self-pipe the window's event loop watches
// (QSocketNotifier on the read end).
#pragma once

#include <atomic>

namespace vorlath {

// Installs the handlers (sigaction, SA_RESTART) and opens the self-pipe (non-blocking,
// close-on-exec); returns the pipe's read end, or -1 with errno set when the pipe or a
// handler could not be installed (then nothing is left installed). Each signal writes one
// byte, its number, to the pipe; a full pipe drops the byte, the flag is set regardless.
// Installing again while installed returns the same descriptor.
//
// Each handler is one-shot (SA_RESETHAND): the first SIGTERM asks for an orderly stop, and a
// second SIGTERM while that stop is still under way gets the default action and ends the
// process, so a program stuck in its shutdown can still be killed (likewise Ctrl+C twice).
//
// Call install and restore from one thread (the main thread, at start and at exit).
int installTerminationSignals();

// Puts back the actions found at install and closes the pipe. The request flag keeps its
// value; the next install clears it.
void restoreTerminationSignals();

// Also sets `flag` when a termination signal arrives (nullptr: none). The step loops read
// only flags, so this is how a signal ends a motion at its next step; the flag must stay
// alive until it is withdrawn (nullptr) or restoreTerminationSignals has run. A lock-free
// atomic store is safe in a signal handler. Any thread may call it.
void raiseOnTermination(std::atomic<bool>* flag);

// True once a termination signal arrived since install. Lock-free: any thread, or a signal
// handler, may call it; the motion thread polls it between steps.
bool terminationRequested();

// The first termination signal since install, or 0.
int terminationSignal();

// Reads every byte waiting in the self-pipe, for the read end's watcher. Returns the number of
// the last signal read, or 0 when the pipe was empty (or not installed). Never blocks.
int drainTerminationPipe();

}  // namespace vorlath
