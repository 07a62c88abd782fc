// A thread of its own for work that may block, such as a write to a slow or full disk, so that the
// message loop never waits for it: jobs run one at a time, in the order they were posted.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kerovan::platform {

class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();  // as Finish
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Queues a job; it must not throw. Ignored once Finish has been called.
  void Post(std::function<void()> job);
  // Runs every job posted so far, then ends the thread; returns when it has ended.
  void Finish();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool finishing_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace kerovan::platform
