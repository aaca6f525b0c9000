#include <cstdio>

#include "platform/Engine.h"

int main(int argc, char** argv) {
    std::puts("turnbuckle " TB_VERSION);
    return 0;
}
