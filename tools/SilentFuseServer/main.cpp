// A FUSE server that stops answering: SilentFuseServer --help
#include "Basis/System/HelpRequest.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/fuse.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

char const* const Help =
    "Usage: SilentFuseServer [--uid UID] [--gid GID] MOUNT_POINT NAME SOURCE\n"
    "\n"
    "Serves a FUSE file system at the folder MOUNT_POINT, speaking the kernel's protocol on /dev/fuse\n"
    "itself: its root folder holds one file NAME, mode 0755, claimed to be root's, with the bytes of\n"
    "the file SOURCE. It mounts as root mounts for a user where user_allow_other is set (allow_other,\n"
    "the user as the mount's owner), in a mount namespace of its own, so that the mount never stands in\n"
    "the machine's mount table: other processes reach it through /proc/PID/root/MOUNT_POINT or by\n"
    "joining /proc/PID/ns/mnt. Then it drops to UID:GID (65534:65534 unless given) and answers every\n"
    "request until NAME is unlinked; it answers that unlink, and from then on answers nothing, ever:\n"
    "each request it reads stays waiting for its answer. Every answer says its attributes and names\n"
    "hold for no time, so that each use asks again. One line on standard output for each event:\n"
    "  mounted CONNECTION             the connection's number, as /sys/fs/fuse/connections names it\n"
    "  silent                         NAME was unlinked; nothing is answered from now on\n"
    "  unanswered OPERATION from PID  a request kept waiting (GETATTR, LOOKUP, READ, ... or the\n"
    "                                 kernel's number), PID the process of the thread that made it\n"
    "It ends at SIGTERM or SIGINT, and when the process that started it ends. Its end ends the\n"
    "connection: every waiting request fails (ENOTCONN), and the mount goes with the last process of\n"
    "its namespace. Needs root; exit code 2 for a wrong command line, 1 when it cannot mount or serve.\n";

// Big enough for any request the kernel sends with the smallest write size.
std::size_t const RequestBufferBytes = 256 * 1024;
// The kernel reserves node 1 for the root (FUSE_ROOT_ID); this is the only other number the server
// hands out.
uint64_t const FileNode = 2;
// statx(), asked by kernels newer than this header.
uint32_t const FuseStatx = 52;

// Server keeps a reference to this, so the object must outlive it; main holds it to the end.
struct Options
{
    uid_t uid = 65534;
    gid_t gid = 65534;
    std::string mountPoint;
    std::string name;
    std::string source;
};

// Being noreturn, it lets callers go on as if the check had passed, without a return of their own.
[[noreturn]] void Fail(int code, std::string const& why)
{
    std::fprintf(stderr, "SilentFuseServer: %s\n", why.c_str());
    std::exit(code);
}

// Standard output is fully buffered when it is a pipe. Without the flush a program waiting for
// "mounted" or "silent" would not see the line, as the server runs on without filling the buffer.
void Say(std::string const& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Leaves *id as it was on failure. The whole text must be the number: "" stops at end == text and
// "12x" at the character left over.
bool ReadId(char const* text, unsigned* id)
{
    char* end = nullptr;
    errno = 0;
    unsigned long const value = std::strtoul(text, &end, 10);
    // The highest id accepted is 4294967294, because 4294967295 is (uid_t)-1, which the system
    // calls reserve as no id.
    if (errno != 0 || end == text || *end != '\0' || value > 0xfffffffeUL)
        return false;
    *id = static_cast<unsigned>(value);
    return true;
}

// Exits by itself for a help request or a wrong command line, so a returned Options has its three
// words filled in.
Options ReadOptions(int argc, char** argv)
{
    Options options;
    std::vector<std::string> words;
    if (Zorv::System::AnswerHelpRequestAnywhere(argc, argv, Help))
        std::exit(0);
    if (Zorv::System::RefuseUnknownOption(argc, argv, {{"--uid", true}, {"--gid", true}}))
        std::exit(2);
    for (int i = 1; i < argc; ++i)
    {
        std::string const word = argv[i];
        bool const isId = (word == "--uid" || word == "--gid") && i + 1 < argc;
        // The increment inside the condition also consumes the option's value, so "--uid 1000 /mnt
        // prog src" leaves three words. An option in last place has no value and is counted as a
        // plain word.
        if (isId && !ReadId(argv[++i], word == "--uid" ? &options.uid : &options.gid))
            Fail(2, word + " takes a number");
        if (!isId)
            words.push_back(word);
    }
    // The kernel looks up one path component at a time, so a name with a slash could never match a
    // request.
    if (words.size() != 3 || words[1].empty() || words[1].find('/') != std::string::npos)
        Fail(2, "usage: SilentFuseServer [--uid UID] [--gid GID] MOUNT_POINT NAME SOURCE");
    options.mountPoint = words[0];
    options.name = words[1];
    options.source = words[2];
    return options;
}

// Gives nullptr for an operation without a case here, and Run then prints the number instead, for
// example 4 for FUSE_SETATTR.
char const* OperationName(uint32_t opcode)
{
    switch (opcode)
    {
    case FUSE_LOOKUP:
        return "LOOKUP";
    case FUSE_GETATTR:
        return "GETATTR";
    case FUSE_OPEN:
        return "OPEN";
    case FUSE_READ:
        return "READ";
    case FUSE_RELEASE:
        return "RELEASE";
    case FUSE_FLUSH:
        return "FLUSH";
    case FUSE_GETXATTR:
        return "GETXATTR";
    case FUSE_ACCESS:
        return "ACCESS";
    case FUSE_OPENDIR:
        return "OPENDIR";
    case FUSE_STATFS:
        return "STATFS";
    case FuseStatx:
        return "STATX";
    default:
        return nullptr;
    }
}

// The process of the thread, as its status says; the thread's id where it cannot be read.
std::string ProcessOf(uint32_t thread)
{
    // A request carries the id of the calling thread. In a program with several threads that
    // differs from the process id, which the status file gives as Tgid.
    std::string const path = "/proc/" + std::to_string(thread) + "/status";
    FILE* const status = std::fopen(path.c_str(), "re");
    if (status == nullptr)
        return std::to_string(thread);
    char line[256];
    // The thread's id stands until a Tgid line replaces it, so a file that ends early still yields
    // a number.
    std::string process = std::to_string(thread);
    while (std::fgets(line, sizeof line, status) != nullptr)
    {
        if (std::strncmp(line, "Tgid:", 5) == 0)
        {
            // strtoul skips the tab after the colon and stops at the line's end.
            process = std::to_string(std::strtoul(line + 5, nullptr, 10));
            break;
        }
    }
    std::fclose(status);
    return process;
}

// Handles one request at a time on the calling thread, so its two flags need no lock. It goes from
// answering to silent once and never back. The descriptors are borrowed: it does not close them.
class Server
{
public:
    Server(int device, Options const& options, int source, off_t sourceBytes)
        : device_(device), options_(options), source_(source), sourceBytes_(sourceBytes)
    {
    }

    // Serves until the connection ends; false when the device failed.
    bool Run()
    {
        std::vector<char> buffer(RequestBufferBytes);
        for (;;)
        {
            // Each successful read delivers one whole request, so there is nothing to join or
            // split.
            ssize_t const count = ::read(device_, buffer.data(), buffer.size());
            // These pass: a signal came in, the request was withdrawn before it could be read
            // (ENOENT), or none is ready.
            if (count < 0 && (errno == EINTR || errno == ENOENT || errno == EAGAIN))
                continue;
            // ENODEV is how the kernel reports that the file system was unmounted, a normal end.
            // Any other error makes main return 1.
            if (count < 0)
                return errno == ENODEV;
            if (static_cast<std::size_t>(count) < sizeof(fuse_in_header))
                continue;
            fuse_in_header header;
            // Copied out because a char buffer may not be read as a structure in place.
            std::memcpy(&header, buffer.data(), sizeof header);
            char const* const body = buffer.data() + sizeof header;
            std::size_t const bodyBytes = static_cast<std::size_t>(count) - sizeof header;
            // These take no answer.
            if (header.opcode == FUSE_FORGET || header.opcode == FUSE_BATCH_FORGET ||
                header.opcode == FUSE_INTERRUPT)
                continue;
            // Tested ahead of Answer, so once the flag is set no request gets a reply. The reader
            // only logs it, and the caller stays blocked in the kernel.
            if (isSilent_)
            {
                char const* const name = OperationName(header.opcode);
                Say(std::string("unanswered ") + (name != nullptr ? name : std::to_string(header.opcode)) +
                    " from " + ProcessOf(header.pid));
                continue;
            }
            Answer(header, body, bodyBytes);
        }
    }

private:
    // Header and data must go out in a single write, because the device takes each write as one
    // complete reply and compares its length with the one in the header.
    void Reply(uint64_t unique, int error, void const* data = nullptr, std::size_t bytes = 0)
    {
        std::vector<char> reply(sizeof(fuse_out_header) + bytes);
        // The fields are length, error and unique. The protocol wants the errno negated, so ENOENT
        // goes out as -2 and success as 0. The unique number ties the reply to its request.
        fuse_out_header const header{static_cast<uint32_t>(reply.size()), -error, unique};
        std::memcpy(reply.data(), &header, sizeof header);
        if (bytes > 0)
            std::memcpy(reply.data() + sizeof header, data, bytes);
        // A request interrupted meanwhile is gone (ENOENT): nothing waits for it.
        (void)::write(device_, reply.data(), reply.size());
    }

    fuse_attr Attributes(uint64_t node) const
    {
        // The zeroed structure leaves the owner and group at 0, which is what makes the file look
        // like root's, and the times at the epoch.
        fuse_attr attributes{};
        attributes.ino = node;
        attributes.blksize = 4096;
        if (node == FUSE_ROOT_ID)
        {
            attributes.mode = S_IFDIR | 0755;
            attributes.nlink = 2;
        }
        else
        {
            attributes.mode = S_IFREG | 0755;
            attributes.nlink = isUnlinked_ ? 0 : 1;
            attributes.size = static_cast<uint64_t>(sourceBytes_);
            // Blocks are counted in units of 512 bytes, rounded up: 1000 bytes give 1511 / 512 =
            // 2.
            attributes.blocks = (attributes.size + 511) / 512;
        }
        return attributes;
    }

    // LOOKUP and UNLINK both send the parent's node in the header and the name, ended by a zero
    // byte, as the body. strnlen keeps the scan inside the bytes that were received.
    bool IsTheFile(fuse_in_header const& header, char const* body, std::size_t bodyBytes) const
    {
        return header.nodeid == FUSE_ROOT_ID && !isUnlinked_ &&
               std::string(body, strnlen(body, bodyBytes)) == options_.name;
    }

    // Sends one reply for each request passed in, whichever case it takes; a case that ended
    // without one would leave the caller waiting before the silence has begun.
    void Answer(fuse_in_header const& header, char const* body, std::size_t bodyBytes)
    {
        switch (header.opcode)
        {
        // The first request of a connection. The kernel holds other requests back until this one
        // has its answer.
        case FUSE_INIT:
        {
            fuse_init_in in{};
            // The structure has grown with the protocol, so the kernel's body may be shorter or
            // longer than this header's. The copy takes the common part, and the rest stays zero.
            std::memcpy(&in, body, std::min(bodyBytes, sizeof in));
            fuse_init_out out{};
            // The flags field stays zero, so no optional feature of the protocol is switched on.
            out.major = FUSE_KERNEL_VERSION;
            out.minor = FUSE_KERNEL_MINOR_VERSION;
            out.max_readahead = in.max_readahead;
            out.max_write = 4096;
            out.time_gran = 1;
            Reply(header.unique, 0, &out, sizeof out);
            return;
        }
        case FUSE_LOOKUP:
        {
            if (!IsTheFile(header, body, bodyBytes))
                return Reply(header.unique, ENOENT);
            // The two validity times stay zero, so the kernel keeps neither the name nor the
            // attributes. Every later use of the path therefore comes back as a request, which is
            // what leaves callers waiting after the unlink.
            fuse_entry_out out{};
            out.nodeid = FileNode;
            out.generation = 1;
            out.attr = Attributes(FileNode);
            return Reply(header.unique, 0, &out, sizeof out);
        }
        case FUSE_GETATTR:
        {
            if (header.nodeid != FUSE_ROOT_ID && header.nodeid != FileNode)
                return Reply(header.unique, ENOENT);
            // The attributes' validity time is zero here as well, for the same reason as in
            // LOOKUP.
            fuse_attr_out out{};
            out.attr = Attributes(header.nodeid);
            return Reply(header.unique, 0, &out, sizeof out);
        }
        case FUSE_OPEN:
        {
            fuse_open_in in{};
            std::memcpy(&in, body, std::min(bodyBytes, sizeof in));
            if (header.nodeid != FileNode)
                return Reply(header.unique, EISDIR);
            // Reading and executing open the file read-only and pass; an open for writing, alone
            // or with reading, gets EROFS.
            if ((in.flags & O_ACCMODE) != O_RDONLY)
                return Reply(header.unique, EROFS);
            // The file handle stays 0: an open has no state of its own, as each READ brings its
            // offset along.
            fuse_open_out out{};
            return Reply(header.unique, 0, &out, sizeof out);
        }
        case FUSE_READ:
        {
            fuse_read_in in{};
            std::memcpy(&in, body, std::min(bodyBytes, sizeof in));
            // The size comes from the request, so it is capped before memory is set aside for it.
            std::vector<char> data(std::min<std::size_t>(in.size, RequestBufferBytes));
            // pread leaves the descriptor's position alone, so readers cannot disturb each other.
            // With a source of 1000 bytes, a read of 4096 at offset 0 returns 1000, and one at
            // offset 1000 returns 0, an empty reply that means end of file.
            ssize_t const read = ::pread(source_, data.data(), data.size(), static_cast<off_t>(in.offset));
            if (read < 0)
                return Reply(header.unique, EIO);
            return Reply(header.unique, 0, data.data(), static_cast<std::size_t>(read));
        }
        case FUSE_RELEASE:
        case FUSE_FLUSH:
            return Reply(header.unique, 0);
        case FUSE_UNLINK:
            if (!IsTheFile(header, body, bodyBytes))
                return Reply(header.unique, ENOENT);
            isUnlinked_ = true;
            // The reply must leave before the silence starts, or the unlinking program itself
            // would hang. No request is read between these steps, so everything read after the
            // "silent" line goes unanswered.
            Reply(header.unique, 0);
            isSilent_ = true;
            Say("silent");
            return;
        default:
            // ENOSYS tells the kernel that the operation is not implemented here, and it makes do
            // without: after a refused STATX, for example, it asks with GETATTR.
            return Reply(header.unique, ENOSYS);
        }
    }

    int const device_;
    // A reference, not a copy: see Options on its lifetime.
    Options const& options_;
    int const source_;
    // The size taken at the start; a source that grows later still shows this one.
    off_t const sourceBytes_;
    bool isUnlinked_ = false;
    // Set by the unlink and never cleared.
    bool isSilent_ = false;
};

// The kernel's number of the mount's device, read from what it holds of the
// mount's root: a look that would ask the server (not yet answering) could
// not end.
std::string ConnectionOf(std::string const& mountPoint)
{
    struct statx status{};
    // DONT_SYNC makes the kernel answer from what it has. This runs on the thread that will later
    // serve, so a call that sent a request would wait for itself.
    if (::statx(AT_FDCWD, mountPoint.c_str(), AT_STATX_DONT_SYNC, STATX_INO, &status) != 0)
        Fail(1, "cannot look at the mount " + mountPoint + ": " + std::strerror(errno));
    // Joins the device number the way the kernel does, with the minor number in the low 20 bits:
    // major 0 and minor 57 give "57".
    return std::to_string((static_cast<unsigned long>(status.stx_dev_major) << 20) | status.stx_dev_minor);
}

} // namespace

// The order matters: everything that needs root (files, namespace, mount) comes first, then the
// drop to the user, then the tie to the starter, and only then the serving.
int main(int argc, char** argv)
{
    Options const options = ReadOptions(argc, argv);
    // Noted at the start, to be compared later: a different parent then means that the starter has
    // ended in between.
    pid_t const starter = ::getppid();
    // Opened while still root, so the source need not be readable for the user the server drops
    // to.
    int const source = ::open(options.source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat sourceStatus{};
    if (source < 0 || ::fstat(source, &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode))
        Fail(1, "cannot read " + options.source);
    int const device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0)
        Fail(1, std::string("cannot open /dev/fuse: ") + std::strerror(errno));
    // A new namespace starts as a copy whose mounts may still be shared with the original. Making
    // the whole tree private keeps the mount below from spreading back to the machine.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        Fail(1, std::string("cannot have a mount namespace of its own: ") + std::strerror(errno));
    // The kernel reads rootmode as octal: 40000 is the type bits of a directory. The descriptor in
    // fd ties the mount to this process's open device.
    std::string const data = "fd=" + std::to_string(device) + ",rootmode=40000,user_id=" +
                             std::to_string(options.uid) + ",group_id=" + std::to_string(options.gid) +
                             ",allow_other";
    if (::mount("SilentFuseServer", options.mountPoint.c_str(), "fuse", MS_NOSUID | MS_NODEV, data.c_str()) != 0)
        Fail(1, "cannot mount at " + options.mountPoint + ": " + std::strerror(errno));
    // Asked before the drop, so the path to the mount point need not be open to the user.
    std::string const connection = ConnectionOf(options.mountPoint);
    // Groups go before the user id, because a process that is no longer root may not change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(options.gid) != 0 || ::setuid(options.uid) != 0)
        Fail(1, std::string("cannot drop to the user: ") + std::strerror(errno));
    // Set after the drop, which clears it; a starter that has ended already ends it now.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != starter)
        return 1;
    // The line may come before the first read: requests made from now on wait in the kernel until
    // Run fetches them.
    Say("mounted " + connection);
    Server server(device, options, source, sourceStatus.st_size);
    return server.Run() ? 0 : 1;
}
