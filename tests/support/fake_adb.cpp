// A stand-in for Android's adb, for tests. It never runs anything it is given: every answer is
// read from a scenario folder, and every call is written down.
//
// The scenario folder is named in the file "fake-adb-scenario" beside the executable (so each
// test's copy has its own). In it, for each kind of call ("version", "devices" for
// `devices -l`, "shell" for `-s SERIAL shell ...`):
//   <kind>.out, <kind>.err   printed as they are on standard output and standard error
//   <kind>.exit              the exit code (0 when missing)
//   <kind>.wait_ms           milliseconds to wait before answering (to outlive a time limit)
// A kind whose files are all missing answers nothing and exits 0; "version" prints a version.
// Every call appends its arguments, each followed by a NUL byte, then a record separator (0x1E),
// to calls.log,
// and a shell call also writes them alone to shell.args and its process id to shell.pid.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file, bool* found = nullptr)
{
    std::ifstream in(file, std::ios::binary);
    if (found)
        *found = bool(in);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void appendFile(const fs::path& file, const std::string& bytes, bool truncate = false)
{
    std::ofstream out(file, std::ios::binary | (truncate ? std::ios::trunc : std::ios::app));
    out << bytes;
}

fs::path ownFolder(const char* argv0)
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.parent_path();
    return fs::absolute(argv0).parent_path();
}

int answer(const fs::path& scenario, const std::string& kind, const std::string& fallbackOut)
{
    bool hasOut = false;
    std::string out = readFile(scenario / (kind + ".out"), &hasOut);
    if (!hasOut)
        out = fallbackOut;
    const std::string err = readFile(scenario / (kind + ".err"));
    const std::string wait = readFile(scenario / (kind + ".wait_ms"));
    const std::string exitText = readFile(scenario / (kind + ".exit"));
    if (!wait.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(wait)));
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    return exitText.empty() ? 0 : std::stoi(exitText);
}

} // namespace

int main(int argc, char* argv[])
{
    const fs::path folder = ownFolder(argv[0]);
    std::string scenarioText = readFile(folder / "fake-adb-scenario");
    while (!scenarioText.empty() && (scenarioText.back() == '\n' || scenarioText.back() == '\r'))
        scenarioText.pop_back();
    if (scenarioText.empty()) {
        std::fputs("fake adb: no fake-adb-scenario beside the program\n", stderr);
        return 3;
    }
    const fs::path scenario(scenarioText);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string logged;
    for (const std::string& arg : args) {
        logged += arg;
        logged += '\0';
    }
    appendFile(scenario / "calls.log", logged + '\x1e');

    if (args.size() == 1 && args[0] == "version")
        return answer(scenario, "version", "Android Debug Bridge version 1.0.41\nVersion 35.0.2-fake\n");
    if (args.size() == 2 && args[0] == "devices" && args[1] == "-l")
        return answer(scenario, "devices", "List of devices attached\r\n\r\n");
    if (args.size() >= 4 && args[0] == "-s" && args[2] == "shell") {
        appendFile(scenario / "shell.args", logged, true);
        appendFile(scenario / "shell.pid", std::to_string(getpid()), true);
        return answer(scenario, "shell", "");
    }
    std::fputs("fake adb: unknown command\n", stderr);
    return 1;
}
