#include <cstdio>

int main() {
    std::printf("slots %s\n", SLOTS_VERSION);
    return 0;
}
