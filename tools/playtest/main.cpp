// haggle-playtest: the model player over a range of seeds, each from a first launch, and the
// progression table of what they reached. Seeds run in parallel, one process each (the game's hubs
// are one per process). See tools/playtest/README.md.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/Log.h"
#include "tools/playtest/Playtest.h"
#include "tools/soak/Args.h"

namespace {

using soak::Number;

constexpr const char* kUsage =
    "usage: haggle-playtest [--seeds COUNT] [--seed FIRST] [--minutes M] [--jobs J]\n"
    "                       [--content DIR] [--json FILE]\n"
    "Plays the model player on seeds FIRST .. FIRST+COUNT-1 (default 1 .. 20) for M minutes of play\n"
    "each (default 180), J seeds at a time (default 4), from a first launch on a fresh data folder,\n"
    "and prints the progression table (markdown). --json writes every seed's figures.\n";

// Takes a copy because it sorts. Infinity is allowed and sorts last, but NaN must be kept out by
// the caller, as it has no place in the order. With an even count and one infinite middle value
// the result is infinite too.
double Median(std::vector<double> v) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Minutes, or "never" for a seed that did not get there (sorted as later than any time).
std::string Minutes(double seconds) {
    // Written as a negated comparison so that NaN, the median of an empty list, is caught along
    // with -1. 90 seconds give "1.5".
    if (!(seconds >= 0) || std::isinf(seconds))
        return "never";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", seconds / 60);
    return buf;
}

// Keeps seeds that did not get there in the median at the late end. For 300, 600 and -1 the median
// is 600; left as -1, the third would sort first and pull it down to 300.
double NeverLast(double seconds) {
    return seconds < 0 ? INFINITY : seconds;
}

std::string Fixed(double v, int decimals) {
    // NaN stands for "no figure" throughout the table and prints as a dash.
    if (std::isnan(v))
        return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Prints a row per seed while gathering the columns for the summary row. Header, seed rows and
// summary row must keep the same number and order of columns.
void PrintTable(const std::vector<playtest::SeedResult>& results, double minutes) {
    std::printf(
        "| seed | first purchase | level 2 | level 3 | $/min L1 | $/min L2 | $/min L3 | deals/offer | "
        "unwinnable L1 | L2 | L3 | longest stuck | stands met (lanes 0/1/2) | reopened |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::vector<double> first, l2, l3, stuck, perMin[3], dealRate;
    int sales[3] = {}, unwinnable[3] = {}, met[3] = {}, placed[3] = {}, reopened = 0, stuckSeeds = 0;
    for (const playtest::SeedResult& r : results) {
        std::string perLevel[3];
        for (int l = 0; l < 3; ++l) {
            const double m = r.secondsOnLevel[static_cast<size_t>(l)] / 60;
            // A level played for a minute or less gets no rate: 20 earned in 30 seconds would read
            // as 40 a minute and distort the median. Its sales and stands still go into the
            // totals.
            const double rate = m > 1 ? r.earnedOnLevel[static_cast<size_t>(l)] / m : NAN;
            perLevel[l] = Fixed(rate, 2);
            if (!std::isnan(rate))
                perMin[l].push_back(rate);
            sales[l] += r.sales[static_cast<size_t>(l)];
            unwinnable[l] += r.unwinnable[static_cast<size_t>(l)];
            met[l] += r.standsMet[static_cast<size_t>(l)];
            placed[l] += r.standsPlaced[static_cast<size_t>(l)];
        }
        // A seed that priced nothing has no rate, rather than a rate of 0, and is left out of the
        // median.
        const double rate = r.pricedOffers ? static_cast<double>(r.deals) / r.pricedOffers : NAN;
        if (!std::isnan(rate))
            dealRate.push_back(rate);
        auto share = [&](int l) {
            const int s = r.sales[static_cast<size_t>(l)];
            return s ? std::to_string(r.unwinnable[static_cast<size_t>(l)]) + "/" + std::to_string(s)
                     : std::string("-");
        };
        // The c_str() pointers refer to temporaries that live until the printf call is finished. A
        // seed's error text goes after the last bar, outside the columns.
        std::printf("| %llu | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %d/%d/%d | %d |%s\n",
                    static_cast<unsigned long long>(r.seed), Minutes(r.firstPurchase).c_str(),
                    Minutes(r.level2).c_str(), Minutes(r.level3).c_str(), perLevel[0].c_str(),
                    perLevel[1].c_str(), perLevel[2].c_str(), Fixed(rate, 2).c_str(), share(0).c_str(),
                    share(1).c_str(), share(2).c_str(), Minutes(r.longestStuck).c_str(), r.standsMet[0],
                    r.standsMet[1], r.standsMet[2], r.reopened,
                    r.error.empty() ? "" : (" " + r.error).c_str());
        first.push_back(NeverLast(r.firstPurchase));
        l2.push_back(NeverLast(r.level2));
        l3.push_back(NeverLast(r.level3));
        stuck.push_back(r.longestStuck);
        // In seconds, so this is the "over 10 min" of the closing line; both must change together.
        stuckSeeds += r.longestStuck > 600 ? 1 : 0;
        reopened += r.reopened;
    }
    auto shareOf = [](int u, int s) {
        return s ? Fixed(100.0 * u / s, 1) + " % of " + std::to_string(s) : std::string("no sales");
    };
    // Not everything in this row is a median. The unwinnable shares are pooled over all seeds, so
    // 3 of 40 sales give "7.5 % of 40" and seeds with many sales weigh more; the stuck column is
    // the maximum, and the stands and reopenings are sums.
    std::printf(
        "| **median** | **%s** | **%s** | **%s** | **%s** | **%s** | **%s** | **%s** | %s | %s | %s | "
        "max %s | %d/%d/%d | %d |\n",
        Minutes(Median(first)).c_str(), Minutes(Median(l2)).c_str(), Minutes(Median(l3)).c_str(),
        Fixed(Median(perMin[0]), 2).c_str(), Fixed(Median(perMin[1]), 2).c_str(),
        Fixed(Median(perMin[2]), 2).c_str(), Fixed(Median(dealRate), 2).c_str(),
        shareOf(unwinnable[0], sales[0]).c_str(), shareOf(unwinnable[1], sales[1]).c_str(),
        shareOf(unwinnable[2], sales[2]).c_str(),
        Minutes(stuck.empty() ? 0 : *std::max_element(stuck.begin(), stuck.end())).c_str(), met[0], met[1],
        met[2], reopened);
    std::printf(
        "\n%zu seeds x %.0f min of play. Times are minutes of play (the game open); \"never\" = not "
        "within the play time. Stuck: the longest stretch after the first purchase with nothing in "
        "the menu affordable; %d seed(s) over 10 min. Stands placed per lane: %d/%d/%d.\n",
        results.size(), minutes, stuckSeeds, placed[0], placed[1], placed[2]);
}

}  // namespace

// Exits with 0 when all seeds gave their figures, 1 when a seed has an error or a fork failed, and
// 2 for a bad argument.
int main(int argc, char** argv) {
    playtest::PlaytestOptions options;
    uint64_t firstSeed = 1, seeds = 20;
    int jobs = 4;
    std::string jsonOut;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        double v = 0;
        // An option whose value is missing or fails its check matches no branch and ends up in the
        // bad-argument case. Counts are parsed as doubles and cut, so "--jobs 2.7" means 2.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--seeds" && hasValue && Number(argv[i + 1], v) && v >= 1) {
            seeds = static_cast<uint64_t>(v);
            ++i;
        } else if (a == "--seed" && hasValue && Number(argv[i + 1], v)) {
            firstSeed = static_cast<uint64_t>(v);
            ++i;
        } else if (a == "--minutes" && hasValue && Number(argv[i + 1], v) && v > 0) {
            options.playMinutes = v;
            ++i;
        } else if (a == "--jobs" && hasValue && Number(argv[i + 1], v) && v >= 1) {
            jobs = static_cast<int>(v);
            ++i;
        } else if (a == "--content" && hasValue) {
            options.contentDir = argv[++i];
        } else if (a == "--json" && hasValue) {
            jsonOut = argv[++i];
        } else {
            std::fprintf(stderr, "haggle-playtest: bad argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    // The process id in the name keeps two runs started side by side out of each other's folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("hs-playtest-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    options.dataRoot = root.string();

    const auto wallStart = std::chrono::steady_clock::now();
    // The seed each child is playing, by process id. Its size is also the number of jobs in use.
    std::map<pid_t, uint64_t> running;
    std::vector<playtest::SeedResult> results;
    const auto outFile = [&](uint64_t seed) {
        return root / ("seed-" + std::to_string(seed) + ".json");
    };
    // Blocks until some child ends, whichever it is, and collects its figures, so results come in
    // by finishing time and not by seed.
    const auto reap = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid <= 0)
            return;
        const uint64_t seed = running[pid];
        running.erase(pid);
        playtest::SeedResult r;
        std::ifstream in(outFile(seed));
        // Parsing without exceptions turns a missing or cut-off file into a value that is not an
        // object, so a crashed child becomes a row with an error instead of ending the whole run.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object())
            r = playtest::SeedResult::FromJson(j);
        else
            r.error = "the seed's process ended without its figures (status " + std::to_string(status) + ")";
        // Set again here because a result made for a crashed child still has seed 0.
        r.seed = seed;
        results.push_back(r);
        // Progress goes to stderr so that stdout holds the table alone and can be redirected.
        std::fprintf(stderr, "seed %llu: %.0f s of play in %.1f s%s\n", static_cast<unsigned long long>(seed),
                     r.playSeconds, r.wallSeconds, r.error.empty() ? "" : (", " + r.error).c_str());
    };
    for (uint64_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        // With 4 jobs the fifth seed waits here until one of the first four has ended.
        while (static_cast<int>(running.size()) >= jobs)
            reap();
        const pid_t pid = fork();
        // The child must not leave this block: it would go on with the loop and fork seeds of its
        // own.
        if (pid == 0) {
            engine::Log::SetStderrLevel(engine::LogLevel::Error);
            const playtest::SeedResult r = playtest::PlaySeed(seed, options);
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before the exit below.
            std::ofstream(outFile(seed)) << r.ToJson().dump();
            // Ends the child without running static destructors or exit handlers, which belong to
            // the state copied from the parent.
            std::_Exit(0);
        }
        if (pid < 0) {
            std::perror("haggle-playtest: fork");
            return 1;
        }
        running[pid] = seed;
    }
    // The loop above ends once the last seed is started; the children still playing are collected
    // here, before the table is made.
    while (!running.empty())
        reap();
    // Puts the finishing order back into seed order for both the table and the JSON file.
    std::sort(results.begin(), results.end(), [](const auto& a, const auto& b) { return a.seed < b.seed; });
    PrintTable(results, options.playMinutes);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("Wall time: %.1f s with %d seeds at a time.\n", wall, jobs);
    if (!jsonOut.empty()) {
        nlohmann::json all = nlohmann::json::array();
        for (const playtest::SeedResult& r : results)
            all.push_back(r.ToJson());
        std::ofstream(jsonOut) << all.dump(1) << "\n";
    }
    // Done after all children have been collected, since their figures and data folders lie under
    // this root. The error code overload keeps a failed removal from throwing after the results
    // are printed.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    bool failed = false;
    for (const playtest::SeedResult& r : results)
        failed = failed || !r.error.empty();
    return failed ? 1 : 0;
}
