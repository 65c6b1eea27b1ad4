// Command-line entry of the game. The game loop lands here next; until then it names its interface.
#include <cstdio>

int main(int, char**) {
    std::puts(
        "usage: haggle-street [--data-dir DIR] [--content DIR]\n"
        "       haggle-street --headless [--data-dir DIR] [--content DIR] --seed N --replay FILE\n"
        "                     --until SECONDS --dump-state FILE|-");
    return 0;
}
