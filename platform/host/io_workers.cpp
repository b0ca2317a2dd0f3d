#include "platform/host/internal/io_workers.h"

#include <signal.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace pc {
namespace {

class Worker {
 public:
  void Submit(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
      if (!started_) Start();
    }
    ready_.notify_one();
  }

 private:
  // Pre: the mutex is held.
  void Start() {
    started_ = true;
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    std::thread(&Worker::Run, this).detach();
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return !jobs_.empty(); });
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool started_ = false;
};

// Never destroyed: a thread may still wait for work when the program ends.
Worker& Reader() {
  static Worker& worker = *new Worker;
  return worker;
}

Worker& Writer() {
  static Worker& worker = *new Worker;
  return worker;
}

// Buffers kept for reuse: enough for the pieces of two files read and one written.
constexpr std::size_t kBuffersKept = 16;

std::mutex buffersMutex;
std::vector<std::unique_ptr<char[]>>& KeptBuffers() {
  static auto& kept = *new std::vector<std::unique_ptr<char[]>>;
  return kept;
}

}  // namespace

std::unique_ptr<char[]> TakePieceBuffer() {
  {
    std::lock_guard<std::mutex> lock(buffersMutex);
    auto& kept = KeptBuffers();
    if (!kept.empty()) {
      std::unique_ptr<char[]> buffer = std::move(kept.back());
      kept.pop_back();
      return buffer;
    }
  }
  return std::make_unique_for_overwrite<char[]>(kPieceBytes);
}

void GiveBackPieceBuffer(std::unique_ptr<char[]> buffer) {
  if (!buffer) return;
  std::lock_guard<std::mutex> lock(buffersMutex);
  if (KeptBuffers().size() < kBuffersKept) KeptBuffers().push_back(std::move(buffer));
}

void ReadInBackground(std::function<void()> job) { Reader().Submit(std::move(job)); }

void WriteInBackground(std::function<void()> job) { Writer().Submit(std::move(job)); }

}  // namespace pc
