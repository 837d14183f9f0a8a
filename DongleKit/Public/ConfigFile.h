#pragma once

#include <cstddef>
#include <mutex>
#include <string>

// The kit's settings file "config.ini" in the folder of the kit's own library,
// re-read at every query; every setting has a default when it is missing.
namespace DongleKit {
namespace ConfigFile {

// The file name the kit always reads.
extern char const* const kFileName;

// Finds the key's value in the section of a file's content (the kit's own INI
// rules: the first match in file order wins, a header that is a leading part of
// the section name is taken, values are kept as they stand).
bool Find(char const* content, size_t length, char const* section, char const* key, std::string& value);

// Reads the file at this path whole; false when it is missing or too long.
bool ReadWhole(std::string const& path, std::string& content);

// The kit's folder with its final "/", found from the loaded library file.
std::string GetKitFolder();

// For the kit's unit tests, which are not a loaded kit library: this folder
// instead. The settings held below are read again after each change, so that
// every test sees its own folder's.
void SetKitFolderForTests(std::string const& folder);

// Counts the folder changes of the kit's unit tests; never changes otherwise.
unsigned GetTestFolderChanges();

// A setting the kit reads at its first use and holds for the rest of the
// process (and, in the kit's unit tests, until the folder changes).
template <typename Value>
class HeldSetting
{
public:
    explicit HeldSetting(Value (*read)()) : read_(read) {}

    Value Get()
    {
        std::lock_guard<std::mutex> lock(lock_);
        unsigned const changes = GetTestFolderChanges();
        if (!isRead_ || changes != changesAtRead_) {
            value_ = read_();
            changesAtRead_ = changes;
            isRead_ = true;
        }
        return value_;
    }

private:
    Value (*read_)();
    std::mutex lock_;
    Value value_{};
    unsigned changesAtRead_ = 0;
    bool isRead_ = false;
};

} // namespace ConfigFile
} // namespace DongleKit

extern "C" {
// True when found: the buffer is cleared and receives at most size - 1 bytes
// and a terminator; unchanged otherwise. A null argument or a size of 0 is
// "not found".
bool ZTCFG_ReadString(char const* section, char const* key, char* buffer, int size, char const* fileName);
// The value as a decimal integer (its first 31 bytes count), or the default when not found.
int ZTCFG_ReadInt(char const* section, char const* key, int defaultValue, char const* fileName);
// "DeviceTypeIsIcera", read at the first call only.
bool SDKCFG_DeviceTypeIsIcera();
}
