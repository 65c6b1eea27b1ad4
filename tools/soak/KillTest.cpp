#include "tools/soak/KillTest.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/GameEvents.h"
#include "core/SaveSystem.h"
#include "platform/DataDirectory.h"
#include "tools/soak/Life.h"

namespace soak {
namespace fs = std::filesystem;
namespace {

// Money in cents for counter k, and the energy that goes with it: both change at every save.
float MoneyFor(int64_t k) {
    return static_cast<float>(k) / 100.0f;
}
int EnergyFor(int64_t k) {
    return static_cast<int>(k % 5);
}

int CountTemporaryFiles(const fs::path& dir) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (engine::DataDirectory::IsOwnTemporaryName(e.path().filename().string()))
            ++n;
    return n;
}

// Moves the temporary files' times back, as if the next start came a few minutes later.
void AgeTemporaryFiles(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (engine::DataDirectory::IsOwnTemporaryName(e.path().filename().string()))
            fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::minutes(5), ec);
}

// The child: start the game, report what it loaded and how many temporary files it found after its
// start-up, then save for ever. Messages are int64 values: first the loaded counter, then the stray
// temporary files, then each finished save's counter.
[[noreturn]] void Child(const KillTestOptions& o, int round, int out) {
    LifeStart start;
    start.seed = o.seed * 7919u + static_cast<unsigned>(round);
    start.contentDir = o.contentDir;
    Life life(o.dataDir, start);
    if (!life.built())
        ::_exit(3);
    life.Frame();  // the save is loaded and applied in the first frame
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        ::_exit(3);
    int64_t k = static_cast<int64_t>(std::lround(hub->Money() * 100.0f));
    const int64_t stray = CountTemporaryFiles(o.dataDir);
    if (::write(out, &k, sizeof k) != sizeof k || ::write(out, &stray, sizeof stray) != sizeof stray)
        ::_exit(4);
    for (;;) {
        ++k;
        hub->SetMoney(MoneyFor(k));
        hub->energy = EnergyFor(k);
        app::ReplayEvent lost;
        lost.kind = app::ReplayEvent::Kind::Focus;
        lost.focus = false;
        life.Queue(lost);
        life.Frame();
        if (::write(out, &k, sizeof k) != sizeof k)
            ::_exit(4);
    }
}

bool ReadValue(int fd, int64_t& v, int timeoutMs) {
    size_t got = 0;
    auto* p = reinterpret_cast<char*>(&v);
    while (got < sizeof v) {
        pollfd pfd{fd, POLLIN, 0};
        const int r = ::poll(&pfd, 1, timeoutMs);
        if (r <= 0)
            return false;
        const ssize_t n = ::read(fd, p + got, sizeof v - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

KillTestReport RunKillTest(const KillTestOptions& o) {
    KillTestReport report;
    std::mt19937 rng(o.seed);
    std::error_code dirError;
    fs::create_directories(o.dataDir, dirError);
    if (dirError) {
        report.failure = "cannot make the data folder " + o.dataDir + ": " + dirError.message();
        return report;
    }
    const fs::path save = fs::path(o.dataDir) / "player.dat";
    int64_t lastReported = -1;  // the counter of the last save a child said was finished
    for (int round = 0; round < o.kills && report.failure.empty(); ++round) {
        AgeTemporaryFiles(o.dataDir);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            report.failure = "cannot make a pipe";
            break;
        }
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            Child(o, round, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        const auto fail = [&](const std::string& why) {
            report.failure = "kill " + std::to_string(round + 1) + ": " + why;
        };
        int64_t loaded = 0, stray = 0;
        if (!ReadValue(pipeFds[0], loaded, 60000) || !ReadValue(pipeFds[0], stray, 60000)) {
            fail("the game did not start");
        } else if (lastReported >= 0 && loaded != lastReported && loaded != lastReported + 1) {
            fail("the game started with the save of counter " + std::to_string(loaded) +
                 ", but the last save finished was " + std::to_string(lastReported) +
                 " (or the one after it)");
        } else if (stray != 0) {
            fail(std::to_string(stray) +
                 " stale temporary file(s) left in the data directory after the start");
        } else {
            // Before the first save there is no file, and what the game started with is no save.
            if (lastReported >= 0)
                lastReported = loaded;
            // Let it save a random number of times, then kill it somewhere in the next saves.
            const int saves = std::uniform_int_distribution<int>(0, 12)(rng);
            bool ok = true;
            for (int i = 0; i < saves && ok; ++i) {
                int64_t k = 0;
                ok = ReadValue(pipeFds[0], k, 60000);
                if (ok) {
                    lastReported = k;
                    ++report.savesFinished;
                }
            }
            if (!ok)
                fail("the game stopped reporting its saves");
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Saves finished before the kill but not reported yet.
        int64_t k = 0;
        while (ReadValue(pipeFds[0], k, 0)) {
            lastReported = k;
            ++report.savesFinished;
        }
        ::close(pipeFds[0]);
        if (!report.failure.empty())
            break;
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            fail("the game ended by itself (status " + std::to_string(status) + ") before the kill");
            break;
        }
        ++report.kills;
        if (CountTemporaryFiles(o.dataDir) > 0)
            ++report.duringSave;

        // The file: whole, and the last finished save or the one that was under way.
        if (lastReported < 0)
            continue;  // nothing was ever saved yet
        LoadResult r = SaveSystem::ReadRecord(save.string());
        if (!r.record) {
            fail("the save does not read back: " + r.error.value_or("no record"));
            break;
        }
        const int64_t cents = static_cast<int64_t>(std::lround(r.record->playerMoney * 100.0f));
        if (cents != lastReported && cents != lastReported + 1) {
            fail("the save holds counter " + std::to_string(cents) + ", the last finished save was " +
                 std::to_string(lastReported));
            break;
        }
        if (r.record->playerEnergy != EnergyFor(cents)) {
            fail("the save of counter " + std::to_string(cents) + " has energy " +
                 std::to_string(r.record->playerEnergy) + " where that save wrote " +
                 std::to_string(EnergyFor(cents)) + ": parts of two saves");
            break;
        }
        lastReported = cents;
    }
    return report;
}

}  // namespace soak
