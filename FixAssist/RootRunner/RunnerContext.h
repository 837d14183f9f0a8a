#pragma once

// The action's context as the root runner takes it from its input: NAME=VALUE
// records, each ended by a NUL byte, of six known names only.
#include <cstddef>
#include <functional>
#include <string>

namespace RootRunner {

// The variables an action may be given; nothing else (PATH, LD_PRELOAD) ever
// reaches a root run.
extern char const* const ContextNames[6];
// Six identities and addresses of a few dozen characters each: far more is not FixAssist's.
constexpr size_t MaxContextBytes = 8192;
// FixAssist writes the context at once and closes the pipe: the whole read
// ends by then, however the bytes come.
constexpr int ContextWaitMilliseconds = 10000;

// Sets one variable, as setenv does; non-zero when it could not.
using ContextSink = std::function<int(char const* name, char const* value, int overwrite)>;

// All of fd's input up to its end, within ContextWaitMilliseconds in all;
// false when it is longer than MaxContextBytes, too slow or unreadable.
bool ReadContext(int fd, std::string& content);

// Gives each record to the sink once every record is a known NAME=VALUE;
// otherwise gives none and says why in error.
bool SetContext(std::string const& content, ContextSink const& sink, std::string& error);

} // namespace RootRunner
