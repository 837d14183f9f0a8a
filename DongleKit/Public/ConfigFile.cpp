#include "DongleKit/Public/ConfigFile.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace DongleKit {
namespace ConfigFile {

char const* const kFileName = "config.ini";

namespace {

// The reader's buffer: a file that does not end within it counts as missing.
constexpr size_t kMaximumFileBytes = 16191;
// Longer keys never match: the key buffer of the file format.
constexpr size_t kMaximumKeyBytes = 255;
// An integer setting is converted from this many bytes of its value at most.
constexpr int kIntegerValueBytes = 32;

std::mutex configurationLock;
std::mutex testFolderLock;
std::string testFolder;
std::atomic<unsigned> testFolderChanges{0};

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The position after the line end of the line that starts at this position.
size_t NextLine(char const* content, size_t length, size_t at)
{
    while (at < length && !IsLineEnd(content[at])) {
        ++at;
    }
    return at < length ? at + 1 : length;
}

// A header "[name]" at this line start whose name is the wanted section or its
// leading part; on success the position of the section's first line.
bool IsTakenHeader(char const* content, size_t length, size_t at, char const* section, size_t& firstLine)
{
    if (at >= length || content[at] != '[') {
        return false;
    }
    size_t nameEnd = at + 1;
    while (nameEnd < length && content[nameEnd] != ']' && !IsLineEnd(content[nameEnd])) {
        ++nameEnd;
    }
    if (nameEnd >= length || content[nameEnd] != ']') {
        return false;
    }
    size_t const nameLength = nameEnd - at - 1;
    if (nameLength > std::strlen(section) || std::strncmp(content + at + 1, section, nameLength) != 0) {
        return false;
    }
    firstLine = nameEnd + 1;
    while (firstLine < length && IsBlank(content[firstLine])) {
        ++firstLine;
    }
    return true;
}

// The setting line at this position, when its key is the wanted one.
bool MatchSetting(char const* content, size_t length, size_t at, char const* key, std::string& value)
{
    size_t lineEnd = at;
    while (lineEnd < length && !IsLineEnd(content[lineEnd])) {
        ++lineEnd;
    }
    if (at == lineEnd || content[at] == ';') {
        return false;
    }
    char const* equals = static_cast<char const*>(std::memchr(content + at, '=', lineEnd - at));
    if (!equals) {
        return false;
    }
    size_t keyEnd = static_cast<size_t>(equals - content);
    while (keyEnd > at && IsBlank(content[keyEnd - 1])) {
        --keyEnd;
    }
    size_t const keyLength = keyEnd - at;
    if (keyLength == 0 || keyLength > kMaximumKeyBytes || keyLength != std::strlen(key) ||
        std::strncmp(content + at, key, keyLength) != 0) {
        return false;
    }
    size_t const valueStart = static_cast<size_t>(equals - content) + 1;
    value.assign(content + valueStart, lineEnd - valueStart);
    return true;
}

} // namespace

bool Find(char const* content, size_t length, char const* section, char const* key, std::string& value)
{
    // A byte of 255 ends the content where it stands.
    if (char const* stop = static_cast<char const*>(std::memchr(content, '\xff', length))) {
        length = static_cast<size_t>(stop - content);
    }
    size_t at = 0;
    while (at < length) {
        size_t line = 0;
        if (!IsTakenHeader(content, length, at, section, line)) {
            at = NextLine(content, length, at);
            continue;
        }
        while (line < length && content[line] != '[') {
            if (MatchSetting(content, length, line, key, value)) {
                return true;
            }
            line = NextLine(content, length, line);
        }
        at = line;
    }
    return false;
}

bool ReadWhole(std::string const& path, std::string& content)
{
    int const file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    content.assign(kMaximumFileBytes + 1, '\0');
    size_t filled = 0;
    ssize_t got = 0;
    while (filled < content.size() &&
           (got = read(file, &content[filled], content.size() - filled)) != 0) {
        if (got < 0) {
            close(file);
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    close(file);
    content.resize(filled);
    return filled <= kMaximumFileBytes;
}

std::string GetKitFolder()
{
    {
        std::lock_guard<std::mutex> lock(testFolderLock);
        if (!testFolder.empty()) {
            return testFolder;
        }
    }
    static std::string const folder = [] {
        Dl_info image{};
        if (dladdr(reinterpret_cast<void*>(&ZTCFG_ReadString), &image) == 0 || !image.dli_fname) {
            return std::string();
        }
        std::string path = image.dli_fname;
        size_t const slash = path.rfind('/');
        return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    }();
    return folder;
}

void SetKitFolderForTests(std::string const& folder)
{
    std::lock_guard<std::mutex> lock(testFolderLock);
    testFolder = folder;
    ++testFolderChanges;
}

unsigned GetTestFolderChanges()
{
    return testFolderChanges.load();
}

} // namespace ConfigFile
} // namespace DongleKit

using namespace DongleKit;

extern "C" {

bool ZTCFG_ReadString(char const* section, char const* key, char* buffer, int size, char const* fileName)
{
    if (!section || !key || !buffer || size <= 0 || !fileName || std::strchr(fileName, '/')) {
        return false;
    }
    std::string value;
    {
        std::lock_guard<std::mutex> lock(ConfigFile::configurationLock);
        std::string content;
        std::string const folder = ConfigFile::GetKitFolder();
        if (folder.empty() || !ConfigFile::ReadWhole(folder + fileName, content) ||
            !ConfigFile::Find(content.data(), content.size(), section, key, value)) {
            return false;
        }
    }
    std::memset(buffer, 0, static_cast<size_t>(size));
    std::memcpy(buffer, value.data(), std::min(value.size(), static_cast<size_t>(size) - 1));
    return true;
}

int ZTCFG_ReadInt(char const* section, char const* key, int defaultValue, char const* fileName)
{
    char value[ConfigFile::kIntegerValueBytes];
    if (!ZTCFG_ReadString(section, key, value, sizeof value, fileName)) {
        return defaultValue;
    }
    return static_cast<int>(std::strtol(value, nullptr, 10));
}

bool SDKCFG_DeviceTypeIsIcera()
{
    static ConfigFile::HeldSetting<bool> isIcera(
        [] { return ZTCFG_ReadInt("FEATURE", "DeviceTypeIsIcera", 0, ConfigFile::kFileName) != 0; });
    return isIcera.Get();
}
}
