#include "platform/forms/gtk/GtkGameWait.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/forms/gtk/GtkHints.h"
#include "platform/linux/process/WaitCompanion.h"

namespace forms::gtk {
namespace {

bool inGame = false;

// GLib's loop run from the outside, as its documentation describes for another loop: prepare
// and ask which descriptors to wait on and for how long; wait (here: in the process wait's
// poll, through one epoll descriptor that holds GLib's, and a timer for its time limit); then
// check and dispatch. No processor time passes while nothing comes: the timer is set only for a
// limit GLib asks for.
class TLoopDuringGame final : public platform_linux::TWaitCompanion {
 public:
  TLoopDuringGame()
      : epoll_(::epoll_create1(EPOLL_CLOEXEC)),
        timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
    epoll_event watch{};
    watch.events = EPOLLIN;
    watch.data.fd = timer_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, timer_, &watch);
  }
  ~TLoopDuringGame() override {
    ::close(timer_);
    ::close(epoll_);
  }

  void WaitBegins() override {
    inGame = true;
    // GTK's grab, on a widget that is never shown: GTK takes the pointer from every control as it
    // would for a modal window (none stays lit under it), and gives it back afterwards. The
    // backend's filter swallows the input itself.
    if (grab_ == nullptr) grab_ = g_object_ref_sink(gtk_invisible_new());
    gtk_grab_add(GTK_WIDGET(grab_));
    // A hint shown as Play was pressed would stand over the window for the whole game.
    HoldBackHints(true);
    context_ = g_main_context_default();
    acquired_ = g_main_context_acquire(context_);
    Prepare();
  }

  int Descriptor() const override { return epoll_; }

  void Attend() override {
    if (!acquired_) return;
    // The wait saw something on one of GLib's descriptors, or the time limit: what exactly, a
    // poll without waiting tells; GLib checks and dispatches that, then says what it waits for.
    if (!fds_.empty()) ::poll(reinterpret_cast<pollfd*>(fds_.data()), fds_.size(), 0);
    if (g_main_context_check(context_, maxPriority_, fds_.data(), static_cast<gint>(fds_.size())))
      g_main_context_dispatch(context_);
    Prepare();
  }

  void WaitEnds() override {
    if (acquired_) g_main_context_release(context_);
    acquired_ = false;
    gtk_grab_remove(GTK_WIDGET(grab_));
    HoldBackHints(false);
    inGame = false;
  }

 private:
  // GLib's next round: its descriptors into the epoll set and its time limit onto the timer.
  void Prepare() {
    g_main_context_prepare(context_, &maxPriority_);
    gint timeout = -1;
    gint count = static_cast<gint>(fds_.size());
    for (;;) {
      const gint needed =
          g_main_context_query(context_, maxPriority_, &timeout, fds_.data(), count);
      if (needed <= count) {
        fds_.resize(static_cast<std::size_t>(needed));
        break;
      }
      fds_.resize(static_cast<std::size_t>(needed));
      count = needed;
    }
    for (const int fd : watched_) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    watched_.clear();
    for (const GPollFD& fd : fds_) {
      epoll_event watch{};
      watch.events = 0;
      if ((fd.events & G_IO_IN) != 0) watch.events |= EPOLLIN;
      if ((fd.events & G_IO_OUT) != 0) watch.events |= EPOLLOUT;
      if ((fd.events & G_IO_PRI) != 0) watch.events |= EPOLLPRI;
      watch.data.fd = fd.fd;
      if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd.fd, &watch) == 0) watched_.push_back(fd.fd);
    }
    // Read what the timer has counted, so it is quiet until it runs out again.
    std::uint64_t expirations = 0;
    while (::read(timer_, &expirations, sizeof expirations) > 0) {
    }
    itimerspec limit{};
    if (timeout == 0) {
      limit.it_value.tv_nsec = 1;  // at once: something is ready already
    } else if (timeout > 0) {
      limit.it_value.tv_sec = timeout / 1000;
      limit.it_value.tv_nsec = static_cast<long>(timeout % 1000) * 1000000L;
    }
    ::timerfd_settime(timer_, 0, &limit, nullptr);
  }

  int epoll_;
  int timer_;
  gpointer grab_ = nullptr;
  GMainContext* context_ = nullptr;
  bool acquired_ = false;
  gint maxPriority_ = 0;
  std::vector<GPollFD> fds_;
  std::vector<int> watched_;
};

}  // namespace

void AttendToTheLoopDuringGames() {
  static TLoopDuringGame companion;
  platform_linux::SetWaitCompanion(&companion);
}

bool InGame() {
  return inGame;
}

}  // namespace forms::gtk
