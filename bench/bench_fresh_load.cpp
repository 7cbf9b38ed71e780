// The first load is the one the program does: each run is a process of its own that reads the
// memory file, loads it and answers one line, as the program's start does, so every page the engine
// fills is touched for the first time. It times LoadMemory and the first turn (which waits for the
// load's preparation) and reads the process's resident memory before the load, after the first
// turn and at its peak, and the processor time of all its threads over the load and the turn (which
// a crowded machine inflates less than the wall time).
//
//   bench_fresh_load [--runs=N] [statements ...]     (default: 7 runs of 100000 and 1000000; kUsage)
//
// Each size's personality is generated once and written to a folder under /tmp; the runs read it.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_args.h"
#include "engine_setup.h"
#include "memory_generator.h"
#include "zv/files.h"
#include "zvcore.h"

namespace {

struct Figures {
    double loadMs = 0;
    double firstTurnMs = 0;
    double residentGrowthMB = 0;  // after the first turn
    double peakGrowthMB = 0;
    double textMB = 0;
    double processorMs = 0;  // every thread's, over the load and the first turn
};

double processorMsSoFar() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// VmRSS or VmHWM of this process, in bytes.
double statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) * 1024.0;
    }
    return 0;
}

// Read as the program reads a file: one buffer of the file's size.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// One run, in a fresh process: the engine set up as the program's start sets it up, then the
// memory file read, loaded and asked one line.
int runOnce(const std::string& folder) {
    const std::string related = readWhole(folder + "/p.dt2");
    const std::string weights = readWhole(folder + "/p.dt3");
    const std::string line = readWhole(folder + "/line.txt");
    const std::string trivialWords[3] = {readWhole(folder + "/t1.txt"), readWhole(folder + "/t2.txt"),
                                         readWhole(folder + "/t3.txt")};
    zvbench::setUpEngineAsTheProgram(trivialWords, related, weights);
    Figures f;
    std::string memoryText = readWhole(folder + "/p.mem");
    f.textMB = static_cast<double>(memoryText.size()) / 1e6;
    const double before = statusBytes("VmRSS:");
    const double peakBefore = statusBytes("VmHWM:");
    const double processorBefore = processorMsSoFar();
    const auto start = std::chrono::steady_clock::now();
    LoadMemory(memoryText.c_str());
    const auto loaded = std::chrono::steady_clock::now();
    // The program's copy of the file goes once the engine has it.
    std::string().swap(memoryText);
    char reply[800];
    DeliverMessage(line.c_str());
    GetFinalOutMessage(reply);
    const auto answered = std::chrono::steady_clock::now();
    f.processorMs = processorMsSoFar() - processorBefore;
    f.loadMs = std::chrono::duration<double, std::milli>(loaded - start).count();
    f.firstTurnMs = std::chrono::duration<double, std::milli>(answered - loaded).count();
    f.residentGrowthMB = (statusBytes("VmRSS:") - before) / 1e6;
    f.peakGrowthMB = (statusBytes("VmHWM:") - std::max(before, peakBefore)) / 1e6;
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f\n", f.loadMs, f.firstTurnMs, f.residentGrowthMB, f.peakGrowthMB, f.textMB,
                f.processorMs);
    return 0;
}

std::string writePersonality(std::size_t statements) {
    const std::string folder = "/tmp/zv-bench-fresh-" + std::to_string(statements);
    std::filesystem::create_directories(folder);
    const zvbench::Personality p = zvbench::generatePersonality(statements);
    zv::writeFileAtomic(folder + "/p.mem", p.memory);
    zv::writeFileAtomic(folder + "/p.dt2", p.relatedWords);
    zv::writeFileAtomic(folder + "/p.dt3", p.wordWeights);
    for (int i = 0; i < 3; ++i) zv::writeFileAtomic(folder + "/t" + std::to_string(i + 1) + ".txt", p.trivialWords[i]);
    zv::writeFileAtomic(folder + "/line.txt", p.userLines[0]);
    return folder;
}

bool runChild(const std::string& folder, Figures& f) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl("/proc/self/exe", "bench_fresh_load", "--once", folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(out.c_str(), "%lf %lf %lf %lf %lf %lf", &f.loadMs, &f.firstTurnMs, &f.residentGrowthMB,
                       &f.peakGrowthMB, &f.textMB, &f.processorMs) == 6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* const kUsage =
    "Usage: bench_fresh_load [--runs=N] [STATEMENTS ...]\n"
    "The program's first load of a memory, each run a process of its own: it reads the memory file,\n"
    "calls LoadMemory, lets its copy of the text go and answers one line. Prints for each run the load's\n"
    "time, the first turn's (which waits for the load's preparation), the processor time of all threads,\n"
    "and the resident memory after the first turn and at its peak against the memory text; then the\n"
    "medians and the smallest over the runs.\n"
    "  --runs=N     runs of each size (7)\n"
    "  STATEMENTS   sizes of the generated memories, in statements (100000 1000000)\n"
    "(--once FOLDER is the child run the bench starts itself.)\n";

}  // namespace

int main(int argc, char** argv) {
    zvbench::answerHelp(argc, argv, kUsage);
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) return runOnce(argv[2]);
    int runs = 7;
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = static_cast<int>(zvbench::wholeNumber(argv[i] + 7, "run count"));
        } else {
            sizes.push_back(static_cast<std::size_t>(zvbench::wholeNumber(argv[i], "statement count")));
        }
    }
    if (sizes.empty()) sizes = {100000, 1000000};
    std::printf("%10s %6s %10s %12s %10s %10s %14s %12s\n", "statements", "run", "load ms", "first turn", "together",
                "processor", "resident / text", "peak / text");
    for (std::size_t statements : sizes) {
        const std::string folder = writePersonality(statements);
        std::vector<double> load, turn, together, processor, resident, peak;
        for (int run = 0; run < runs; ++run) {
            Figures f;
            if (!runChild(folder, f)) {
                std::fprintf(stderr, "run %d of %zu statements failed\n", run, statements);
                return 1;
            }
            load.push_back(f.loadMs);
            turn.push_back(f.firstTurnMs);
            together.push_back(f.loadMs + f.firstTurnMs);
            processor.push_back(f.processorMs);
            resident.push_back(f.residentGrowthMB / f.textMB);
            peak.push_back(f.peakGrowthMB / f.textMB);
            std::printf("%10zu %6d %10.1f %12.1f %10.1f %10.1f %9.1f MB %4.2fx %7.1f MB %4.2fx\n", statements, run,
                        f.loadMs, f.firstTurnMs, f.loadMs + f.firstTurnMs, f.processorMs, f.residentGrowthMB,
                        resident.back(), f.peakGrowthMB, peak.back());
        }
        std::printf("%10zu %6s %10.1f %12.1f %10.1f %10.1f %14.2fx %11.2fx\n", statements, "median", median(load),
                    median(turn), median(together), median(processor), median(resident), median(peak));
        std::printf("%10zu %6s %10.1f %12.1f %10.1f %10.1f %14.2fx %11.2fx\n", statements, "min",
                    *std::min_element(load.begin(), load.end()), *std::min_element(turn.begin(), turn.end()),
                    *std::min_element(together.begin(), together.end()),
                    *std::min_element(processor.begin(), processor.end()),
                    *std::min_element(resident.begin(), resident.end()), *std::min_element(peak.begin(), peak.end()));
        std::filesystem::remove_all(folder);
    }
    return 0;
}
