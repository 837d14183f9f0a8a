/*
 * Decides from an open descriptor whether a file is a program, by its mode and its first bytes.
 * IsExecutableFile turns away what is not a regular file with an execute bit, accepts a "#!"
 * start, and hands the same header bytes to the ELF check. Program headers are read only for
 * ET_DYN, the type that shared libraries and position-independent programs have in common. The
 * reads use pread, so the caller's file offset stays where it was.
 */
#include "Basis/System/IO/ExecutableFormat.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>
#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

// Larger program-header tables than this do not occur in real programs.
int const MaximumProgramHeaderTable = 64 * 1024;

// Reads numbers in the byte order the file declares, not the machine's, so programs for other
// architectures are recognised too.
class ElfReader
{
public:
    explicit ElfReader(bool bigEndian) : bigEndian_(bigEndian) {}

    template <typename T>
    T Read(unsigned char const* p) const
    {
        return bigEndian_ ? qFromBigEndian<T>(p) : qFromLittleEndian<T>(p);
    }

private:
    bool bigEndian_;
};

bool HasInterpreter(int fd, unsigned char const* header, bool is64Bit, ElfReader const& reader)
{
    // The positions of e_phoff, e_phentsize and e_phnum differ by class: 32, 54 and 56 in a 64-bit
    // header, 28, 42 and 44 in a 32-bit one.
    quint64 const tableOffset = is64Bit ? reader.Read<quint64>(header + 32) : reader.Read<quint32>(header + 28);
    int const entrySize = reader.Read<quint16>(header + (is64Bit ? 54 : 42));
    int const entryCount = reader.Read<quint16>(header + (is64Bit ? 56 : 44));
    // The loop reads p_type, the 32-bit field that starts an entry, hence the minimum of 4. For
    // scale, 13 entries of 56 bytes make a table of 728.
    if (entrySize < 4 || entryCount * entrySize > MaximumProgramHeaderTable || tableOffset > (quint64(1) << 40))
        return false;

    QByteArray table(entryCount * entrySize, Qt::Uninitialized);
    if (pread(fd, table.data(), table.size(), static_cast<off_t>(tableOffset)) != table.size())
        return false;
    auto const* entries = reinterpret_cast<unsigned char const*>(table.constData());
    for (int i = 0; i < entryCount; ++i)
    {
        if (reader.Read<quint32>(entries + i * entrySize) == PT_INTERP)
            return true;
    }
    return false;
}

bool IsElfProgram(int fd, unsigned char const* header, ssize_t length)
{
    // A failed pread arrives as -1 and ends here too, before the unfilled header is looked at.
    if (length < static_cast<ssize_t>(sizeof(Elf32_Ehdr)) || std::memcmp(header, ELFMAG, SELFMAG) != 0)
        return false;
    unsigned char const elfClass = header[EI_CLASS];
    unsigned char const encoding = header[EI_DATA];
    if ((elfClass != ELFCLASS32 && elfClass != ELFCLASS64) || (encoding != ELFDATA2LSB && encoding != ELFDATA2MSB))
        return false;
    bool const is64Bit = elfClass == ELFCLASS64;
    if (is64Bit && length < static_cast<ssize_t>(sizeof(Elf64_Ehdr)))
        return false;

    ElfReader const reader(encoding == ELFDATA2MSB);
    quint16 const type = reader.Read<quint16>(header + 16);
    if (type == ET_EXEC)
        return true;
    return type == ET_DYN && HasInterpreter(fd, header, is64Bit, reader);
}

} // namespace

bool IsExecutableFile(int fd)
{
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        return false;

    unsigned char header[sizeof(Elf64_Ehdr)];
    ssize_t const length = pread(fd, header, sizeof header, 0);
    if (length >= 2 && header[0] == '#' && header[1] == '!')
        return true;
    return IsElfProgram(fd, header, length);
}

} // namespace IO
} // namespace System
} // namespace Zorv
