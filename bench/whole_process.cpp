/*
 * Times child processes and prints the results beside their targets. Run forks one command, feeds
 * it input through a pipe and collects its time, peak memory and exit status; BestOfBoth and
 * PairedMedians call it alternately for two commands, so that both meet similar machine
 * conditions. Ratio, AtMost and AtLeast each judge a figure and pass it to Figure, which prints
 * the line and stores it in a shared list. PrintSummary repeats that list, so it belongs after the
 * last figure.
 */
#include "bench/whole_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace bench {

ProcessRun Run(const ProcessSpec& spec) {
  ProcessRun run;
  int input[2];
  if (::pipe(input) != 0) return run;
  auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(input[0], 0);
    ::close(input[0]);
    ::close(input[1]);
    int out = ::open(spec.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::close(out);
    }
    // The output file is opened before this change of directory, so a relative output path starts
    // from the caller's directory, but a relative program path containing a slash starts from the
    // new one.
    if (!spec.directory.empty() && ::chdir(spec.directory.c_str()) != 0) ::_exit(126);
    // putenv keeps the pointer itself; the strings stay alive in the child's copy of spec until
    // exec.
    for (const std::string& setting : spec.environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const std::string& word : spec.argv) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(input[0]);
  ::signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  // Sending all the input before waiting cannot deadlock on output, which is not piped back here.
  // With SIGPIPE ignored, a child that stops reading early makes write fail and ends the loop.
  while (written < spec.input.size()) {
    ssize_t n = ::write(input[1], spec.input.data() + written, spec.input.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::close(input[1]);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.maxResidentKiB = usage.ru_maxrss;
  // A child killed by signal 9 gives 137, as in a shell.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

Pair BestOfBoth(int runs, const ProcessSpec& first, const ProcessSpec& second, void (*before)(void*), void* context) {
  Pair best;
  // Any real run beats this start value; with no runs it remains.
  best.first.seconds = best.second.seconds = 1e9;
  for (int i = 0; i < runs; ++i) {
    for (int which = 0; which < 2; ++which) {
      if (before != nullptr) before(context);
      ProcessRun run = Run(which == 0 ? first : second);
      ProcessRun& kept = which == 0 ? best.first : best.second;
      if (run.seconds < kept.seconds) kept = run;
    }
  }
  return best;
}

namespace {

// The middle one by time (of an even count, the faster of the two in the middle).
ProcessRun MedianRun(std::vector<ProcessRun> runs) {
  std::sort(runs.begin(), runs.end(), [](const ProcessRun& a, const ProcessRun& b) { return a.seconds < b.seconds; });
  return runs[(runs.size() - 1) / 2];
}

}  // namespace

Medians PairedMedians(int runs, const ProcessSpec& first, const ProcessSpec& second, void (*before)(void*),
                      void* context) {
  std::vector<ProcessRun> firsts, seconds;
  std::vector<double> ratios;
  for (int i = 0; i < runs; ++i) {
    if (before != nullptr) before(context);
    firsts.push_back(Run(first));
    if (before != nullptr) before(context);
    seconds.push_back(Run(second));
    // Above 1 means the second command was slower: 3 s after 2 s gives 1.5. The median is taken
    // over these per-pair ratios, so it can differ from the ratio of the two medians.
    ratios.push_back(seconds.back().seconds / firsts.back().seconds);
  }
  Medians medians;
  if (runs < 1) return medians;
  medians.first = MedianRun(firsts);
  medians.second = MedianRun(seconds);
  std::sort(ratios.begin(), ratios.end());
  medians.ratio = ratios[(ratios.size() - 1) / 2];
  return medians;
}

void Line(const std::string& what, double seconds) {
  std::printf("  %-62s %9.1f ms\n", what.c_str(), seconds * 1000);
}

namespace {

std::vector<std::string> summary;

// The caller decides met from the unrounded value, so 1.004 against 1.00 prints as 1.00x yet
// counts as MISSED.
void Figure(const std::string& what, const std::string& figure, const std::string& target, bool met) {
  char line[256];
  std::snprintf(line, sizeof line, "  %-62s %12s (target %s) %s", what.c_str(), figure.c_str(), target.c_str(),
                met ? "met" : "MISSED");
  std::printf("%s\n", line);
  summary.emplace_back(line);
}

std::string Number(double value, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void Ratio(const std::string& what, double ratio, double target) {
  Figure(what, Number(ratio, "%.2fx"), "at most " + Number(target, "%.2fx"), ratio <= target);
}

void AtMost(const std::string& what, double figure, double target, const char* unit) {
  Figure(what, Number(figure, "%.1f ") + unit, "at most " + Number(target, "%.1f ") + unit, figure <= target);
}

void AtLeast(const std::string& what, double figure, double target, const char* unit) {
  Figure(what, Number(figure, "%.1f ") + unit, "at least " + Number(target, "%.1f ") + unit, figure >= target);
}

void PrintSummary() {
  std::printf("\nEvery figure beside its target:\n");
  for (const std::string& line : summary) std::printf("%s\n", line.c_str());
}

}  // namespace bench
