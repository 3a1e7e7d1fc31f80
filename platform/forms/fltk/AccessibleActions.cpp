#include "platform/forms/fltk/AccessibleActions.h"

#include <FL/Fl.H>
#include <algorithm>
#include <vector>

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"

namespace forms::fltk::accessibility {
namespace {

struct TQueuedClick {
  TControl* control;
  int item;
};

std::vector<TQueuedClick>& Queue() {
  static std::vector<TQueuedClick> queue;
  return queue;
}

void RunQueuedClicks(void*) {
  // A click may start a Play, and a Play may take a while: the clicks queued behind it are
  // served inside it (ServeQueuedClicks), each one taken off the queue before it runs.
  while (!Queue().empty()) {
    const TQueuedClick click = Queue().front();
    Queue().erase(Queue().begin());
    ClickNow(*click.control, click.item);
  }
}

}  // namespace

void QueueClick(TControl& control, int item) {
  Queue().push_back({&control, item});
  if (!Fl::has_timeout(RunQueuedClicks)) Fl::add_timeout(0.0, RunQueuedClicks);
}

void DropQueuedClicks(const TControl& control) {
  std::erase_if(Queue(), [&](const TQueuedClick& click) { return click.control == &control; });
}

void ServeQueuedClicks() {
  RunQueuedClicks(nullptr);
}

void ClickNow(TControl& control, int item) {
  DeliverUserEvent([&] {
    if (auto* button = dynamic_cast<TButton*>(&control))
      button->UserClick();
    else if (auto* box = dynamic_cast<TCheckBox*>(&control))
      box->UserClick();
    else if (auto* group = dynamic_cast<TRadioGroup*>(&control))
      group->UserSelect(item);
    else if (auto* list = dynamic_cast<TListBox*>(&control))
      list->UserSelect(item);
  });
}

}  // namespace forms::fltk::accessibility
