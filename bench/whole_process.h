// Whole programs run as a user runs them, for the benches: fork and exec, standard input from a
// pipe that holds the keys (closed after them), standard output to a file such as /dev/null,
// the wall time until the program has ended and the most memory it held.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  double seconds = 0;
  long maxResidentKiB = 0;
  int status = -1;  // the exit status, or 128 + the signal that ended it
};

struct ProcessSpec {
  std::vector<std::string> argv;         // argv[0] is the program's path
  std::vector<std::string> environment;  // NAME=VALUE settings on top of the bench's own
  std::string directory;                 // where it starts
  std::string input;                     // written to its standard input, which is then closed
  std::string output = "/dev/null";      // its standard output and error
};

ProcessRun Run(const ProcessSpec& spec);

// The fastest of `runs` runs of each of two programs, run by turns, so that a machine busy for a
// while slows both alike; `before` runs before every run of either (outside the time).
struct Pair {
  ProcessRun first, second;
};
Pair BestOfBoth(int runs, const ProcessSpec& first, const ProcessSpec& second, void (*before)(void*) = nullptr,
                void* context = nullptr);

// Runs of each of two programs by turns, `runs` pairs of them: the median run of each, and the
// median over the pairs of the second's time divided by the first's, which a machine busy for a
// while changes least. `before` runs before every run of either (outside the time).
struct Medians {
  ProcessRun first, second;
  double ratio = 0;
};
Medians PairedMedians(int runs, const ProcessSpec& first, const ProcessSpec& second, void (*before)(void*) = nullptr,
                      void* context = nullptr);

// One line of a figure, and one of a ratio beside its target ("MISSED" where it is not met).
void Line(const std::string& what, double seconds);
void Ratio(const std::string& what, double ratio, double target);
// A figure that must stay under its target, in any unit.
void AtMost(const std::string& what, double figure, double target, const char* unit);
// A figure that must reach its target, in any unit.
void AtLeast(const std::string& what, double figure, double target, const char* unit);
// Every figure given to Ratio, AtMost and AtLeast again, beside its target, as the last lines.
void PrintSummary();

}  // namespace bench
