// The JSON-lines driver of zenira-uzak: events go out on standard output one per
// line; answers and commands come in on standard input one per line.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "platform/scripted/betikli.h"

namespace betikli {

class Surucu {
 public:
  // Starts reading standard input on a thread of its own. Made once, never freed:
  // the reader may still be blocked on input when the process ends.
  static Surucu& baslat();

  // The handler for Betikli.
  json isle(const json& olay, Tur tur);

  // Writes one event line.
  void yaz(const json& olay);

  // Waits for the next command line (one without an id); nullopt when the
  // driver closed its input.
  std::optional<json> komutBekle();

  // A command that has already arrived, without waiting.
  std::optional<json> komutAl();

  // Wakes a waiting komutBekle without a command (for work posted by the
  // program's own threads).
  void uyandir();

  // Whether the driver has closed its input.
  bool bitti();

 private:
  Surucu() = default;
  void oku();

  std::mutex yazKilidi_;
  std::mutex m_;
  std::condition_variable cv_;
  std::map<long long, json> yanitlar_;
  std::set<long long> bekleyenler_;  // questions asked and not yet answered
  std::deque<json> komutlar_;
  long long sonId_ = 0;
  bool bitti_ = false;
  bool uyandirildi_ = false;
};

}  // namespace betikli
