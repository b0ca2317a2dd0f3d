#include "platform/host/internal/io_workers.h"

#include <pthread.h>
#include <signal.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <new>

namespace pc {
namespace {

// Jobs that may wait for one thread; more are refused rather than stored where memory could
// run out.
constexpr std::size_t kJobsWaiting = 32;

class Worker {
 public:
  bool Submit(BackgroundJob job) {
    if (TheBackgroundFaults().refuseJobs) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (waiting_ == kJobsWaiting) return false;
      if (!started_ && !Start()) return false;
      jobs_[(first_ + waiting_) % kJobsWaiting] = job;
      ++waiting_;
    }
    ready_.notify_one();
    return true;
  }

 private:
  // Pre: the mutex is held. False when the system gives no thread; the next job tries again.
  bool Start() {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    pthread_t thread;
    int error = pthread_create(&thread, nullptr, &Worker::Main, this);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (error != 0) return false;
    pthread_detach(thread);
    started_ = true;
    return true;
  }

  static void* Main(void* worker) {
    static_cast<Worker*>(worker)->Run();
    return nullptr;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return waiting_ > 0; });
      BackgroundJob job = jobs_[first_];
      first_ = (first_ + 1) % kJobsWaiting;
      --waiting_;
      lock.unlock();
      job.run(job.context);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::array<BackgroundJob, kJobsWaiting> jobs_{};
  std::size_t first_ = 0;
  std::size_t waiting_ = 0;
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

Worker& ReadDigester() {
  static Worker& worker = *new Worker;
  return worker;
}

Worker& ReadBackDigester() {
  static Worker& worker = *new Worker;
  return worker;
}

// Buffers kept for reuse: enough for the pieces of a verified copy, read ahead, written behind
// and read back, and of a file read beside it.
constexpr std::size_t kBuffersKept = 32;

struct KeptBuffers {
  std::mutex mutex;
  std::array<std::unique_ptr<char[]>, kBuffersKept> buffers;
  std::size_t count = 0;
};

KeptBuffers& Kept() {
  static KeptBuffers& kept = *new KeptBuffers;
  return kept;
}

// Whether the tests let one more buffer be had.
bool BufferAllowed() {
  std::atomic<int>& left = TheBackgroundFaults().buffersLeft;
  for (int now = left.load(); now >= 0;)
    if (now == 0 || left.compare_exchange_weak(now, now - 1)) return now > 0;
  return true;
}

}  // namespace

BackgroundFaults& TheBackgroundFaults() {
  static BackgroundFaults& faults = *new BackgroundFaults;
  return faults;
}

std::unique_ptr<char[]> TakePieceBuffer() {
  if (!BufferAllowed()) return nullptr;
  {
    KeptBuffers& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.count > 0) return std::move(kept.buffers[--kept.count]);
  }
  return std::unique_ptr<char[]>(new (std::nothrow) char[kPieceBytes]);
}

void GiveBackPieceBuffer(std::unique_ptr<char[]> buffer) {
  if (!buffer) return;
  KeptBuffers& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  if (kept.count < kBuffersKept) kept.buffers[kept.count++] = std::move(buffer);
}

bool ReadInBackground(BackgroundJob job) { return Reader().Submit(job); }

bool WriteInBackground(BackgroundJob job) { return Writer().Submit(job); }

bool DigestReadInBackground(BackgroundJob job) { return ReadDigester().Submit(job); }

bool DigestReadBackInBackground(BackgroundJob job) { return ReadBackDigester().Submit(job); }

}  // namespace pc
