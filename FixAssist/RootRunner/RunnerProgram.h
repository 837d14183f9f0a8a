#pragma once

// The program a root run starts: found as a shell finds it, through the fixed
// PATH alone, and started without a shell in an environment of the context alone.
#include <string>

namespace RootRunner {

// What a root run's program and its children find commands by: the folders
// of the system's own commands, as a root login has them.
constexpr char RootPath[] = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

// The program as an absolute path: a bare name is looked up through RootPath
// (never the caller's PATH), any other relative path is taken in the current
// folder (the run's --directory). Empty, saying why in error, when none is found.
std::string ResolveProgram(char const* program, std::string& error);

// True for a regular executable file that starts with its own interpreter
// line ("#!") or a binary (ELF) header, which execv runs without a shell;
// otherwise false, saying why in error.
bool IsRunnableProgram(std::string const& path, std::string& error);

// Empties the environment and sets RootPath as PATH; false when it could not.
bool ClearEnvironment();

} // namespace RootRunner
