#pragma once

// The program a root run starts: found by its own path alone and started
// without a shell in an environment of the context alone.
#include <string>

namespace RootRunner {

// What a root run's program and its children find commands by: the folders
// of the system's own commands, as a root login has them.
constexpr char RootPath[] = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

// The program as an absolute path: a relative one is taken in the current
// folder (the run's --directory), never looked up through PATH.
std::string ResolveProgram(char const* program);

// True for a regular executable file that starts with its own interpreter
// line ("#!") or a binary (ELF) header, which execv runs without a shell;
// otherwise false, saying why in error.
bool IsRunnableProgram(std::string const& path, std::string& error);

// Empties the environment and sets RootPath as PATH; false when it could not.
bool ClearEnvironment();

} // namespace RootRunner
