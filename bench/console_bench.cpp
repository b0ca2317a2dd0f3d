// FENOX's console output against the host's tools, as a user runs them: whole processes,
// started with DOS_DRIVES over a temporary directory, their output to /dev/null and to a pipe
// that this program reads. V of a 16 MiB text file against tr -cd '\11\12\15\40-\176' (a
// filter that looks at every byte) on the same bytes, H of 4 MiB against od -A x -t x1z; each
// figure the median of seven runs, the two sides run by turns. And the write calls FENOX makes
// for its output, from /proc/<pid>/io, against one per 4 KiB of output plus one per key read.
// FENOX's keys come from a pipe that holds the command and then ends, so that the command runs
// to its end and the end of input then ends FENOX. Prints its figures; it is not a test.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kViewBytes = 16u << 20;
constexpr std::size_t kDumpBytes = 4u << 20;
constexpr int kRuns = 7;
constexpr double kBytesPerWrite = 4096;
constexpr double kMebibyte = 1 << 20;

enum class Output { kDevNull, kPipe };

struct Finished {
  double seconds = 0;
  std::size_t outputBytes = 0;  // counted only for a pipe
  long writeCalls = 0;
};

std::string TemporaryDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/console_bench.XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return pattern;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// Lines of words of printable ASCII with CR LF ends, and now and then a tab.
std::string TextFile(std::size_t size) {
  std::mt19937 random(7);
  std::string text;
  text.reserve(size);
  while (text.size() < size) {
    std::size_t line = 20 + random() % 100;
    for (std::size_t i = 0; i < line; ++i) {
      unsigned pick = random() % 40;
      text.push_back(pick < 6 ? ' ' : pick == 6 ? '\t' : static_cast<char>('!' + random() % 94));
    }
    text += "\r\n";
  }
  text.resize(size);
  return text;
}

std::string RandomBytes(std::size_t size) {
  std::mt19937 random(11);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The write calls of an ended process not yet reaped.
long WriteCallsOf(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string word;
  long count = -1;
  while (io >> word)
    if (word == "syscw:") io >> count;
  return count;
}

// Runs `argv` with `input` as standard input (a file to open, or the bytes of a pipe that then
// ends) and its output where `output` says, in `directory` with `environment` added; waits for
// its end, reading a pipe to its end.
Finished Run(const std::vector<std::string>& argv, const std::string& inputFile, const std::string& inputBytes,
             Output output, const std::string& directory, const std::vector<std::string>& environment) {
  int keys[2] = {-1, -1};
  int out[2] = {-1, -1};
  if (inputFile.empty() && ::pipe(keys) != 0) std::exit(1);
  if (output == Output::kPipe && ::pipe(out) != 0) std::exit(1);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = inputFile.empty() ? keys[0] : ::open(inputFile.c_str(), O_RDONLY);
    ::dup2(in, 0);
    int to = output == Output::kPipe ? out[1] : ::open("/dev/null", O_WRONLY);
    ::dup2(to, 1);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    for (int fd : {keys[0], keys[1], out[0], out[1]})
      if (fd > 2) ::close(fd);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  Finished finished;
  if (inputFile.empty()) {
    ::close(keys[0]);
    if (::write(keys[1], inputBytes.data(), inputBytes.size()) != static_cast<ssize_t>(inputBytes.size())) std::exit(1);
    ::close(keys[1]);
  }
  if (output == Output::kPipe) {
    ::close(out[1]);
    static char sink[1 << 16];
    for (ssize_t got; (got = ::read(out[0], sink, sizeof sink)) > 0;) finished.outputBytes += static_cast<std::size_t>(got);
    ::close(out[0]);
  }
  siginfo_t info{};
  ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  finished.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  finished.writeCalls = WriteCallsOf(pid);
  ::waitpid(pid, nullptr, 0);
  return finished;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Side {
  std::vector<double> seconds;
  Finished last;
};

// Both sides `kRuns` times by turns.
void ByTurns(Side& fenox, const std::function<Finished()>& runFenox, Side& tool, const std::function<Finished()>& runTool) {
  for (int i = 0; i < kRuns; ++i) {
    fenox.last = runFenox();
    fenox.seconds.push_back(fenox.last.seconds);
    tool.last = runTool();
    tool.seconds.push_back(tool.last.seconds);
  }
}

struct Figure {
  std::string what;
  double value;
  double target;
  bool atLeast;  // the value must reach the target; otherwise stay at or below it
  const char* unit;
};

void PrintFigure(const Figure& f) {
  bool met = f.atLeast ? f.value >= f.target : f.value <= f.target;
  std::printf("  %-56s %10.2f%s (target %s %.2f%s) %s\n", f.what.c_str(), f.value, f.unit,
              f.atLeast ? "at least" : "at most", f.target, f.unit, met ? "met" : "MISSED");
}

}  // namespace

int main() {
  const std::string fenox = FENOX_PROGRAM;
  const std::string root = TemporaryDirectory();
  const std::string viewDirectory = root + "/view", dumpDirectory = root + "/dump";
  ::mkdir(viewDirectory.c_str(), 0755);
  ::mkdir(dumpDirectory.c_str(), 0755);
  const std::string textFile = viewDirectory + "/text.txt", dumpFile = dumpDirectory + "/dump.bin";
  WriteFile(textFile, TextFile(kViewBytes));
  WriteFile(dumpFile, RandomBytes(kDumpBytes));
  std::printf("console_bench: files in %s, FENOX %s, medians of %d runs\n", root.c_str(), fenox.c_str(), kRuns);

  std::vector<Figure> figures;
  struct Job {
    const char* name;
    const std::string& directory;
    const std::string& file;
    std::size_t bytes;
    const char* key;
    std::vector<std::string> tool;
    const char* toolName;
    double target;
  };
  const Job jobs[] = {
      {"V", viewDirectory, textFile, kViewBytes, "v", {"tr", "-cd", "\\11\\12\\15\\40-\\176"}, "tr -cd", 0.5},
      {"H", dumpDirectory, dumpFile, kDumpBytes, "h", {"od", "-A", "x", "-t", "x1z", dumpFile}, "od -A x -t x1z", 1.0},
  };
  for (const Job& job : jobs) {
    const std::vector<std::string> environment = {"DOS_DRIVES=C=" + job.directory,
                                                  "DOS_PRINTER=" + root + "/printer.txt"};
    const bool toolReadsStdin = std::string(job.toolName) == "tr -cd";
    for (Output output : {Output::kDevNull, Output::kPipe}) {
      const char* where = output == Output::kDevNull ? "/dev/null" : "a pipe";
      Side fenoxSide, toolSide;
      ByTurns(
          fenoxSide, [&] { return Run({fenox, "-?"}, "", job.key, output, job.directory, environment); }, toolSide,
          [&] { return Run(job.tool, toolReadsStdin ? job.file : "", "", output, job.directory, {}); });
      const double fenoxSeconds = Median(fenoxSide.seconds), toolSeconds = Median(toolSide.seconds);
      const double mebibytes = static_cast<double>(job.bytes) / kMebibyte;
      std::printf("\n%s of %.0f MiB, output to %s\n", job.name, mebibytes, where);
      std::printf("  %-56s %10.1f ms  %8.0f MiB/s\n", (std::string("FENOX ") + job.name).c_str(), fenoxSeconds * 1000,
                  mebibytes / fenoxSeconds);
      std::printf("  %-56s %10.1f ms  %8.0f MiB/s\n", job.toolName, toolSeconds * 1000, mebibytes / toolSeconds);
      figures.push_back({std::string(job.name) + " to " + where + ": FENOX's throughput / " + job.toolName + "'s",
                         toolSeconds / fenoxSeconds, job.target, true, "x"});
      if (output == Output::kPipe) {
        // Two key reads: the command, and the one that meets the end of input.
        const double outputMebibytes = static_cast<double>(fenoxSide.last.outputBytes) / kMebibyte;
        const double allowed = static_cast<double>(fenoxSide.last.outputBytes) / kBytesPerWrite + 2;
        std::printf("  %-56s %10ld calls for %.1f MiB of output\n", "FENOX's writes", fenoxSide.last.writeCalls,
                    outputMebibytes);
        figures.push_back({std::string(job.name) + ": write calls per MiB of output", fenoxSide.last.writeCalls / outputMebibytes,
                           allowed / outputMebibytes, false, ""});
      }
    }
  }

  std::printf("\nFigures\n");
  for (const Figure& figure : figures) PrintFigure(figure);
  std::string remove = "rm -rf '" + root + "'";
  if (std::system(remove.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", root.c_str());
  return 0;
}
