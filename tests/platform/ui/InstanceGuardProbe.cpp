// Takes the lock named by its argument, says so on standard output, and holds the lock until its
// standard input closes.
#include "platform/ui/InstanceGuard.h"

#include <cstdio>
#include <unistd.h>

using namespace shelvix;

int main(int argc, char** argv)
{
    const int handle = platform::GuardInstance(QString::fromUtf8(argc > 1 ? argv[1] : ""));
    std::printf("locked %d\n", handle);
    std::fflush(stdout);
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
    platform::ReleaseInstance(handle);
    return 0;
}
