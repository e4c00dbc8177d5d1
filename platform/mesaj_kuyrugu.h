// The posted messages of a UI thread, for the backends that keep their own queue.
// Windows' rule for the quit message holds: PostQuitMessage only marks it, and
// WM_QUIT comes once the messages posted before and after are gone.
#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "platform/platform.h"

namespace platform {

class MesajKuyrugu {
 public:
  // Any thread.
  void koy(const MSG& m) {
    std::lock_guard<std::mutex> k(m_);
    kuyruk_.push_back(m);
  }

  // Any thread; the last code asked for is the one delivered.
  void cikisIste(int kod) {
    std::lock_guard<std::mutex> k(m_);
    cikis_ = kod;
  }

  // The next message: true with a posted one, false with WM_QUIT (asked for once,
  // delivered once); nullopt when there is nothing.
  std::optional<bool> al(MSG& m) {
    std::lock_guard<std::mutex> k(m_);
    if (!kuyruk_.empty()) {
      m = kuyruk_.front();
      kuyruk_.pop_front();
      return true;
    }
    if (cikis_) {
      m = {0, WM_QUIT, static_cast<uintptr_t>(*cikis_), 0};
      cikis_.reset();
      return false;
    }
    return std::nullopt;
  }

  // Any thread: whether a posted message waits.
  bool bekleyenVar() {
    std::lock_guard<std::mutex> k(m_);
    return !kuyruk_.empty();
  }

 private:
  std::mutex m_;
  std::deque<MSG> kuyruk_;
  std::optional<int> cikis_;
};

}  // namespace platform
