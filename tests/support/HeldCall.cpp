// A stranger's call the kernel holds: HeldCall --help
#include "Basis/System/HelpRequest.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

char const Usage[] =
    "usage: HeldCall [--mount-namespace FILE] [--uid UID] write|list SILENT TARGET\n"
    "Plays a user who keeps a call of his waiting in the kernel. Joins the mount namespace FILE when\n"
    "given (as root), then drops to UID:UID (65534 unless given) and opens the file SILENT, a file on a\n"
    "FUSE mount whose server is about to answer nothing, and maps a page of it without touching it.\n"
    "\"write\" makes TARGET a file of his own of 4096 bytes; \"list\" opens the folder TARGET. It says\n"
    "\"mapped\" and waits for a line on standard input (the server silenced meanwhile), says \"calling\",\n"
    "and writes into TARGET from the mapped page, or lists TARGET into it: the copy from or to the page\n"
    "waits for the silent server while the call holds TARGET's lock (the file's, or the folder's\n"
    "shared). It says \"returned R\" once the call returns (the server ended) and exits 0; 1 when a\n"
    "step before the call fails (standard error says which), 2 for a wrong command line.\n";

int const PageBytes = 4096;

[[noreturn]] void Fail(char const* step)
{
    std::fprintf(stderr, "HeldCall: %s: %s\n", step, std::strerror(errno));
    std::exit(1);
}

void Say(char const* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void DropTo(uid_t uid)
{
    gid_t const gid = gid_t(uid);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
        Fail("cannot drop to the user");
}

int OpenTarget(bool write, char const* target)
{
    if (!write)
    {
        int const folder = ::open(target, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            Fail("cannot open the folder");
        return folder;
    }
    int const file = ::open(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    static char const zeros[PageBytes] = {};
    if (file < 0 || ::write(file, zeros, sizeof zeros) != PageBytes || ::lseek(file, 0, SEEK_SET) != 0)
        Fail("cannot make the file");
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequest(argc, argv, Usage))
        return 0;
    if (Zorv::System::RefuseUnknownOption(argc, argv, {{"--mount-namespace", true}, {"--uid", true}}))
        return 2;
    char const* mountNamespace = nullptr;
    uid_t uid = 65534;
    int next = 1;
    for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2)
    {
        if (std::strcmp(argv[next], "--mount-namespace") == 0)
            mountNamespace = argv[next + 1];
        else
            uid = uid_t(std::strtoul(argv[next + 1], nullptr, 10));
    }
    bool const write = next < argc && std::strcmp(argv[next], "write") == 0;
    if (argc - next != 3 || (!write && std::strcmp(argv[next], "list") != 0))
    {
        std::fprintf(stderr, "HeldCall: wants write or list, the silent file and the target (--help tells more)\n");
        return 2;
    }
    if (mountNamespace != nullptr)
    {
        int const space = ::open(mountNamespace, O_RDONLY | O_CLOEXEC);
        if (space < 0 || ::setns(space, CLONE_NEWNS) != 0)
            Fail("cannot join the mount namespace");
        ::close(space);
    }
    DropTo(uid);
    int const silent = ::open(argv[next + 1], O_RDONLY | O_CLOEXEC);
    if (silent < 0)
        Fail("cannot open the silent file");
    // Private and writable, so that a listing into it asks the file for the page first.
    void* const page = ::mmap(nullptr, PageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, silent, 0);
    if (page == MAP_FAILED)
        Fail("cannot map the silent file");
    int const target = OpenTarget(write, argv[next + 2]);
    Say("mapped");
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr)
        return 1;
    Say("calling");
    long const returned = write ? long(::write(target, page, PageBytes))
                                : ::syscall(SYS_getdents64, target, page, PageBytes);
    std::printf("returned %ld\n", returned);
    std::fflush(stdout);
    return 0;
}
