#pragma once

namespace platform_linux {

// What the thread that waits for a child attends to meanwhile, besides the child: the window
// system, whose connection must be read and answered while a game runs so that the window
// repaints and is not taken for hung. It acts on no input: what it leaves waiting is handled,
// or dropped, once the wait is over.
class TWaitCompanion {
 public:
  virtual ~TWaitCompanion() = default;
  // Once, as a wait without a time limit begins.
  virtual void WaitBegins() = 0;
  // Readable whenever there may be something to attend to.
  virtual int Descriptor() const = 0;
  // Attends to what has come, without blocking.
  virtual void Attend() = 0;
  // Once, as a wait that began ends.
  virtual void WaitEnds() = 0;
};

// Makes `companion` (nullptr: none) the one that the calling thread's waits attend to. Waits on
// other threads never call it: it belongs to the thread that set it.
void SetWaitCompanion(TWaitCompanion* companion);

}  // namespace platform_linux
