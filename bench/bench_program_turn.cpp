// The program's whole turn, from the line Return took to the reply shown, without the window system,
// beside the engine's own turn, at 1, 10 and 100 times the bundled memory; and the personality's
// save (what the autosave does every few minutes) at the same sizes. bench/README.md records the
// figures.
//
//   bench_program_turn [--benchmark_filter=...]
//
// Each size starts from a copy of the bundled data folder whose memory is the bundled one repeated,
// with the real engine (libzvcore.so of this build), so what grows with the memory shows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmark_main.h"
#include "chat/chat_services.h"
#include "chat/chat_turn.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "platform/engine.h"
#include "platform/messagebox.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "zv/files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarker = "$MEMORY DISPATCH VERSION 3.07";

const std::vector<std::string> kLines = {
    "I like music",         "what is your favourite food", "tell me about the weather", "do you have a family",
    "I went to the beach",  "books are great",             "my cat is sleeping",        "what do you dream about",
    "let us talk about travel", "I am tired today"};

std::string bundled(const std::string& relative) {
    std::string text;
    if (!zv::readWholeFile(std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/" + relative, text)) std::abort();
    return text;
}

// The bundled memory's statements `times` over, ended as a memory file ends.
std::string repeatedMemory(int times) {
    const std::string file = bundled("Personalities/Zuva.mem");
    std::string body = file.substr(0, file.rfind(kMarker));
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n')) body.pop_back();
    body += "\r\n\r\n";
    std::string memory;
    memory.reserve(body.size() * static_cast<std::size_t>(times) + 64);
    for (int i = 0; i < times; ++i) memory += body;
    return memory + "\r\n" + kMarker + "\r\n\r\n\r\n";
}

// A message the program would show ends the bench: its figures would not be the program's.
class FailingPresenter : public zv::MessagePresenter {
public:
    zv::MessageResult present(const zv::MessageRequest& request) override {
        std::fprintf(stderr, "The program said: %s\n", request.text.c_str());
        std::exit(1);
    }
};

class BenchServices : public zv::chat::ChatServices {
public:
    zv::Engine& engine() override { return zv::engine(); }
    int secondsSinceMidnight() override { return 10 * 3600; }
    double randomUnit() override { return 0.5; }
    void messageBox(const std::string&) override {}
    void pumpMessages() override {}
};

// The screen a turn talks to: nothing drawn, the reply shown at once.
class BenchScreen : public zv::chat::ChatScreen {
public:
    zv::chat::ChatTurn* turn = nullptr;
    std::string inputText(zv::chat::InputBox) override { return {}; }
    void refuseLine(zv::chat::InputBox, const std::string&) override {}
    void focusInputBox() override {}
    bool mainWindowVisible() override { return true; }
    bool chatWindowVisible() override { return false; }
    bool optionsVisible() override { return false; }
    void setSendTimer(zv::chat::InputBox, bool) override {}
    void setResponseTimer(bool) override {}
    void setIdleTalkTimer(bool) override {}
    void setIdleSendTimer(bool) override {}
    void stopGreetingTimer() override {}
    void showThinking(bool) override {}
    void showIdleTalkPaused(bool) override {}
    void showRelevance(const std::string&) override {}
    void chatLogChanged() override {}
    void replaceLinesChanged() override {}
    void openReplaceWindow() override {}
    void closeReplaceWindow() override {}
    void showDone() override {}
    void userNameEntered(const std::string&) override {}
    void speakReply(const zv::chat::ReplyShown& onShown) override {
        if (onShown) onShown(turn->conversation().currentReply, zv::Speaker::Character);
    }
};

// A data folder with the bundled personality at `times` its memory, loaded into the engine as the
// program's start loads it.
class LoadedPersonality {
public:
    explicit LoadedPersonality(int times) : folder_(fs::temp_directory_path() / ("zv-bench-turn-" + std::to_string(times))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy(fs::path(ZV_BUNDLED_DATA_DIR) / "Zuva4Std", folder_, fs::copy_options::recursive);
        auto& program = zv::programState();
        program.dataFolder = folder_.string() + "/";
        const std::string settings = bundled("Data/Settings.dat");
        zv::readSettingsInto(settings, program, folder_.string() + "/");
        program.dataFolder = folder_.string() + "/";
        program.settingsText = settings;
        program.personalityName = "Zuva";
        program.userName = "Sam";
        program.engineInUse = true;
        zv::setEngine(nullptr);
        zv::engine().LoadZuvaSettings(settings.c_str());
        std::string memory = repeatedMemory(times);
        zv::personalityTexts() = {};
        zv::usePersonalityMemory(memory);
    }
    ~LoadedPersonality() { fs::remove_all(folder_); }

private:
    fs::path folder_;
};

int timesOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// From the line Return took to the reply shown: the send step's two ticks, the rules, the engine,
// the reply shown and logged, and the turn's end.
void BM_ProgramTurn(benchmark::State& state) {
    LoadedPersonality personality(timesOf(state));
    BenchServices services;
    BenchScreen screen;
    zv::chat::ChatTurn turn(zv::programState(), zv::personalityTexts(), services, screen);
    screen.turn = &turn;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& line = kLines[next++ % kLines.size()];
        turn.onLineEntered(zv::chat::InputBox::Main, line);
        turn.onSendTick(zv::chat::InputBox::Main);
        turn.onSendTick(zv::chat::InputBox::Main);
        benchmark::DoNotOptimize(turn.conversation().currentReply);
    }
    // Her last reply, to show that the turns reached the engine.
    state.SetLabel(turn.conversation().currentReply.substr(0, 40));
}
BENCHMARK(BM_ProgramTurn)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(30);

// The engine's own turn on the same lines: the line delivered and the reply taken.
void BM_EngineTurn(benchmark::State& state) {
    LoadedPersonality personality(timesOf(state));
    zv::Engine& engine = zv::engine();
    engine.LearningEnable();
    std::vector<char> reply(zv::chat::kReplyBufferSize, '\0');
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string line = kLines[next++ % kLines.size()] + ".";
        engine.DeliverMessage(line.c_str());
        engine.GetFinalOutMessage(reply.data());
        benchmark::DoNotOptimize(reply.data());
    }
}
BENCHMARK(BM_EngineTurn)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(30);

// The personality saved after a turn, as the autosave saves it: the memory taken from the engine and
// every file written.
void BM_PersonalitySave(benchmark::State& state) {
    LoadedPersonality personality(timesOf(state));
    zv::Engine& engine = zv::engine();
    engine.LearningEnable();
    std::vector<char> reply(zv::chat::kReplyBufferSize, '\0');
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string line = kLines[next++ % kLines.size()] + ".";
        engine.DeliverMessage(line.c_str());
        engine.GetFinalOutMessage(reply.data());
        zv::memoryCopyFollowsEngine(zv::personalityTexts());
        state.ResumeTiming();
        zv::savePersonality();
    }
}
BENCHMARK(BM_PersonalitySave)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);

const char* const kUsage =
    "Usage: bench_program_turn [--benchmark_filter=REGEX] [--benchmark_repetitions=N] [other options below]\n"
    "The program's turn and the personality's save at 1, 10 and 100 times the bundled memory (the\n"
    "number after a benchmark's name), with the real engine of this build and no window system:\n"
    "  BM_ProgramTurn/N      a typed line to the reply shown: rules, engine exchange, the turn's end\n"
    "  BM_EngineTurn/N       the engine's own turn on the same memory\n"
    "  BM_PersonalitySave/N  the save the autosave makes: texts fetched, three files written\n";

}  // namespace

int main(int argc, char** argv) {
    if (zvbench::asksForHelp(argc, argv)) return zvbench::benchmarkMain(argc, argv, kUsage);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    FailingPresenter presenter;
    zv::setMessagePresenter(&presenter);
    return zvbench::benchmarkMain(argc, argv, kUsage);
}
